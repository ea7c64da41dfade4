#pragma once

#include <memory>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/variables/IntVar.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "server/data/ShieldData.h"
#include "server/models/UserModel.h"

namespace Tovu::UI::Menu::TopBar {

// The top bar's shields: one icon per shield the player holds, the infinite-shields badge once every covel
// is finished, and an extra animation when a reward takes the count past the maximum. It writes how many
// icons it shows into `visibleShields`, the count the slot adds a won shield to.
//
// It hears the shield model while it is enabled and redraws at once when enabled. A count above the
// maximum plays the extra animation (the trigger "init_shield_break" on the animator of this object),
// announces the surplus on `extraSpinsEvent` ("+2") and puts the model's amount back to the maximum in
// place, without a notification. Main thread only.
class ShieldPanel : public Engine::Behaviour {
public:
    static constexpr const char* kShieldBreakTrigger = "init_shield_break";

    // Fade-in time of an icon in SetShields, in seconds.
    float shieldAnimationTime = 0.5f;
    std::shared_ptr<User::UserModel> userModel;
    // The icons, in order: icon i shows the (i + 1)th shield.
    std::vector<Engine::Ref<Engine::Image>> shields;
    std::shared_ptr<Core::IntVar> visibleShields;
    Engine::Ref<Engine::GameObject> infiniteShields;
    // Scene data: the object the extra animation moves. Nothing here reads it.
    Engine::Ref<Engine::GameObject> extraShieldsAnimation;
    // Optional: the extra-spins channel, raised with the surplus as text.
    std::shared_ptr<Core::Events::GameEventArg> extraSpinsEvent;

    // The shield model's change handler: badge, icons, the surplus, then the visible count.
    void OnModelUpdated(const Data::ShieldData& shieldData);
    // visibleShields := the number of icons whose own object is active, without a notification.
    void CountVisibleShields();
    // The extra animation's trigger, and "+<extraShieldsAmount>" on the extra-spins channel when it is set.
    void CreateExtraShieldsAnimation(int extraShieldsAmount);
    // One step, no wait: the icons below the model's current amount are activated (faded in from alpha 0
    // over shieldAnimationTime when `animate`), the others deactivated.
    Engine::Routine SetShields(bool animate);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::UI::Menu::TopBar

#pragma once

#include <memory>
#include <optional>

#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "server/data/NextLootTargetData.h"
#include "server/models/NextLootModel.h"
#include "server/web/WebRequestException.h"
#include "slot/effects/NextLootView.h"

namespace Tovu::Slot {

// Keeps the next-loot display in step with the next loot target. The first time it is enabled the target
// shows after showDelay real seconds (the delayed call has the tween id "show"; disabling the controller
// kills the tweens of that id, so a display still pending is cancelled); once a target has been shown, an
// enable shows it at once. While enabled, every notification of the model refreshes the display. The picture
// is loaded only when it differs from the one shown last. Main thread only.
class NextLootController : public Engine::Behaviour {
public:
    static constexpr const char* kShowTweenId = "show";

    Engine::Ref<NextLootView> nextLootView;
    std::shared_ptr<User::NextLootModel> nextLootModel;
    // The target shown last; none before the first display.
    std::optional<User::NextLootTargetData> cachedNextLootTarget;
    // Shown when the picture cannot be loaded.
    std::shared_ptr<Engine::Texture2D> placeholder;
    float showDelay = 1;

    // Shows the model's target: its amount and its name (right-to-left fixed) in the view, and its picture
    // (with `placeholder` on failure) unless the last target shown had the same picture address.
    void RefreshNextLootTarget();
    void NextLootModelUpdated(const User::NextLootTargetData& data);
    // Logs the failure as an error.
    void OnError(const WebRequestException& e);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Slot

#pragma once

#include <memory>
#include <vector>

#include "core/variables/IntVar.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "server/models/ShieldModel.h"

namespace Tovu::Slot {

// The shield slots beside the counters: one icon per slot, lit while the player holds that many shields,
// redrawn when the shield model is notified. It writes how many it shows into `visibleShields`, the count
// the slot adds a won shield to.
class ShieldIcons : public Engine::Behaviour {
public:
    std::shared_ptr<User::ShieldModel> shieldModel;
    std::shared_ptr<Core::IntVar> visibleShields;
    std::vector<Engine::Ref<Engine::Image>> icons;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Slot

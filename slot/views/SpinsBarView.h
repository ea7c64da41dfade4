#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "server/data/UserSpinData.h"
#include "server/models/SpinConfig.h"

namespace Tovu::UI {

// The spin balance of the slot screen, with digit groups ("1,250"): written when the view is enabled and on
// every change notified while it is enabled. Without its model or its text it shows nothing. Main thread
// only.
class SpinsBarView : public Engine::Behaviour {
public:
    std::shared_ptr<User::SpinConfig> model;
    Engine::Ref<Engine::Text> uiText;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(const User::SpinData& spins);

    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::UI

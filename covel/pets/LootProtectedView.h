#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "server/models/PetProgressModel.h"
#include "server/timers/ICountdownTimerService.h"

namespace Tovu::Covel {

// The loot-protected badge: shown exactly while the defender is in super mode. A model update shows it a
// little later (once the slot flow has played the defender's bar), enabling shows it at once, and the end of
// the super mode hides it.
class LootProtectedView : public Engine::Behaviour {
public:
    static constexpr float kUpdateDelay = 5.f;

    std::shared_ptr<User::PetProgressModel> defenderModel;
    Engine::Ref<Engine::GameObject> view;
    std::string timerId;
    // Unset: the registered countdown service.
    std::shared_ptr<Timers::ICountdownTimerService> timerService;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateBadge(float delay);
    void CancelTimer();
    void ShowBadge(bool shown);

    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Covel

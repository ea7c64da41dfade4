#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/variables/BoolVar.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "server/data/UserSpinData.h"
#include "server/models/SpinConfig.h"
#include "server/timers/ICountdownTimerService.h"
#include "server/timers/TimeSpanFormat.h"
#include "slot/spinbutton/SpinsView.h"

namespace Tovu::Slot {

// Keeps the spin balance bar in step with the spin model and runs the refill countdown. From the moment it
// wakes until it is destroyed it hears the model: each notification is shown and (re)starts the countdown.
// At most one countdown runs: one is started when the model has a refill time and none runs yet (a running
// one goes on to its old time even when the time changed); with no refill time it is cancelled. Each
// second the bar's countdown line is refreshed; at the end the model's local refill step runs once
// (SpinConfig::OnTimerEnded adds the refill amount when the time has passed, and notifies), which shows the
// new balance and starts the next countdown when another refill is due. Disabling cancels the countdown.
// Main thread only.
class SpinsController : public Engine::Behaviour {
public:
    std::shared_ptr<User::SpinConfig> spinConfig;
    std::shared_ptr<Core::BoolVar> isSpinning;
    Engine::Ref<SpinsView> spinsView;
    // The running refill countdown; none while none runs.
    std::optional<std::string> countDownTimerId;
    // Left unset: the registered countdown service, required when the controller wakes.
    std::shared_ptr<Timers::ICountdownTimerService> timerService;

    // The spin model's notification handler.
    void UpdateSpins(const User::SpinData& spinData);
    // The argument is not read: the model's refill time decides.
    void ResetTimer(const User::SpinData& spinData);
    void CancelTimer();
    void CountdownTimerOnProgressEvent(Timers::TimeSpan timeLeft);
    void CountdownTimerOnCompleteEvent();
    // Extra spins from shields above the maximum, "+<n>": the bar's announcement shows the message.
    void OnShieldExtraSpins(const std::string& message);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Subscriptions modelSubscription_;
};

}  // namespace Tovu::Slot

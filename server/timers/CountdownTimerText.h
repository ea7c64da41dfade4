#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server/timers/ICountdownTimerService.h"
#include "server/timers/TimerResult.h"

namespace Tovu::Timers {

// Shows the time left to a date on a text, once a second, and answers with a promise of how the countdown
// ended. Every countdown's promise settles exactly once: Complete when the date passes; Cancelled when it is
// stopped, cancelled, replaced or its component destroyed.
class CountdownTimerText : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> uiText;
    bool useDaysOnlyFormat = false;
    std::string minutesSecondsTimeFormat = "mm\\:ss";
    std::string hoursOfDaysTimeFormat = "hh\\:mm\\:ss";
    std::string daysOnlyFormat = "dd days";
    // The whole text, "{0}" standing for the time. Scene data: a malformed one shows as it stands.
    std::string format = "{0}";
    // Above this many hours left the time is not shown (and bg hidden); 0 or less always shows it.
    int minHoursToShow = -1;
    Engine::Ref<Engine::Image> bg;
    std::string completeText;
    // The service the countdowns run on; the registered ICountdownTimerService when not set.
    std::shared_ptr<ICountdownTimerService> timerService;

    const std::optional<std::string>& countDownTimerId() const { return countDownTimerId_; }
    const std::optional<Engine::Promise<TimerResult>>& lifecyclePromise() const { return lifecyclePromise_; }
    TimeSpan timeLeft() const { return timeLeft_; }

    // Counts down to `timeOut`. Without a text: a promise rejected with TovuException. A date not in the
    // future: the running countdown is cancelled and the promise is already resolved with Other. A running
    // countdown is replaced (with a warning; its promise resolves Cancelled). No service: a promise rejected
    // with InvalidOperationException.
    Engine::Promise<TimerResult> StartTimer(Engine::UtcTime timeOut);
    // Ends a running countdown: the text is cleared and its promise resolves Cancelled. Nothing otherwise.
    void StopTimer();
    // Cancels the running countdown, if any (its promise resolves Cancelled), and clears the text.
    void CancelTimer();
    // Whether the last time left is within minHoursToShow.
    bool CanShow() const;
    // Authoring tool: logs six days in daysOnlyFormat.
    void TestDays() const;

    // The time part for a time left (the patterns above); exposed for the views that format alike.
    std::string FormatTime(TimeSpan t) const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    ICountdownTimerService* Service();
    void UpdateText(TimeSpan t);
    void OnComplete();
    void SettleCancelled();

    std::optional<std::string> countDownTimerId_;
    std::optional<Engine::Promise<TimerResult>> lifecyclePromise_;
    TimeSpan timeLeft_{};
};

}  // namespace Tovu::Timers

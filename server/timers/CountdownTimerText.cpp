/*
 * Puts a countdown on a text component and turns its end into a promise. StartTimer hands two
 * callbacks to the service: one writes the time left, the other writes the closing text and
 * resolves the promise. Stopping, replacing and destroying go through CancelTimer, which drops the
 * service's timer, clears the text and settles a pending promise. The timer id, the promise and
 * the last time left are the state these paths share.
 */
#include "server/timers/CountdownTimerText.h"

#include <chrono>
#include <exception>

#include "core/extensions/GeneralExtensions.h"
#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/views/CompositeFormat.h"

namespace Tovu::Timers {

using Core::Logger::TovuLogger;

void CountdownTimerText::OnEnable() {
    if (!uiText) {
        uiText = gameObject()->GetComponentInChildren<Engine::Text>(true);
    }
}

void CountdownTimerText::OnDestroy() {
    CancelTimer();
}

ICountdownTimerService* CountdownTimerText::Service() {
    if (!timerService) {
        timerService =
            Tovu::Services::ServiceLocator::Require<ICountdownTimerService>("countdown timer service");
    }
    return timerService.get();
}

Engine::Promise<TimerResult> CountdownTimerText::StartTimer(Engine::UtcTime timeOut) {
    if (!uiText) {
        return Engine::Promise<TimerResult>::Rejected(
            Core::Error::TovuException("Countdown timer text, uiText property is null"));
    }
    if (!Extensions::GeneralExtensions::IsFutureDate(timeOut)) {
        CancelTimer();
        return Engine::Promise<TimerResult>::Resolved(TimerResult::Other);
    }
    if (lifecyclePromise_ && lifecyclePromise_->IsPending()) {
        TovuLogger::Warn("Timer is already active, cancelling");
        StopTimer();
    }
    ICountdownTimerService* service = nullptr;
    try {
        service = Service();
    } catch (...) {
        return Engine::Promise<TimerResult>::Rejected(std::current_exception());
    }
    Engine::Promise<TimerResult> promise;
    lifecyclePromise_ = promise;
    // Cleared before the start because the service may report at once, inside StartTimer; clearing
    // afterwards would wipe that first time.
    uiText->set_text("");
    // The callbacks are held by the service, so they reach this component through a Ref that they
    // check for null before use.
    const Engine::Ref<CountdownTimerText> self(this);
    countDownTimerId_ = service->StartTimer(
        timeOut,
        [self] {
            if (auto* text = self.Get()) {
                text->OnComplete();
            }
        },
        [self](TimeSpan left) {
            if (auto* text = self.Get()) {
                text->UpdateText(left);
            }
        });
    return promise;
}

void CountdownTimerText::StopTimer() {
    if (!lifecyclePromise_ || !lifecyclePromise_->IsPending()) {
        return;
    }
    CancelTimer();
}

void CountdownTimerText::CancelTimer() {
    if (countDownTimerId_) {
        const std::string id = *countDownTimerId_;
        countDownTimerId_.reset();
        // Uses the service already held and looks none up: a timer id exists only after StartTimer
        // got one.
        if (auto* service = timerService.get()) {
            service->Cancel(id);
        }
    }
    if (uiText) {
        uiText->set_text("");
    }
    SettleCancelled();
}

void CountdownTimerText::SettleCancelled() {
    // A countdown that ends without completing still answers, so no chain waits on it for ever.
    if (lifecyclePromise_ && lifecyclePromise_->IsPending()) {
        // Resolving can run handlers at once, and one may start a new countdown that overwrites
        // lifecyclePromise_; the copy keeps the promise being resolved.
        const auto promise = *lifecyclePromise_;
        promise.Resolve(TimerResult::Cancelled);
    }
}

void CountdownTimerText::OnComplete() {
    if (uiText) {
        uiText->set_text(completeText);
    }
    // Dropped before the promise resolves, so a handler that starts a new countdown keeps its new
    // id.
    countDownTimerId_.reset();
    if (lifecyclePromise_ && lifecyclePromise_->IsPending()) {
        const auto promise = *lifecyclePromise_;
        promise.Resolve(TimerResult::Complete);
    }
}

bool CountdownTimerText::CanShow() const {
    if (minHoursToShow <= 0) {
        return true;
    }
    // Fractions count: with minHoursToShow 2, two hours exactly pass and 2.5 do not.
    return std::chrono::duration<double, std::ratio<3600>>(timeLeft_).count() <= minHoursToShow;
}

std::string CountdownTimerText::FormatTime(TimeSpan t) const {
    using namespace std::chrono;
    const auto magnitude = t < TimeSpan::zero() ? -t : t;
    if (magnitude < hours(1)) {
        return FormatTimeSpan(t, minutesSecondsTimeFormat);
    }
    if (magnitude < hours(24)) {
        return FormatTimeSpan(t, hoursOfDaysTimeFormat);
    }
    if (useDaysOnlyFormat) {
        // Whole days, rounded down: 27 h gives 1 and "day", 49 h gives 2 and "days".
        const auto days = duration_cast<hours>(magnitude).count() / 24;
        return FormatTimeSpan(t, daysOnlyFormat) + " " + (days > 1 ? "days" : "day");
    }
    // Hours are a total here, not a part of a day: 30 h 15 min 20 s reads 30:15:20.
    return std::to_string(duration_cast<hours>(magnitude).count()) + ":" +
           FormatTimeSpan(t, minutesSecondsTimeFormat);
}

void CountdownTimerText::UpdateText(TimeSpan t) {
    // Stored first, since CanShow judges by this field.
    timeLeft_ = t;
    if (minHoursToShow > 0 && !CanShow()) {
        if (bg) {
            bg->set_enabled(false);
        }
        return;
    }
    if (bg) {
        bg->set_enabled(true);
    }
    if (uiText) {
        uiText->set_text(Core::TryFormatComposite(format, {Core::FormatArgument::Of(FormatTime(t))}));
    }
}

void CountdownTimerText::TestDays() const {
    TovuLogger::Log(FormatTimeSpan(std::chrono::hours(24 * 6), daysOnlyFormat));
}

}  // namespace Tovu::Timers

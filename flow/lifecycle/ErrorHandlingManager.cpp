/*
 * Takes failures from the error channel, from unhandled promises and from its own refresh, and
 * brings them through one path, HandleErrorWithArgs. That path filters out cancellations, stops
 * the sounds, filters out forced updates, then reports, logs and opens a popup. What follows waits
 * on the popup's promise: a restart or a new fetch of the player, whose failure enters the same
 * path again. The order of the filters matters, since each one decides how much of the rest still
 * happens. Callbacks that may run later reach the manager through a Ref and do nothing once it is
 * gone.
 */
#include "flow/lifecycle/ErrorHandlingManager.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/AnalyticsDispatcher.h"
#include "core/extensions/GeneralExtensions.h"
#include "core/logger/TovuLogger.h"
#include "core/popups/ErrorPopupController.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/AggregateException.h"
#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/scene/Destroy.h"
#include "flow/surfacing/ConnectionLostPopup.h"
#include "flow/surfacing/ForceUpdatePopup.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/api/ApiExceptions.h"
#include "server/api/IApiService.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/timers/IProgressIndicatorService.h"
#include "server/user/UserManager.h"

namespace Tovu::Managers {

using Core::Logger::TovuLogger;
using Error::ErrorEventArgs;
using Services::ServiceLocator;

namespace {

// The instance that claimed the role on waking. It is a plain pointer that owns nothing, so
// OnDestroy has to reset it.
ErrorHandlingManager* g_instance = nullptr;

// Looks at the failure and one level below it, no deeper. An E wrapped twice is not found.
template <class E>
bool IsOrWraps(const std::exception_ptr& e) {
    return Engine::IsException<E>(e) || Engine::IsException<E>(Engine::InnerOf(e));
}

}  // namespace

ErrorHandlingManager* ErrorHandlingManager::Instance() {
    return g_instance;
}

void ErrorHandlingManager::Awake() {
    // The claim can be taken over when the earlier instance is no longer alive.
    if (g_instance != nullptr && g_instance != this && g_instance->IsAlive()) {
        TovuLogger::Warn("ErrorHandlingManager: another instance already handles errors; removing this one");
        Engine::Destroy(this);
        // Returning here leaves the duplicate without subscriptions, so it hears nothing in the
        // time before it is removed.
        return;
    }
    g_instance = this;
    subscriptions_.Add(Engine::Promise<>::UnhandledRejection(), this,
                       &ErrorHandlingManager::PromiseOnUnhandledException);
    // The variable is read once, on waking. One assigned later would not be subscribed to.
    if (versionStatus) {
        subscriptions_.Add(versionStatus->Updated, this, &ErrorHandlingManager::HandleVersionStatusChange);
    }
    Engine::DontDestroyOnLoad(this);
}

void ErrorHandlingManager::OnDestroy() {
    // It lives for the whole process; this only keeps the process-wide report from calling a dead handler
    // when the engine shuts down.
    subscriptions_.Clear();
    // A duplicate that removes itself also comes through here and must not clear the first
    // instance's claim.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void ErrorHandlingManager::PromiseOnUnhandledException(const std::exception_ptr& exception) {
    HandleError(exception);
}

void ErrorHandlingManager::HandleError(const std::exception_ptr& exception) {
    HandleErrorWithArgs(ErrorEventArgs(exception, ErrorEventArgs::ErrorHandle::None));
}

void ErrorHandlingManager::HandleErrorEvent(const std::any& payload) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the two
    // accepted types can be tried in turn.
    if (const auto* args = std::any_cast<ErrorEventArgs>(&payload)) {
        HandleErrorWithArgs(*args);
    } else if (const auto* failure = std::any_cast<std::exception_ptr>(&payload)) {
        HandleError(*failure);
    } else {
        TovuLogger::Error("ErrorHandlingManager: the error channel carried no failure");
    }
}

bool ErrorHandlingManager::IsCancellation(const std::exception_ptr& exception) {
    // Looks at the failure itself and not at its inner one: a cancellation wrapped in another
    // exception is treated as an ordinary failure.
    return Engine::IsException<Engine::OperationCanceledException>(exception);
}

void ErrorHandlingManager::HandleErrorWithArgs(const ErrorEventArgs& eventArgs) {
    const std::exception_ptr exception = eventArgs.exception;
    // Comes before everything else, so that a popup closed on purpose neither silences the game
    // nor opens another popup.
    if (IsCancellation(exception)) {
        TovuLogger::Log("ErrorHandlingManager: cancelled - " + Engine::DescribeException(exception));
        return;
    }
    if (stopSoundsEvents) {
        // A failing listener must not keep the player from hearing about the error.
        try {
            stopSoundsEvents->Raise();
        } catch (...) {
            TovuLogger::Error(std::current_exception(), "ErrorHandlingManager: stopping the sounds failed");
        }
    }
    // Placed after the sounds are stopped and before the report: a forced update silences the game
    // but sends no analytics, logs no error and opens no popup here.
    if (ShouldSkipErrorPopup(exception)) {
        return;
    }
    // Reporting and logging come before the popup, so the failure is on record even when no popup
    // can be opened.
    if (auto analytics = ServiceLocator::TryGetS<Analytics::Services::AnalyticsDispatcher>()) {
        analytics->SendAnalyticEvent(Analytics::Events::AnalyticsEventFactory::CreateErrorEvent(exception));
    }
    PrintException(exception);

    const Engine::Promise<> popup = ShowErrorPopup(exception);
    // A promise that is already rejected means that nothing was opened. Otherwise listeners are
    // told now, while the player may still be reading, and not when the popup closes.
    if (!popup.IsRejected()) {
        ErrorHandled.Raise(eventArgs);
    }
    // Copied out because the callbacks run after this call has returned, when the caller's
    // eventArgs may be gone.
    const ErrorEventArgs::ErrorHandle hint = eventArgs.errorHandle;
    popup
        .Then(
            [self = Engine::Ref<ErrorHandlingManager>(this), hint] {
                // The popup can outlast the manager; after that, closing it has no follow-up.
                if (ErrorHandlingManager* manager = self.Get()) {
                    manager->FollowUp(hint);
                }
            },
            [self = Engine::Ref<ErrorHandlingManager>(this), hint](const std::exception_ptr& failure) {
                if (IsCancellation(failure)) {
                    // Closed by a newer popup or by a restart: whoever closed it takes over.
                    return;
                }
                // The player could not be told. A restart still happens; a refresh does not, because its own
                // failure would come straight back here with no player to pace the retries.
                TovuLogger::Error(failure, "ErrorHandlingManager: the error popup could not be shown");
                if (hint == ErrorEventArgs::ErrorHandle::Restart) {
                    if (ErrorHandlingManager* manager = self.Get()) {
                        manager->FollowUp(hint);
                    }
                }
            })
        .Done();  // a failure of the follow-up itself is reported like any other
}

void ErrorHandlingManager::FollowUp(ErrorEventArgs::ErrorHandle hint) {
    // A restart replaces the refresh, even when no restart channel is assigned. The hints None and
    // Refresh both go on to the refresh.
    if (hint == ErrorEventArgs::ErrorHandle::Restart) {
        if (restartEvent) {
            restartEvent->Raise();
        }
        return;
    }
    AttemptRefresh();
}

void ErrorHandlingManager::HandleVersionStatusChange(int status) {
    // Other values are ignored. Each notification of 2 asks for a popup, with no check for one
    // that is already open.
    if (status != 2) {
        return;
    }
    auto popups = ServiceLocator::TryGetS<Services::IPopupService>();
    if (!popups) {
        TovuLogger::Error("ErrorHandlingManager: no popup service for the force-update popup");
        return;
    }
    // Never settles while shown; only a failure to open it is of interest.
    popups->CreateAndShowPopup<Surfacing::Scripts::ForceUpdatePopup>().Catch([](const std::exception_ptr& e) {
        if (!IsCancellation(e)) {
            TovuLogger::Error(e, "ErrorHandlingManager: the force-update popup could not be shown");
        }
    });
}

// A forced update has its own popup, opened from the version status, so the failed request that
// came with it must not add an error popup on top.
bool ErrorHandlingManager::ShouldSkipErrorPopup(const std::exception_ptr& exception) {
    return IsOrWraps<Services::API::ForceUpdateException>(exception);
}

void ErrorHandlingManager::PrintException(const std::exception_ptr& exception) {
    // An aggregate is logged by its inner failures, because its own message would not show what
    // went wrong in each of them.
    if (const auto* aggregate = Engine::AsException<Engine::AggregateException>(exception)) {
        Extensions::GeneralExtensions::PrintAggregatedExceptions(aggregate->InnerExceptions());
        return;
    }
    TovuLogger::Error(exception);
}

// Does not throw when the service is missing: the failure becomes a rejected promise, so the
// caller has one place to deal with a popup that cannot be shown.
Engine::Promise<> ErrorHandlingManager::ShowErrorPopup(const std::exception_ptr& exception) {
    std::shared_ptr<Services::IPopupService> popups;
    try {
        popups = ServiceLocator::Require<Services::IPopupService>("popup service");
    } catch (...) {
        return Engine::Promise<>::Rejected(std::current_exception());
    }
    // Uses the same one-level look as the forced update. A connection loss wrapped twice gets the
    // general popup.
    if (IsOrWraps<Services::API::ConnectionLostException>(exception)) {
        return popups->CreateAndShowPopup<Surfacing::Scripts::ConnectionLostPopup>();
    }
    return popups->CreateAndShowPopup<UI::ErrorPopupController>();
}

void ErrorHandlingManager::AttemptRefresh() {
    auto users = ServiceLocator::TryGetS<UserManager>();
    // With nobody signed in there is no player to fetch, so the handling ends quietly once the
    // popup closes.
    if (!users || !users->IsLoggedIn()) {
        return;
    }
    auto api = ServiceLocator::TryGetS<Services::IApiService>();
    if (!api) {
        TovuLogger::Error("ErrorHandlingManager: no game server client to refresh the player");
        return;
    }
    auto progress = ServiceLocator::TryGetS<Timers::IProgressIndicatorService>();
    if (progress) {
        progress->StartIndicator(LoadingId);
    }
    api->RefreshPlayer()
        .Then([](const auto&) {},
              [self = Engine::Ref<ErrorHandlingManager>(this)](const std::exception_ptr& failure) {
                  if (ErrorHandlingManager* manager = self.Get()) {
                      // Closes the loop: this failure opens a popup, and closing that popup calls
                      // AttemptRefresh again. The player's close is what spaces the attempts.
                      manager->HandleErrorWithArgs(
                          ErrorEventArgs(failure, ErrorEventArgs::ErrorHandle::Refresh));
                  }
              })
        .Finally([progress] {
            // Stops the indicator on both outcomes, under the same id it was started with, and
            // even if the manager has been destroyed meanwhile.
            if (progress) {
                progress->StopIndicator(LoadingId);
            }
        })
        .Done();
}

}  // namespace Tovu::Managers

#pragma once

#include <any>
#include <exception>
#include <memory>
#include <string>

#include "core/events/ErrorEventArgs.h"
#include "core/events/GameEvent.h"
#include "core/variables/IntVar.h"
#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Managers {

// The one sink of failures: every failure raised on the shared error channel and every promise failure that
// nobody handled ends here. It tells the player (the connection-lost popup or the general error popup),
// reports the failure to analytics, and when the popup closes either restarts the game (hint Restart) or
// fetches the player again. It also opens the force-update popup whenever the server reports version status
// 2, and then stays out of the way of the forced-update failures that follow.
//
// Cancellations (an OperationCanceledException, such as a popup cancelled by a newer show or by a restart)
// are deliberate and never reach the player: they leave one log line.
//
// One per process: it keeps its object across scene loads when it wakes; a second one that wakes while the
// first lives logs a warning and removes itself, so no failure is handled twice.
//
// The services it uses (popups, analytics, user manager, progress indicator, the game server client as
// IApiService) are looked up in the service locator when needed. Main thread only.
class ErrorHandlingManager : public Engine::Behaviour {
public:
    static constexpr const char* LoadingId = "error_refresh";

    std::shared_ptr<Core::Events::GameEvent> restartEvent;
    std::shared_ptr<Core::IntVar> versionStatus;
    std::shared_ptr<Core::Events::GameEvent> stopSoundsEvents;

    // Raised once for each handled failure whose popup has been opened (after it was reported and logged).
    Engine::Event<const Error::ErrorEventArgs&> ErrorHandled;

    // The instance that is handling failures now, or null.
    static ErrorHandlingManager* Instance();

    void PromiseOnUnhandledException(const std::exception_ptr& exception);
    void HandleError(const std::exception_ptr& exception);
    void HandleErrorWithArgs(const Error::ErrorEventArgs& eventArgs);
    // The shared error channel's handler: an ErrorEventArgs, or a bare failure (hint None). Anything else is
    // logged and dropped.
    void HandleErrorEvent(const std::any& payload);
    void HandleVersionStatusChange(int status);
    void AttemptRefresh();

    static bool ShouldSkipErrorPopup(const std::exception_ptr& exception);
    static void PrintException(const std::exception_ptr& exception);
    Engine::Promise<> ShowErrorPopup(const std::exception_ptr& exception);

    // True for a deliberate cancellation, which is handled without popup or report.
    static bool IsCancellation(const std::exception_ptr& exception);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FollowUp(Error::ErrorEventArgs::ErrorHandle hint);

    // The unhandled promise failures and the version status, from waking until destroyed.
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Managers

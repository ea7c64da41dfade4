/*
 * Runs the connection check as a coroutine started from Start, which judges one ping per cycle and
 * passes the result to OnPingFailed or OnPingSucceeded. Those two share isConnectionLost, so
 * events are raised only when the state changes, while isWarningShown separately tracks the popup.
 * Awake must settle which instance survives before Start may begin a loop.
 */
#include "flow/lifecycle/PingManager.h"

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Destroy.h"
#include "engine/time/Time.h"
#include "flow/surfacing/ConnectionLostPopup.h"

namespace Tovu::Managers {

using Core::Logger::TovuLogger;

namespace {
PingManager* g_instance = nullptr;
}  // namespace

PingManager* PingManager::Instance() {
    return g_instance;
}

void PingManager::Awake() {
    if (g_instance != nullptr && g_instance != this && g_instance->IsAlive()) {
        TovuLogger::Warn("PingManager: another instance already checks the connection; removing this one");
        duplicate_ = true;
        Engine::Destroy(this);
        return;
    }
    g_instance = this;
    Engine::DontDestroyOnLoad(this);
}

void PingManager::Start() {
    // Awake has already asked for this component's removal; should Start still run before that
    // happens, the flag keeps a second ping loop from beginning.
    if (duplicate_) {
        return;
    }
    popupService = Services::ServiceLocator::TryGetS<Services::IPopupService>();
    if (pingAddress.empty()) {
        TovuLogger::Warn("PingManager: no ping address is set; the connection is not checked");
        return;
    }
    StartRoutine(CheckPing());
}

void PingManager::OnDestroy() {
    // A duplicate that is being removed must not clear the pointer to the surviving manager.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

Engine::Routine PingManager::CheckPing() {
    // Read only at the start of a cycle, so switching it off lets the current ping and pause
    // finish. Once the loop has ended, switching it on again does not restart it.
    while (shouldPing) {
        noConnectionTime = 0.f;
        // A null ping, from an empty factory or one that returns null, skips the wait below and
        // counts as failed.
        std::unique_ptr<Engine::Ping> ping = pingFactory ? pingFactory(pingAddress) : nullptr;
        bool timedOut = false;
        while (ping && !ping->isDone()) {
            noConnectionTime += Engine::Time::unscaledDeltaTime();
            if (noConnectionTime > connectionLostSecondsThreshold) {
                timedOut = true;
                break;
            }
            co_await Engine::NextFrame();
        }
        // A ping that came back without a connection says as much as one that did not come back.
        if (timedOut || !ping || !ping->succeeded()) {
            OnPingFailed();
        } else {
            OnPingSucceeded();
        }
        ping.reset();
        co_await Engine::WaitForSeconds(pingInterval);
    }
}

void PingManager::OnPingFailed() {
    if (!isConnectionLost) {
        if (connectionLostEvent) {
            connectionLostEvent->Raise();
        }
        isConnectionLost = true;
        TovuLogger::Warn("Connection Lost");
    }
    // Outside the state check above, so each further failed ping can reopen a popup that has been
    // closed.
    if (!isWarningShown && popupService) {
        // Set before the call, because a callback that ran at once would otherwise have its reset
        // overwritten.
        isWarningShown = true;
        popupService->CreateAndShowPopup<Surfacing::Scripts::ConnectionLostPopup>().Then(
            [self = Engine::Ref<PingManager>(this)] {
                if (PingManager* manager = self.Get()) {
                    manager->isWarningShown = false;
                }
            },
            [self = Engine::Ref<PingManager>(this)](const std::exception_ptr& failure) {
                // Closed for a restart, or it could not be opened: the next lost ping may show it again.
                if (PingManager* manager = self.Get()) {
                    manager->isWarningShown = false;
                }
                if (!Engine::IsException<Engine::OperationCanceledException>(failure)) {
                    TovuLogger::Warn("PingManager: the connection-lost popup could not be shown", failure);
                }
            });
    }
}

void PingManager::OnPingSucceeded() {
    if (!isConnectionLost) {
        return;
    }
    isConnectionLost = false;
    if (connectionReestablishedEvent) {
        connectionReestablishedEvent->Raise();
    }
}

}  // namespace Tovu::Managers

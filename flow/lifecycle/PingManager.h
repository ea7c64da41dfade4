#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/events/GameEvent.h"
#include "core/popups/IPopupService.h"
#include "engine/async/Routine.h"
#include "engine/device/Ping.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Managers {

// Checks the connection to the game server on its own: one ping at a time to `pingAddress`, a pause of
// `pingInterval` between them. A ping that has not come back within `connectionLostSecondsThreshold`, or
// that came back without a connection, marks the connection lost (once: connectionLostEvent and a warning)
// and opens the connection-lost popup unless it is already open. The next ping that succeeds marks it
// re-established (connectionReestablishedEvent).
//
// How long a ping has taken is counted in real time, so a faster game clock during reward animations or a
// stopped one while the game is paused does not change when the connection counts as lost; the pause between
// pings is game time.
//
// An empty `pingAddress` means nothing can be measured: the loop does not run (one warning line), so such a
// build never reports a lost connection. The app sets the address to the game server's "host:port".
//
// One per process: it keeps its object across scene loads when it wakes; a second one that wakes while the
// first lives logs a warning and removes itself, so pings and popups are not doubled. Main thread only.
class PingManager : public Engine::Behaviour {
public:
    using PingFactory = std::function<std::unique_ptr<Engine::Ping>(const std::string& address)>;

    std::string pingAddress;
    float pingInterval = 3.f;
    bool shouldPing = true;
    float connectionLostSecondsThreshold = 2.f;
    std::shared_ptr<Core::Events::GameEvent> connectionLostEvent;
    std::shared_ptr<Core::Events::GameEvent> connectionReestablishedEvent;
    float noConnectionTime = 0.f;
    bool isConnectionLost = false;
    bool isWarningShown = false;
    std::shared_ptr<Services::IPopupService> popupService;

    // Makes each ping; the engine's TCP ping unless replaced (tests).
    PingFactory pingFactory = [](const std::string& address) {
        return std::make_unique<Engine::Ping>(address);
    };

    static PingManager* Instance();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckPing();
    void OnPingFailed();
    void OnPingSucceeded();

    bool duplicate_ = false;
};

}  // namespace Tovu::Managers

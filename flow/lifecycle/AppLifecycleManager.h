#pragma once

#include <cstdint>
#include <memory>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "engine/scene/Behaviour.h"
#include "server/api/ApiService.h"

namespace Tovu::App {

// Turns the application's pause, resume and quit into event channels. The resume that comes with the start
// of the application is discarded. On a real resume after at least "restart_session_time_sec" seconds of
// real time away (1200 when unset or below 1) it restarts the game; after a shorter absence, once the
// tutorial is complete and the player is signed in, it fetches the player again behind the progress
// indicator, reporting a failure on the shared error channel. Every real resume raises the resumed channel.
// Main thread only.
class AppLifecycleManager : public Engine::Behaviour {
public:
    static constexpr std::int64_t RestartSessionTimeDefaultValue = 1200;
    static constexpr const char* RestartSessionTimeConfigKey = "restart_session_time_sec";
    static constexpr const char* LoadingId = "Refresh";

    std::shared_ptr<Core::Events::GameEventArg> ErrorEvent;
    std::shared_ptr<Core::Events::GameEvent> restartApp;
    std::shared_ptr<Core::Events::GameEvent> applicationPausedEvent;
    std::shared_ptr<Core::Events::GameEvent> applicationResumedEvent;
    std::shared_ptr<Core::Events::GameEvent> applicationQuitEvent;
    bool discardFirstCall = true;
    // Real seconds since the start when the application last went to the background. A double: in single
    // precision a session of some days could no longer tell a pause of a few seconds from none.
    double pauseTime = 0;
    // The game server client that fetches the player on resume; when unset, the one the service locator
    // offers as IApiService.
    std::shared_ptr<Services::API::ApiService> apiService;

    std::int64_t GetSessionTimeThreshold() const;

    // The engine's pause notification, public so that it can be driven directly.
    void OnApplicationPause(bool pauseStatus) override;

protected:
    void OnApplicationQuit() override;

private:
    void RefreshPlayer();
};

}  // namespace Tovu::App

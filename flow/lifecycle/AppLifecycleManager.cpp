/*
 * Sorts the application's pause and resume calls into raised channels, a restart or a fetch of the
 * player. A pause stamps the real clock into pauseTime, and the next resume subtracts that stamp
 * and compares the absence with the configured threshold. The comparison therefore relies on the
 * pause having come first. Collaborators are looked up at the moment of use, and a missing one
 * narrows what happens instead of stopping the resume.
 */
#include "flow/lifecycle/AppLifecycleManager.h"

#include <charconv>
#include <string>

#include "core/events/ErrorEventArgs.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/time/Time.h"
#include "server/api/IApiService.h"
#include "server/config/IConfigService.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/timers/IProgressIndicatorService.h"
#include "server/user/UserManager.h"
#include "services/ftue/FtueManager.h"

namespace Tovu::App {

using Core::Logger::TovuLogger;
using Services::ServiceLocator;

namespace {

// Writes the shortest text that reads back as the same double, so 42.5 gives "42.5". That form
// fits well within 64 characters, so the conversion cannot run out of room.
std::string SecondsText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// A channel that was not assigned is skipped, so the component also works with some of its
// channels left null.
void Raise(const std::shared_ptr<Core::Events::GameEvent>& channel) {
    if (channel) {
        channel->Raise();
    }
}

}  // namespace

std::int64_t AppLifecycleManager::GetSessionTimeThreshold() const {
    auto config = ServiceLocator::TryGetS<Services::IConfigService>();
    // Without a configuration service the value is 0, which takes the same path to the default as
    // an unset or negative entry.
    const long long value = config ? config->GetLongValue(RestartSessionTimeConfigKey) : 0;
    return value < 1 ? RestartSessionTimeDefaultValue : static_cast<std::int64_t>(value);
}

void AppLifecycleManager::OnApplicationPause(bool pauseStatus) {
    TovuLogger::Log(std::string("LifecycleManager: OnApplicationPause ") + (pauseStatus ? "True" : "False"));
    // The flag is used up by a resume, not by a pause: an early pause passes through and is
    // recorded while the discard stays pending.
    if (discardFirstCall && !pauseStatus) {
        TovuLogger::Log("LifecycleManager: first call discarded");
        discardFirstCall = false;
        return;
    }
    const double now = Engine::Time::realtimeSinceStartup();
    if (pauseStatus) {
        pauseTime = now;
        TovuLogger::Log("LifecycleManager: pauseTime = " + SecondsText(pauseTime));
        Raise(applicationPausedEvent);
        return;
    }

    const std::int64_t threshold = GetSessionTimeThreshold();
    TovuLogger::Log("LifecycleManager: sessionTime = " + std::to_string(threshold));
    // With no pause recorded, pauseTime is still 0 and the whole time since the start counts as
    // the absence.
    const double timePaused = now - pauseTime;
    TovuLogger::Log("LifecycleManager: timePaused = " + SecondsText(timePaused));
    // The clock's sums carry rounding in their last bits: a pause of exactly the threshold must count.
    constexpr double kClockRounding = 1e-6;
    // With a threshold of 60, an absence of 59.5 goes on to the refresh check, while 60 or
    // 59.9999999 restarts. The restart comes first and asks neither for the tutorial nor for a
    // signed-in player.
    if (timePaused + kClockRounding >= static_cast<double>(threshold)) {
        TovuLogger::Log("LifecycleManager: restarting app");
        Raise(restartApp);
    } else if (Ftue::FtueManager::IsFtueComplete()) {
        auto users = ServiceLocator::TryGetS<Managers::UserManager>();
        if (users && users->IsLoggedIn()) {
            TovuLogger::Log("LifecycleManager: getting player");
            RefreshPlayer();
        }
    }
    // Raised after the restart or the start of the refresh, so listeners hear of it last and do
    // not wait for the player's data.
    Raise(applicationResumedEvent);
}

void AppLifecycleManager::RefreshPlayer() {
    // The assigned client wins. The located service is an IApiService and has to be an ApiService
    // as well to be usable here.
    std::shared_ptr<Services::API::ApiService> api = apiService;
    if (!api) {
        api = std::dynamic_pointer_cast<Services::API::ApiService>(
            ServiceLocator::TryGetS<Services::IApiService>());
    }
    if (!api) {
        TovuLogger::Error("LifecycleManager: no game server client to fetch the player");
        return;
    }
    auto progress = ServiceLocator::TryGetS<Timers::IProgressIndicatorService>();
    if (progress) {
        progress->StartIndicator(LoadingId);
    }
    // The channel is a shared asset and outlives this component; holding it keeps the report safe even if
    // the component is gone when the reply comes.
    api->GetPlayer()
        .Then([](const auto&) {},
              [errorEvent = ErrorEvent](const std::exception_ptr& failure) {
                  if (errorEvent) {
                      errorEvent->Raise(
                          Error::ErrorEventArgs(failure, Error::ErrorEventArgs::ErrorHandle::None));
                  } else {
                      TovuLogger::Error(failure, "LifecycleManager: fetching the player failed");
                  }
              })
        .Finally([progress] {
            // Runs after success and failure alike, so the indicator started above is stopped in
            // both cases. The callback holds the service itself and needs nothing from this
            // component.
            if (progress) {
                progress->StopIndicator(LoadingId);
            }
        })
        .Done();
}

void AppLifecycleManager::OnApplicationQuit() {
    Raise(applicationQuitEvent);
}

}  // namespace Tovu::App

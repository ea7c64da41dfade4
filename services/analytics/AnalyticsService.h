#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/analytics/AnalyticEvent.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "server/models/UserModel.h"

namespace Tovu::Analytics::Services {

// The current login method ("guest", "facebook", "apple"), or null when no sign-in is recognised. Read at
// every use, so a link made since start-up is seen.
using LoginMethodProvider = std::function<std::optional<std::string>()>;

// One analytics back end: forwards the game's events, already filled with the super properties, to one
// hosted analytics service, adapting them to it. The bridge holds the back ends in an ordered list and hands
// every event to each in turn; a back end may add keys to the event, and the back ends after it see them.
// Back ends catch nothing: a failure goes to the bridge. Main thread only; the clients under them queue and
// send on their own.
class AnalyticsService : public Engine::Object {
public:
    // Prepares the client; resolved when the back end takes events.
    virtual Engine::Promise<> Init() = 0;
    virtual void Dispose() = 0;
    // The signed-in player.
    virtual void SetUser(const User::UserModel& userModel) = 0;
    virtual void SetScreen(const std::string& screenName) = 0;
    virtual void LogEvent(Events::AnalyticEvent& analyticEvent) = 0;

protected:
    explicit AnalyticsService(std::string name) : Object(std::move(name)) {}
};

}  // namespace Tovu::Analytics::Services

#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/time/Clock.h"
#include "platform/remoteconfig/ConfigValue.h"

namespace Tovu::Platform {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };

const char* LastFetchStatusName(LastFetchStatus status);

// What the last fetch did.
struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // When the last successful fetch ended.
    Engine::UtcTime fetchTime{};
    // Until when the service refuses fetches (after a throttled one).
    Engine::UtcTime throttledEndTime{};
};

// The hosted remote-configuration service as the game uses it: defaults, fetch, activate, and values with
// their source. Every value is a text. Values read before any activation are the defaults, or the values
// activated on an earlier run (kept in stored settings). Main thread only.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // Replaces the defaults. Resolves when they are in place.
    virtual Engine::Promise<> SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // Fetches the remote values without making them active. Rejects with RemoteConfigFetchException when the
    // fetch fails (info() says why; a time-out has a TimeoutException inside). A fetch while one runs shares
    // it.
    virtual Engine::Promise<> Fetch() = 0;
    // Makes the fetched values the active ones and keeps them for later starts. Resolves with whether the
    // active values changed (false too when nothing was fetched since the last activation).
    virtual Engine::Promise<bool> Activate() = 0;

    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Every key with a default or an active remote value, in order.
    virtual std::vector<std::string> GetKeys() const = 0;
    virtual std::map<std::string, ConfigValue> GetAll() const = 0;
    virtual const RemoteConfigInfo& info() const = 0;
};

}  // namespace Tovu::Platform

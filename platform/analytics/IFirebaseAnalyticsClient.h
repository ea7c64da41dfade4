#pragma once

#include <optional>
#include <string>

#include "platform/analytics/TextParameters.h"

namespace Tovu::Platform {

// What the game calls of the hosted Firebase Analytics service. The crash-report user id is not here: it
// goes through ICrashReporter::SetUserId. Implementations queue and send on their own; no call blocks the
// frame or throws into the caller.
class IFirebaseAnalyticsClient {
public:
    virtual ~IFirebaseAnalyticsClient() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    // A null value clears the property.
    virtual void SetUserProperty(const std::string& name, const std::optional<std::string>& value) = 0;
    virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
    virtual void LogEvent(const std::string& name, const TextParameters& parameters) = 0;
};

}  // namespace Tovu::Platform

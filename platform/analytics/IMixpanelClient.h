#pragma once

#include <cstdint>
#include <string>

#include "platform/analytics/AnalyticsValue.h"
#include "platform/analytics/TextParameters.h"

namespace Tovu::Platform {

// What the game calls of the hosted Mixpanel service: the project set-up, the player's identity and
// people properties, and tracked events. Implementations queue and send on their own; no call blocks the
// frame or throws into the caller.
class IMixpanelClient {
public:
    virtual ~IMixpanelClient() = default;

    // The project token from configuration; a secret: it is never written to a file or a log.
    virtual void SetToken(const std::string& token) = 0;
    virtual void Initialise() = 0;
    // Stops tracking and sending until the next Initialise.
    virtual void Disable() = 0;

    virtual void Identify(const std::string& distinctId) = 0;
    virtual void PeopleSetEmail(const std::string& email) = 0;
    virtual void PeopleSetName(const std::string& name) = 0;
    virtual void PeopleSetFirstName(const std::string& firstName) = 0;
    virtual void PeopleSetLastName(const std::string& lastName) = 0;
    virtual void PeopleSet(const std::string& key, const AnalyticsValue& value) = 0;
    // Sets the property only when the player has no value for it yet.
    virtual void PeopleSetOnce(const std::string& key, const AnalyticsValue& value) = 0;
    virtual void PeopleIncrement(const std::string& key, std::int64_t amount) = 0;

    virtual void Track(const std::string& eventName, const TextParameters& properties) = 0;
};

}  // namespace Tovu::Platform

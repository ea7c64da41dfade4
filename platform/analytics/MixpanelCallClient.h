#pragma once

#include "platform/analytics/AnalyticsCall.h"
#include "platform/analytics/IMixpanelClient.h"

namespace Tovu::Platform {

// Turns every Mixpanel call into one AnalyticsCall of service "mixpanel" and hands it to Record; the local
// client writes it to a file, the recording client keeps it. Arguments:
//   set_token {"token": "(set)"}  (the token itself is never kept), initialise {}, disable {}
//   identify {"distinct_id"}, people_set_email {"email"}, people_set_name {"name"},
//   people_set_first_name {"first_name"}, people_set_last_name {"last_name"},
//   people_set / people_set_once {"key", "value"} (value as text, number or boolean),
//   people_increment {"key", "amount"}, track {"event", "properties": {...}}
class MixpanelCallClient : public IMixpanelClient {
public:
    static constexpr const char* kService = "mixpanel";
    // What a set_token call keeps in place of the token.
    static constexpr const char* kTokenPlaceholder = "(set)";

    void SetToken(const std::string& token) override;
    void Initialise() override;
    void Disable() override;
    void Identify(const std::string& distinctId) override;
    void PeopleSetEmail(const std::string& email) override;
    void PeopleSetName(const std::string& name) override;
    void PeopleSetFirstName(const std::string& firstName) override;
    void PeopleSetLastName(const std::string& lastName) override;
    void PeopleSet(const std::string& key, const AnalyticsValue& value) override;
    void PeopleSetOnce(const std::string& key, const AnalyticsValue& value) override;
    void PeopleIncrement(const std::string& key, std::int64_t amount) override;
    void Track(const std::string& eventName, const TextParameters& properties) override;

protected:
    // Must not throw.
    virtual void Record(AnalyticsCall call) = 0;

private:
    void Send(const char* operation, nlohmann::ordered_json arguments) noexcept;
};

}  // namespace Tovu::Platform

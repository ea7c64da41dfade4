/*
 * Translates each call into an operation name and a JSON object, and funnels them all through
 * Send, which adds the service name and calls Record. Nothing is remembered between calls, so the
 * order in which they are made is the order in which Record receives them.
 */
#include "platform/analytics/MixpanelCallClient.h"

namespace Tovu::Platform {

using Json = nlohmann::ordered_json;

// The parameter is left unnamed so that the secret cannot reach the arguments by mistake.
void MixpanelCallClient::SetToken(const std::string& /*token*/) {
    Send("set_token", Json{{"token", kTokenPlaceholder}});
}

void MixpanelCallClient::Initialise() {
    // An explicit empty object is written as {}, where a default Json would be written as null.
    Send("initialise", Json::object());
}

void MixpanelCallClient::Disable() {
    Send("disable", Json::object());
}

void MixpanelCallClient::Identify(const std::string& distinctId) {
    Send("identify", Json{{"distinct_id", distinctId}});
}

void MixpanelCallClient::PeopleSetEmail(const std::string& email) {
    Send("people_set_email", Json{{"email", email}});
}

void MixpanelCallClient::PeopleSetName(const std::string& name) {
    Send("people_set_name", Json{{"name", name}});
}

void MixpanelCallClient::PeopleSetFirstName(const std::string& firstName) {
    Send("people_set_first_name", Json{{"first_name", firstName}});
}

void MixpanelCallClient::PeopleSetLastName(const std::string& lastName) {
    Send("people_set_last_name", Json{{"last_name", lastName}});
}

void MixpanelCallClient::PeopleSet(const std::string& key, const AnalyticsValue& value) {
    // ToJson keeps the kind of the value: the number 5 is written as 5 and the text "5" with its
    // quotes.
    Send("people_set", Json{{"key", key}, {"value", value.ToJson()}});
}

void MixpanelCallClient::PeopleSetOnce(const std::string& key, const AnalyticsValue& value) {
    Send("people_set_once", Json{{"key", key}, {"value", value.ToJson()}});
}

void MixpanelCallClient::PeopleIncrement(const std::string& key, std::int64_t amount) {
    // Records the amount to add, not a resulting total.
    Send("people_increment", Json{{"key", key}, {"amount", amount}});
}

void MixpanelCallClient::Track(const std::string& eventName, const TextParameters& properties) {
    Send("track", AnalyticsCall::WithParameters("event", eventName, "properties", properties));
}

void MixpanelCallClient::Send(const char* operation, Json arguments) noexcept {
    try {
        Record(AnalyticsCall{kService, operation, std::move(arguments)});
    } catch (...) {
        // Analytics never fails the sender; only an allocation can fail here.
    }
}

}  // namespace Tovu::Platform

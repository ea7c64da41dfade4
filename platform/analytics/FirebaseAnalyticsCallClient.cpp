/*
 * Gives each call its operation name and a JSON object of arguments, then passes both to Send, the
 * one place where the service name is added and Record is called. No state is kept between calls.
 */
#include "platform/analytics/FirebaseAnalyticsCallClient.h"

namespace Tovu::Platform {

using Json = nlohmann::ordered_json;

void FirebaseAnalyticsCallClient::SetUserId(const std::string& userId) {
    Send("set_user_id", Json{{"user_id", userId}});
}

void FirebaseAnalyticsCallClient::SetUserProperty(const std::string& name,
                                                  const std::optional<std::string>& value) {
    // Both branches are made Json because the conditional needs one common type. A cleared
    // property keeps its "value" key with null, which sets it apart from an empty text.
    Send("set_user_property", Json{{"name", name}, {"value", value ? Json(*value) : Json(nullptr)}});
}

void FirebaseAnalyticsCallClient::SetCurrentScreen(const std::string& screenName,
                                                   const std::string& screenClass) {
    Send("set_current_screen", Json{{"screen_name", screenName}, {"screen_class", screenClass}});
}

void FirebaseAnalyticsCallClient::LogEvent(const std::string& name, const TextParameters& parameters) {
    Send("log_event", AnalyticsCall::WithParameters("name", name, "parameters", parameters));
}

void FirebaseAnalyticsCallClient::Send(const char* operation, Json arguments) noexcept {
    try {
        Record(AnalyticsCall{kService, operation, std::move(arguments)});
    } catch (...) {
        // Analytics never fails the sender; only an allocation can fail here.
    }
}

}  // namespace Tovu::Platform

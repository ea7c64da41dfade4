/*
 * Packs each call's values into a JSON object and passes it through Send, which adds the service
 * name and keeps exceptions from Record away from the caller.
 */
#include "platform/analytics/AppsFlyerCallClient.h"

namespace Tovu::Platform {

using Json = nlohmann::ordered_json;

void AppsFlyerCallClient::SetCustomerUserId(const std::string& userId) {
    // A braced pair that starts with a string becomes an object key.
    Send("set_customer_user_id", Json{{"customer_user_id", userId}});
}

void AppsFlyerCallClient::SendEvent(const std::string& name, const TextParameters& values) {
    Send("send_event", AnalyticsCall::WithParameters("name", name, "values", values));
}

void AppsFlyerCallClient::Send(const char* operation, Json arguments) noexcept {
    try {
        Record(AnalyticsCall{kService, operation, std::move(arguments)});
    } catch (...) {
        // Analytics never fails the sender; only an allocation can fail here.
    }
}

}  // namespace Tovu::Platform

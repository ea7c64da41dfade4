/*
 * Builds a call's JSON and its one-line text: ToString() dumps what ToJson() assembles, and
 * WithParameters() nests the object that ObjectOf() fills. Ordered JSON is used throughout, so
 * keys come out in the order they were inserted.
 */
#include "platform/analytics/AnalyticsCall.h"

namespace Tovu::Platform {

nlohmann::ordered_json AnalyticsCall::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["service"] = service;
    json["operation"] = operation;
    json["arguments"] = arguments;
    return json;
}

std::string AnalyticsCall::ToString() const {
    // The indent of -1 keeps the text on one line. The replace handler matters because dump()
    // throws on invalid UTF-8 by default.
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json AnalyticsCall::ObjectOf(const TextParameters& parameters) {
    // Reserved once: growing the object entry by entry costs as much again as filling it.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    auto& entries = object.get_ref<nlohmann::ordered_json::object_t&>();
    entries.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        // With a repeated key, emplace leaves the first value in place.
        entries.emplace(key, value);
    }
    return object;
}

nlohmann::ordered_json AnalyticsCall::WithParameters(const char* nameKey, const std::string& name,
                                                     const char* parametersKey,
                                                     const TextParameters& parameters) {
    nlohmann::ordered_json arguments = nlohmann::ordered_json::object();
    arguments[nameKey] = name;
    arguments[parametersKey] = ObjectOf(parameters);
    return arguments;
}

std::ostream& operator<<(std::ostream& out, const AnalyticsCall& call) {
    return out << call.ToString();
}

}  // namespace Tovu::Platform

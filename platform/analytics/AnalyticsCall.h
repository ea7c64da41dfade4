#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/TextParameters.h"

namespace Tovu::Platform {

// One call made on an analytics client, as the local clients write it and the recording clients keep it:
// which service, which operation, and its arguments as an ordered JSON object. Written out it is one line
//   {"time":"2026-01-01T00:00:00.000Z","service":"mixpanel","operation":"track","arguments":{...}}
// where the time is added by the writer. Secrets never reach `arguments`: an operation that takes one keeps
// only the fact that it was given.
struct AnalyticsCall {
    std::string service;
    std::string operation;
    nlohmann::ordered_json arguments = nlohmann::ordered_json::object();

    // {"service":...,"operation":...,"arguments":{...}}.
    nlohmann::ordered_json ToJson() const;
    // ToJson() as compact text; invalid UTF-8 is replaced rather than failing.
    std::string ToString() const;

    // Parameters as an ordered JSON object of texts.
    static nlohmann::ordered_json ObjectOf(const TextParameters& parameters);
    // {"<nameKey>": name, "<parametersKey>": ObjectOf(parameters)}, built in place (an initializer list would
    // copy the parameters once more).
    static nlohmann::ordered_json WithParameters(const char* nameKey, const std::string& name,
                                                 const char* parametersKey, const TextParameters& parameters);

    bool operator==(const AnalyticsCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AnalyticsCall& call);

}  // namespace Tovu::Platform

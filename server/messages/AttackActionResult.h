#pragma once

#include <string>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Response {

// An attack's outcome; no reply carries it.
struct AttackActionResult {
    std::string type;
    std::string attackOutcome;

    TOVU_JSON_RECORD(AttackActionResult, (type), (attackOutcome))
};

}  // namespace Tovu::Services::API::Response

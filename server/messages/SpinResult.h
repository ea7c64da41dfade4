#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::Slot {

// The outcome of a spin: its type and one symbol per reel, left to right.
struct SpinResult {
    std::string type;  // one of SpinResultType, or empty
    std::optional<std::vector<std::string>> reels;

    TOVU_JSON_RECORD(SpinResult, (type), (reels))

    // The reels are present and exactly three.
    bool IsValid() const { return reels.has_value() && reels->size() == 3; }
};

}  // namespace Tovu::Slot

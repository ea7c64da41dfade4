/*
 * Adds with clamping, gives the value as a fraction of the maximum, and stores the two limits
 * beside it.
 */
#include "core/variables/IntRangeVar.h"

#include <algorithm>
#include <cstdint>

namespace Tovu::Core {

namespace {

struct RangeFields {
    int min = 0;
    int max = 0;
    TOVU_JSON_RECORD(RangeFields, (min), (max))
};

}  // namespace

void IntRangeVar::Add(int amount) {
    // The 64-bit sum cannot overflow: INT_MAX + 1 is cut to max here.
    std::int64_t next = std::min<std::int64_t>(std::int64_t{value} + amount, max);
    if (next < min) {
        next = min;
    }
    value = static_cast<int>(next);
}

float IntRangeVar::Normalized() const {
    return static_cast<float>(value) / static_cast<float>(max);
}

void IntRangeVar::WriteAddedFields(Engine::JsonValue& json) const {
    json["min"] = min;
    json["max"] = max;
}

void IntRangeVar::ReadAddedFields(const Engine::JsonValue& json) {
    // Seeded with the current limits, so absent members keep them and a throw leaves both
    // unchanged.
    RangeFields fields{min, max};
    Engine::ReadJson(json, fields);
    min = fields.min;
    max = fields.max;
}

}  // namespace Tovu::Core

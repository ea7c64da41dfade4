/*
 * Moves a counter one step at a time within its limits and carries those limits through the stored
 * form.
 */
#include "core/variables/CounterVar.h"

#include <algorithm>
#include <cstdint>

namespace Tovu::Core {

namespace {

struct CounterFields {
    int minValue = 0;
    int maxValue = 0;
    TOVU_JSON_RECORD(CounterFields, (minValue), (maxValue))
};

}  // namespace

void CounterVar::Increase() {
    // Widened to 64 bits so that INT_MAX + 1 meets the cap before it can overflow.
    value = static_cast<int>(std::min<std::int64_t>(std::int64_t{value} + 1, maxValue));
}

void CounterVar::Decrease() {
    value = static_cast<int>(std::max<std::int64_t>(std::int64_t{value} - 1, 0));
}

void CounterVar::WriteAddedFields(Engine::JsonValue& json) const {
    json["minValue"] = minValue;
    json["maxValue"] = maxValue;
}

void CounterVar::ReadAddedFields(const Engine::JsonValue& json) {
    // Starts from the current limits, so an absent member keeps its own; a failed read throws
    // before either is assigned.
    CounterFields fields{minValue, maxValue};
    Engine::ReadJson(json, fields);
    minValue = fields.minValue;
    maxValue = fields.maxValue;
}

}  // namespace Tovu::Core

#pragma once

#include "core/variables/IntVar.h"

namespace Tovu::Core {

// A counter raised and lowered by one, such as the shared pending-actions counter. Neither step notifies or
// stores. Stored form: the value fields, then "minValue" and "maxValue".
class CounterVar : public IntVar {
public:
    int minValue = 0;
    int maxValue = 1000;

    using IntVar::IntVar;

    // value = min(value + 1, maxValue).
    void Increase();
    // value = max(value - 1, 0): the floor is 0, not minValue.
    void Decrease();

protected:
    void WriteAddedFields(Engine::JsonValue& json) const override;
    void ReadAddedFields(const Engine::JsonValue& json) override;
};

}  // namespace Tovu::Core

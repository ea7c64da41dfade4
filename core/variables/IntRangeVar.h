#pragma once

#include "core/variables/IntVar.h"

namespace Tovu::Core {

// An integer kept within [min, max] by Add. Stored form: the value fields, then "min" and "max".
class IntRangeVar : public IntVar {
public:
    int min = 0;
    int max = 0;

    using IntVar::Add;
    using IntVar::IntVar;

    // value = min(value + amount, max), then raised to `min` when below it (so `min` wins when min > max).
    // No notification.
    void Add(int amount);
    // value / max as a float (infinite or not a number when max is 0).
    float Normalized() const;

protected:
    void WriteAddedFields(Engine::JsonValue& json) const override;
    void ReadAddedFields(const Engine::JsonValue& json) override;
};

}  // namespace Tovu::Core

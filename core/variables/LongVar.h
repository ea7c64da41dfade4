#pragma once

#include <cstdint>

#include "core/variables/VarType.h"

namespace Tovu::Core {

extern template class VarType<std::int64_t>;

// A 64-bit integer asset (gold, experience).
class LongVar : public VarType<std::int64_t> {
public:
    using VarType::VarType;

    // value += amount, without bounds (wrapping at the ends of the range); then Notify() when asked.
    void Add(std::int64_t amount, bool notify);
};

}  // namespace Tovu::Core

/*
 * Compiles the 64-bit asset's template and its wrapping addition.
 */
#include "core/variables/LongVar.h"

namespace Tovu::Core {

template class VarType<std::int64_t>;

void LongVar::Add(std::int64_t amount, bool notify) {
    // Summed unsigned because signed overflow is undefined.
    value = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) + static_cast<std::uint64_t>(amount));
    if (notify) {
        Notify();
    }
}

}  // namespace Tovu::Core

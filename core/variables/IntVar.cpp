/*
 * Compiles the int asset's template and adds its saving and summing steps.
 */
#include "core/variables/IntVar.h"

#include <cstdint>

namespace Tovu::Core {

template class VarType<int>;

void IntVar::SetAndSave(int v) {
    value = v;
    Save();
}

void IntVar::Add(int amount, bool notify) {
    // Unsigned sums wrap, where signed overflow is undefined.
    value = static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
    if (notify) {
        Notify();
    }
}

}  // namespace Tovu::Core

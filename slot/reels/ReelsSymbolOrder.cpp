/*
 * Looks up names by position and positions by name directly in the public list, with no index kept
 * beside it, so a changed list takes effect at once.
 */
#include "slot/reels/ReelsSymbolOrder.h"

#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Slot {

const std::string& ReelsSymbolOrder::operator[](std::size_t index) const {
    if (index >= list.size()) {
        throw Engine::IndexOutOfRangeException("Reel symbol position " + std::to_string(index) +
                                               " is outside the order of " + std::to_string(list.size()));
    }
    return list[index];
}

int ReelsSymbolOrder::IndexOf(const std::string& symbol) const {
    // Scans from the front, so with "a", "b", "a" the name "a" gives 0.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == symbol) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace Tovu::Slot

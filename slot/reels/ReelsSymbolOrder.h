#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Slot {

// The reel symbol names in strip order: position i names texture i of the strip, which is the base symbol
// textures followed by the extra symbols (the challenge symbol), so every name the server sends must stand at
// the position of its texture.
//
//   resources/Reels/SymbolOrder.json: {"$type": "ReelsSymbolOrder", "list": ["gold", "big_gold", ...]}
class ReelsSymbolOrder : public Engine::Object {
public:
    static constexpr const char* kTypeName = "ReelsSymbolOrder";

    std::vector<std::string> list;

    // The name at `index`; throws IndexOutOfRangeException outside the list.
    const std::string& operator[](std::size_t index) const;
    // The position of the first name equal to `symbol`, or -1.
    int IndexOf(const std::string& symbol) const;

    TOVU_JSON_RECORD(ReelsSymbolOrder, (list))
};

}  // namespace Tovu::Slot

#pragma once

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/Texture2D.h"

namespace Tovu::Slot {

// The regular symbol textures of the reel strip in strip order, the first at the top. Each entry is the
// resource path of a picture; one that does not load stays in its place as null, so the positions of the
// others (which the symbol order names) do not move.
//
//   resources/Reels/BaseSymbolTextures.json: {"$type": "ReelSymbolTextures",
//                                             "textures": ["Art/Reels/Symbols/gold", ...]}
class ReelSymbolTextures : public Engine::Object {
public:
    static constexpr const char* kTypeName = "ReelSymbolTextures";

    std::vector<std::shared_ptr<Engine::Texture2D>> textures;
};

}  // namespace Tovu::Slot

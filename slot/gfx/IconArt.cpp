/*
 * Looks a picture up in the shared asset database and turns what it finds into a sprite, with null
 * as the answer when that cannot be done.
 */
#include "slot/gfx/IconArt.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Texture2D.h"

namespace Tovu::GFX {

std::shared_ptr<Engine::Sprite> IconArt::Load(const std::string& path) {
    Engine::AssetDatabase& assets = Engine::AssetDatabase::Shared();
    if (!assets.Has(path)) {
        return nullptr;
    }
    std::shared_ptr<Engine::Object> asset = assets.Load(path);
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset)) {
        return sprite;
    }
    // A texture of zero width or height falls through to null instead of becoming a sprite without
    // area.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset);
        texture != nullptr && texture->width() > 0 && texture->height() > 0) {
        return Engine::Sprite::Create(texture, texture->name());
    }
    return nullptr;
}

}  // namespace Tovu::GFX

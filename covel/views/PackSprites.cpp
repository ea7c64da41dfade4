/*
 * Both loaders, one through a promise for packs and one immediate for built-in resources, fetch a
 * plain Object and pass it through AsSprite, so callers get a sprite or null whatever kind of
 * asset was stored.
 */
#include "covel/views/PackSprites.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Texture2D.h"
#include "server/assets/CovelAssetsService.h"

namespace Tovu::Covel {

std::shared_ptr<Engine::Sprite> PackSprites::AsSprite(const std::shared_ptr<Engine::Object>& asset) {
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset)) {
        return sprite;
    }
    // A null asset fails both casts and ends as null; so does a texture with a zero width or
    // height.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset)) {
        if (texture->width() > 0 && texture->height() > 0) {
            return Engine::Sprite::Create(texture, texture->name());
        }
    }
    return nullptr;
}

Engine::Promise<std::shared_ptr<Engine::Sprite>> PackSprites::LoadBuildingsSprite(const std::string& name) {
    return Assets::CovelAssetsService::GetAsset<Engine::Object>(name, Assets::CovelScope::Buildings)
        .Then([](const std::shared_ptr<Engine::Object>& asset) { return AsSprite(asset); });
}

std::shared_ptr<Engine::Sprite> PackSprites::LoadBuiltIn(const std::string& path) {
    return AsSprite(Engine::AssetDatabase::Shared().Load(path));
}

}  // namespace Tovu::Covel

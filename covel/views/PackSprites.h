#pragma once

#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Covel {

// Pictures of the current covel's buildings pack and of the built-in resources, as sprites: a pack picture
// loads as a texture (or, from a pack that holds ready sprites, as a sprite) and is shown as one sprite.
class PackSprites {
public:
    PackSprites() = delete;

    // The asset as a sprite over its whole picture; null for none or another kind of asset.
    static std::shared_ptr<Engine::Sprite> AsSprite(const std::shared_ptr<Engine::Object>& asset);
    // The picture `name` of the current covel's buildings pack; resolves with null when the pack lacks it,
    // rejects when the pack cannot be had.
    static Engine::Promise<std::shared_ptr<Engine::Sprite>> LoadBuildingsSprite(const std::string& name);
    // The built-in picture at a resource path; null (with the database's line) when missing.
    static std::shared_ptr<Engine::Sprite> LoadBuiltIn(const std::string& path);
};

}  // namespace Tovu::Covel

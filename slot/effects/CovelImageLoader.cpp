/*
 * Turns an asset name into a picture on the image: the request goes to the covel asset service,
 * and its answer is converted to a sprite in a continuation that may run after the loader is gone.
 * Enabling the component takes the same path with the default name.
 */
#include "slot/effects/CovelImageLoader.h"

#include <memory>

#include "core/logger/TovuLogger.h"
#include "engine/data/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "server/assets/CovelAssetsService.h"

namespace Tovu::Slot {

namespace {

// Pack pictures load as textures; a pack may hold a ready sprite as well.
std::shared_ptr<Engine::Sprite> SpriteOf(const std::shared_ptr<Engine::Object>& asset) {
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset)) {
        return sprite;
    }
    // A texture with no width or height counts as no picture, so the caller logs the error and
    // leaves the image as it was.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset);
        texture != nullptr && texture->width() > 0 && texture->height() > 0) {
        return Engine::Sprite::Create(texture, texture->name());
    }
    return nullptr;
}

}  // namespace

void CovelImageLoader::OnEnable() {
    if (!defaultAssetName.empty()) {
        LoadDefault();
    }
}

void CovelImageLoader::LoadDefault() {
    Load(defaultAssetName, std::nullopt);
}

void CovelImageLoader::Load(const std::string& assetPath, const std::optional<std::string>& bundleId) {
    // The continuation holds this Ref and tests it before touching the image, since the loader can
    // be destroyed while the request is under way.
    Engine::Ref<CovelImageLoader> self(this);
    Assets::CovelAssetsService::GetAsset<Engine::Object>(assetPath, scope, bundleId.value_or(std::string()))
        .Then([self, assetPath](const std::shared_ptr<Engine::Object>& asset) {
            std::shared_ptr<Engine::Sprite> sprite = SpriteOf(asset);
            if (sprite == nullptr) {
                Core::Logger::TovuLogger::Error("Can't load asset at path: " + assetPath);
                return;
            }
            if (self && self->image) {
                self->image->set_sprite(std::move(sprite));
            }
        })
        .Done();
}

}  // namespace Tovu::Slot

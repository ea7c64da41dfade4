/*
 * Fetches a building's picture as a promise of a sprite, from a replaceable loader or, when none
 * is set, from the covel's asset pack. Load picks the source at each call, so SetLoader affects
 * later loads only. Failures of either source reach the caller through the promise.
 */
#include "covel/buildmenus/BuildingIconLoader.h"

#include <utility>

#include "core/logger/TovuException.h"
#include "engine/base/Object.h"
#include "engine/data/Texture2D.h"
#include "server/assets/CovelAssetsService.h"
#include "server/assets/CovelScope.h"

namespace Tovu::Covel {

namespace {

using SpritePromise = Engine::Promise<std::shared_ptr<Engine::Sprite>>;

// Asks for the plain Object type because the pack may hold either a sprite or a texture; the
// handler then sorts out which came.
SpritePromise FromPack(const std::string& assetName, const std::string& covelBundleId) {
    return Assets::CovelAssetsService::GetAsset<Engine::Object>(assetName, Assets::CovelScope::Buildings,
                                                                covelBundleId)
        .Then([assetName](const std::shared_ptr<Engine::Object>& asset) -> std::shared_ptr<Engine::Sprite> {
            if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset)) {
                return sprite;
            }
            // A texture with a zero side falls through to the throw like a missing picture, as
            // does a null asset, which fails both casts.
            if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset);
                texture != nullptr && texture->width() > 0 && texture->height() > 0) {
                return Engine::Sprite::Create(texture, assetName);
            }
            throw Core::Error::TovuException("no building picture " + assetName);
        });
}

// A local static is constructed at first use, so the slot is ready however early SetLoader or Load
// is called.
BuildingIconLoader::Loader& CurrentLoader() {
    static BuildingIconLoader::Loader loader;
    return loader;
}

}  // namespace

SpritePromise BuildingIconLoader::Load(const std::string& assetName, const std::string& covelBundleId) {
    const Loader& loader = CurrentLoader();
    try {
        return loader ? loader(assetName, covelBundleId) : FromPack(assetName, covelBundleId);
    } catch (...) {
        // Turns a direct throw into a rejection, so callers such as BuildMenusLayout::Fill need
        // only their promise handler.
        return SpritePromise::Rejected(std::current_exception());
    }
}

void BuildingIconLoader::SetLoader(Loader loader) {
    CurrentLoader() = std::move(loader);
}

}  // namespace Tovu::Covel

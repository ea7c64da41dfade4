#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Covel {

// Where the build menus get a building's picture: by asset name from the buildings pack of a covel (the
// current covel's when no pack id is given). A pack picture may be a sprite or a texture; either arrives as
// a sprite. A picture the pack does not have rejects the promise.
class BuildingIconLoader {
public:
    using Loader = std::function<Engine::Promise<std::shared_ptr<Engine::Sprite>>(
        const std::string& assetName, const std::string& covelBundleId)>;

    BuildingIconLoader() = delete;

    static Engine::Promise<std::shared_ptr<Engine::Sprite>> Load(const std::string& assetName,
                                                                 const std::string& covelBundleId = {});
    // Replaces where the pictures come from (tests); an empty loader puts the packs back.
    static void SetLoader(Loader loader);
};

}  // namespace Tovu::Covel

#pragma once

#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "server/assets/CovelScope.h"

namespace Tovu::Slot {

// Fills an image from a covel's asset pack (the slot screen's covel-themed pictures). When enabled with a
// default asset name it loads that one from the current covel.
class CovelImageLoader : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> image;
    Assets::CovelScope scope = Assets::CovelScope::Buildings;
    std::string defaultAssetName;

    // Asks the covel asset service for the picture `assetPath` in the `scope` pack of the covel `bundleId`
    // (none: the current covel). A picture (a sprite, or a texture made into one) goes into the image; none
    // logs the error "Can't load asset at path: <path>". A failed request is left to the handling of
    // unhandled promise failures.
    void Load(const std::string& assetPath, const std::optional<std::string>& bundleId = std::nullopt);
    void LoadDefault();

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Slot

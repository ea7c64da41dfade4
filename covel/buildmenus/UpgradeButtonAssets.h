#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Covel {

// The four pictures of the upgrade buttons, a data asset naming them by resource path:
//
//     {"$type": "UpgradeButtonAssets", "upgrade": "Art/Covel/Upgrade", "upgradePressed":
//      "Art/Covel/UpgradePressed", "fix": "Art/Covel/Fix", "fixPressed": "Art/Covel/FixPressed"}
//
// A picture the resources do not have stays null (the button then draws as a box of its colour).
class UpgradeButtonAssets : public Engine::Object {
public:
    static constexpr const char* kTypeName = "UpgradeButtonAssets";
    // The instance the build screen uses.
    static constexpr const char* Path = "Covel/UpgradeButtonAssets";

    std::shared_ptr<Engine::Sprite> upgrade;
    std::shared_ptr<Engine::Sprite> upgradePressed;
    std::shared_ptr<Engine::Sprite> fix;
    std::shared_ptr<Engine::Sprite> fixPressed;

    // (fix, fixPressed) for a damaged building, else (upgrade, upgradePressed).
    std::pair<std::shared_ptr<Engine::Sprite>, std::shared_ptr<Engine::Sprite>> GetSprites(
        bool isDamaged) const;

    // Registers the "UpgradeButtonAssets" kind (the app at start, tests in set-up).
    static void RegisterAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());
};

}  // namespace Tovu::Covel

/*
 * Loads and registers the scale settings of a build animation and turns their curve name into an
 * ease.
 */
#include "covel/views/BuildUpgradeScaleData.h"

#include <optional>

#include "core/logger/TovuLogger.h"
#include "engine/data/AssetDatabase.h"

namespace Tovu::Covel {

Engine::Ease BuildUpgradeScaleData::ease() const {
    // Parsed anew on each call, so an unknown name logs an error every time and yields the default
    // ease.
    if (std::optional<Engine::Ease> parsed = Engine::ParseEase(curve)) {
        return *parsed;
    }
    Core::Logger::TovuLogger::Error("BuildUpgradeScaleData " + name() + ": unknown ease \"" + curve + "\"");
    return Engine::kDefaultEase;
}

std::shared_ptr<BuildUpgradeScaleData> BuildUpgradeScaleData::Load(const std::string& path) {
    return Engine::AssetDatabase::Shared().Load<BuildUpgradeScaleData>(path);
}

void BuildUpgradeScaleData::RegisterAssetType(Engine::AssetTypeRegistry& registry) {
    registry.Register<BuildUpgradeScaleData>(kTypeName);
}

}  // namespace Tovu::Covel

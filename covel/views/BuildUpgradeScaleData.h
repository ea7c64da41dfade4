#pragma once

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"
#include "engine/tween/Ease.h"

namespace Tovu::Covel {

// How a building's icon scales at the start or the end of a build: a data asset read from JSON,
//
//     resources/BuildUpgradeEntryAnimData.json:
//     {"$type": "BuildUpgradeScaleData", "curve": "OutQuad", "time": 0.3, "targetScale": 0.9,
//      "triggerRatio": 0.5, "endSoundDelay": 0.2}
//
// `curve` is the name of one of the tween module's eases (ParseEase, any letter case); an unknown name falls
// back to the default ease with an error line when the curve is first used.
class BuildUpgradeScaleData : public Engine::Object {
public:
    static constexpr const char* kTypeName = "BuildUpgradeScaleData";
    // The two built-in instances: the start of a build and its end.
    static constexpr const char* EntryPath = "BuildUpgradeEntryAnimData";
    static constexpr const char* ExitPath = "BuildUpgradeExitAnimData";

    std::string curve = "OutQuad";
    // Seconds the scale tween lasts.
    float time = 1;
    // The icon's scale (x and y) at the end of the tween.
    float targetScale = 1;
    // The share of `time` after which the effect step runs.
    float triggerRatio = 0.5f;
    // Seconds from the start of the end animation until the construction sound stops.
    float endSoundDelay = 0.2f;

    float triggerTime() const { return triggerRatio * time; }
    Engine::Ease ease() const;

    // The built-in instance at `path` (EntryPath, ExitPath); null with the database's line when missing.
    static std::shared_ptr<BuildUpgradeScaleData> Load(const std::string& path);
    static void RegisterAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

    TOVU_JSON_RECORD(BuildUpgradeScaleData, (curve), (time), (targetScale), (triggerRatio), (endSoundDelay))
};

}  // namespace Tovu::Covel

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"
#include "slot/gfx/AnimationData.h"
#include "slot/interfaces/IRewardsService.h"

namespace Tovu::Rewards {

// The view template (an object-template path) of a template kind.
struct RewardTypeToTemplate {
    RewardTemplateType type = RewardTemplateType::Gold;
    std::string rewardTemplate;

    TOVU_JSON_RECORD(RewardTypeToTemplate, (type), (rewardTemplate, "template"))
};

// The fly-effect template path of a collect type ("Spins" -> "Effects/Fly/Spins").
struct CollectTypeToResourcePath {
    std::string collectType;
    std::string templatePath;

    TOVU_JSON_RECORD(CollectTypeToResourcePath, (collectType), (templatePath))
};

// The sound played when something flies to a collect type.
struct CollectTypeToSoundId {
    std::string collectType;
    std::string soundId;

    TOVU_JSON_RECORD(CollectTypeToSoundId, (collectType), (soundId))
};

// The highlight id of the screen items that show a reward type ("gold" -> "TopBarGold").
struct RewardTypeToHighlightId {
    std::string rewardType;
    std::string highlightId;

    TOVU_JSON_RECORD(RewardTypeToHighlightId, (rewardType), (highlightId))
};

// The fly data of the bursts of a reward type: inline (AnimationDataAsset.h), or an AnimationData asset named
// by its resource path.
struct RewardTypeToAnimationData {
    std::string rewardType;
    std::shared_ptr<GFX::AnimationData> animationData;
};

// The rewards service's tables from reward types, template kinds and collect types to what shows, flies and
// sounds for them. A data asset whose entries are set on the asset (enumerations as their integer value):
//
//   {"$type": "RewardsTypeToTemplateMap",
//    "map": [{"type": 1, "template": "Rewards/Views/Spin"}],
//    "collectToResPathMap": [{"collectType": "Spins", "templatePath": "Effects/Fly/Spins"}],
//    "collectToSoundId": [{"collectType": "Spins", "soundId": "reels_free_spins_animation"}],
//    "rewardTypeToHighlightIdMap": [{"rewardType": "gold", "highlightId": "TopBarGold"}],
//    "typeToAnimationDataMap": [{"rewardType": "gold", "animationData": "Effects/Data/GoldBurst"}]}
//
// Every lookup gives the value of the first entry whose key equals the asked key exactly, and none when no
// entry has that key. `validate` is an authoring switch; nothing reads it at run time.
class RewardsTypeToTemplateMap : public Engine::Object {
public:
    static constexpr const char* kTypeName = "RewardsTypeToTemplateMap";

    std::vector<RewardTypeToTemplate> map;
    std::vector<CollectTypeToResourcePath> collectToResPathMap;
    std::vector<CollectTypeToSoundId> collectToSoundId;
    std::vector<RewardTypeToHighlightId> rewardTypeToHighlightIdMap;
    std::vector<RewardTypeToAnimationData> typeToAnimationDataMap;
    bool validate = false;

    std::optional<std::string> GetTemplateFromType(RewardTemplateType kind) const;
    std::optional<std::string> GetAnimationResourcePath(const std::string& collectType) const;
    std::optional<std::string> GetSoundId(const std::string& collectType) const;
    std::optional<std::string> GetHighlightId(const std::string& rewardType) const;
    // Null when no entry has the type (or its entry names fly data that did not load).
    std::shared_ptr<GFX::AnimationData> GetAnimationDataFromRewardType(const std::string& rewardType) const;

    // Fills the table from its JSON object; fly data is read in place, or loaded from its resource path (a
    // path that does not load leaves a null, with the database's log line). Throws JsonParseError on bad
    // data.
    static void Read(const Engine::JsonValue& json, RewardsTypeToTemplateMap& table);

    // The lists read as records; typeToAnimationDataMap refers to assets and is read by Read.
    TOVU_JSON_RECORD(RewardsTypeToTemplateMap, (map), (collectToResPathMap), (collectToSoundId),
                     (rewardTypeToHighlightIdMap), (validate))
};

// Makes the "RewardsTypeToTemplateMap" asset kind (and the "AnimationData" kind it names) known. Calling
// again changes nothing.
void RegisterRewardsTypeToTemplateMapAssetType(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Rewards

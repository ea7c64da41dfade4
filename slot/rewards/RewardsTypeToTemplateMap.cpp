/*
 * Keeps five small lists keyed by reward type, template kind or collect type, answers lookups on
 * them by a linear scan, and fills them from a JSON object. Four lookups share one search helper
 * and return an optional copy of a string; the fifth returns a shared pointer and uses null for
 * none. Reading takes two passes: the record reader handles the plain lists, then a loop handles
 * the list that refers to fly data. The registration function hands that reader to the asset
 * registry, so a load by resource path can reach it.
 */
#include "slot/rewards/RewardsTypeToTemplateMap.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "slot/rewards/AnimationDataAsset.h"

namespace Tovu::Rewards {

namespace {

// The value of the first entry whose key equals `key`; none when there is none.
template <class Entry, class Key, class KeyOf, class ValueOf>
std::optional<std::string> FirstWith(const std::vector<Entry>& entries, const Key& key, KeyOf keyOf,
                                     ValueOf valueOf) {
    for (const Entry& entry : entries) {
        // A matching entry ends the search even when its value is empty, so the caller gets an
        // optional holding "" and not nullopt.
        if (keyOf(entry) == key) {
            return valueOf(entry);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RewardsTypeToTemplateMap::GetTemplateFromType(RewardTemplateType kind) const {
    return FirstWith(
        map, kind, [](const RewardTypeToTemplate& e) { return e.type; },
        [](const RewardTypeToTemplate& e) { return e.rewardTemplate; });
}

std::optional<std::string> RewardsTypeToTemplateMap::GetAnimationResourcePath(
    const std::string& collectType) const {
    return FirstWith(
        collectToResPathMap, collectType, [](const CollectTypeToResourcePath& e) { return e.collectType; },
        [](const CollectTypeToResourcePath& e) { return e.templatePath; });
}

std::optional<std::string> RewardsTypeToTemplateMap::GetSoundId(const std::string& collectType) const {
    return FirstWith(
        collectToSoundId, collectType, [](const CollectTypeToSoundId& e) { return e.collectType; },
        [](const CollectTypeToSoundId& e) { return e.soundId; });
}

std::optional<std::string> RewardsTypeToTemplateMap::GetHighlightId(const std::string& rewardType) const {
    return FirstWith(
        rewardTypeToHighlightIdMap, rewardType, [](const RewardTypeToHighlightId& e) { return e.rewardType; },
        [](const RewardTypeToHighlightId& e) { return e.highlightId; });
}

std::shared_ptr<GFX::AnimationData> RewardsTypeToTemplateMap::GetAnimationDataFromRewardType(
    const std::string& rewardType) const {
    // FirstWith yields strings, so the pointer list has its own loop. A first match with null data
    // ends the search too; a later entry of the same type is not tried.
    for (const RewardTypeToAnimationData& entry : typeToAnimationDataMap) {
        if (entry.rewardType == rewardType) {
            return entry.animationData;
        }
    }
    return nullptr;
}

void RewardsTypeToTemplateMap::Read(const Engine::JsonValue& json, RewardsTypeToTemplateMap& table) {
    Engine::ReadJson(json, table);
    const Engine::JsonValue* list = Engine::Detail::FindMember(json, "typeToAnimationDataMap");
    // An absent or null list leaves the entries the table already has, which matters when one
    // table is read twice.
    if (list == nullptr || list->is_null()) {
        return;
    }
    if (!list->is_array()) {
        throw Engine::JsonParseError("typeToAnimationDataMap", "expected an array of entries");
    }
    // Cleared only once the list is known to be an array. A throw further down leaves the entries
    // read up to that point.
    table.typeToAnimationDataMap.clear();
    for (const Engine::JsonValue& item : *list) {
        if (!item.is_object()) {
            throw Engine::JsonParseError("typeToAnimationDataMap", "expected an entry object");
        }
        RewardTypeToAnimationData entry;
        if (const auto* type = Engine::Detail::FindMember(item, "rewardType")) {
            Engine::ReadJson(*type, entry.rewardType);
        }
        // Three forms are accepted: an object is read in place, a string is loaded as a path, and
        // an absent or null member leaves the pointer null.
        const Engine::JsonValue* data = Engine::Detail::FindMember(item, "animationData");
        if (data != nullptr && data->is_object()) {
            auto inline_ = std::make_shared<GFX::AnimationData>();
            try {
                ReadAnimationData(*data, *inline_);
            } catch (const Engine::JsonParseError& e) {
                // Puts the place in the table before the inner path: "explodeParams.minRadius"
                // becomes "typeToAnimationDataMap.animationData.explodeParams.minRadius". An empty
                // inner path gets no trailing dot.
                throw Engine::JsonParseError(e.path().empty()
                                                 ? "typeToAnimationDataMap.animationData"
                                                 : "typeToAnimationDataMap.animationData." + e.path(),
                                             e.problem());
            }
            entry.animationData = std::move(inline_);
        } else if (data != nullptr && !data->is_null()) {
            if (!data->is_string()) {
                throw Engine::JsonParseError("typeToAnimationDataMap.animationData",
                                             "expected fly data or the resource path of fly data");
            }
            // Done before the load, so Read does not depend on its caller having registered the
            // fly data kind.
            RegisterAnimationDataAssetType();
            entry.animationData =
                Engine::AssetDatabase::Shared().Load<GFX::AnimationData>(data->get<std::string>());
        }
        table.typeToAnimationDataMap.push_back(std::move(entry));
    }
}

void RegisterRewardsTypeToTemplateMapAssetType(Engine::AssetTypeRegistry& registry) {
    RegisterAnimationDataAssetType(registry);
    if (!registry.Has(RewardsTypeToTemplateMap::kTypeName)) {
        registry.Register(
            RewardsTypeToTemplateMap::kTypeName, [] { return std::make_shared<RewardsTypeToTemplateMap>(); },
            [](Engine::Object& asset, const Engine::JsonValue& json) {
                // The cast relies on the registry passing in an object made by the factory
                // registered just above.
                RewardsTypeToTemplateMap::Read(json, static_cast<RewardsTypeToTemplateMap&>(asset));
            });
    }
}

}  // namespace Tovu::Rewards

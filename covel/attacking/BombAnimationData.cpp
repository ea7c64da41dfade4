/*
 * Fills a bomb's timing asset from JSON in two passes. The mapped members come first, from a
 * pruned copy of the object; then the eases given by name, the curves and the explosion scales are
 * read by hand from the untouched original. A value of the wrong type met in the second pass
 * throws JsonParseError with the member's name. RegisterAssetType hands the registry the factory
 * and the reader under the type name, and Load asks the shared database for the finished asset.
 */
#include "covel/attacking/BombAnimationData.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Covel {

namespace {

// An absent or null member gives the fallback, while a value of another type throws, so a slip
// such as "time": "1" is not read as 0.
float Number(const Engine::JsonValue& key, const char* name, float fallback) {
    const auto found = key.find(name);
    if (found == key.end() || found->is_null()) {
        return fallback;
    }
    if (!found->is_number()) {
        throw Engine::JsonParseError(std::string("curve.") + name, "expected a number");
    }
    return found->get<float>();
}

// A move's optional members the record does not map: its ease by name and its curve's keys.
void ReadMove(const Engine::JsonValue& json, const char* member, TweenData& move) {
    const auto found = json.find(member);
    if (found == json.end() || !found->is_object()) {
        return;
    }
    // A numeric ease is skipped here because the record mapping has already stored it; an unknown
    // name throws instead of being ignored.
    if (const auto ease = found->find("ease"); ease != found->end() && ease->is_string()) {
        const std::optional<Engine::Ease> parsed = Engine::ParseEase(ease->get<std::string>());
        if (!parsed) {
            throw Engine::JsonParseError(std::string(member) + ".ease",
                                         "unknown ease \"" + ease->get<std::string>() + "\"");
        }
        move.ease = *parsed;
    }
    const auto curve = found->find("curve");
    if (curve == found->end() || curve->is_null()) {
        return;
    }
    if (!curve->is_array()) {
        throw Engine::JsonParseError(std::string(member) + ".curve", "expected a list of keys");
    }
    std::vector<Engine::Keyframe> keys;
    for (const Engine::JsonValue& key : *curve) {
        if (!key.is_object()) {
            throw Engine::JsonParseError(std::string(member) + ".curve",
                                         "expected every key to be an object");
        }
        // Left-out members count as 0: {"time": 1, "value": 1} becomes a key at (1, 1) with both
        // tangents 0.
        keys.emplace_back(Number(key, "time", 0), Number(key, "value", 0), Number(key, "inTangent", 0),
                          Number(key, "outTangent", 0));
    }
    move.curve = Engine::AnimationCurve(std::move(keys));
}

// The record without the members it reads itself.
Engine::JsonValue Plain(const Engine::JsonValue& json) {
    // Works on a copy, since ReadMove still needs the erased members from the original. Of the
    // eases only a name is taken out; a number stays for the record to map.
    Engine::JsonValue plain = json;
    for (const char* member : {"upMoveData", "downMoveData"}) {
        const auto found = plain.find(member);
        if (found != plain.end() && found->is_object()) {
            if (const auto ease = found->find("ease"); ease != found->end() && ease->is_string()) {
                found->erase("ease");
            }
            found->erase("curve");
        }
    }
    if (const auto scales = plain.find("multipleExplosionsScale"); scales != plain.end()) {
        plain.erase(scales);
    }
    return plain;
}

}  // namespace

float BombAnimationData::ExplosionScale(int index) const {
    // The size is cast before the subtraction, so an empty table gives -1 instead of wrapping.
    // With three entries, index 5 reads entry 2 and index -1 reads entry 0.
    const int last = static_cast<int>(multipleExplosionsScale.size()) - 1;
    if (last < 0) {
        return 1;
    }
    return multipleExplosionsScale[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

void BombAnimationData::ReadAsset(BombAnimationData& asset, const Engine::JsonValue& json) {
    // The record goes first, so a named ease and a curve are written over whatever it leaves in
    // the moves.
    Engine::ReadJson(Plain(json), asset);
    ReadMove(json, "upMoveData", asset.upMoveData);
    ReadMove(json, "downMoveData", asset.downMoveData);
    if (const auto scales = json.find("multipleExplosionsScale");
        scales != json.end() && !scales->is_null()) {
        // An absent or null list keeps the scales the asset already has; a given one must match
        // the array's length.
        if (!scales->is_array() || scales->size() != asset.multipleExplosionsScale.size()) {
            throw Engine::JsonParseError("multipleExplosionsScale", "expected a list of 3 numbers");
        }
        for (std::size_t i = 0; i < asset.multipleExplosionsScale.size(); ++i) {
            if (!(*scales)[i].is_number()) {
                throw Engine::JsonParseError("multipleExplosionsScale", "expected a list of 3 numbers");
            }
            asset.multipleExplosionsScale[i] = (*scales)[i].get<float>();
        }
    }
}

std::shared_ptr<BombAnimationData> BombAnimationData::Load(const std::string& path) {
    return Engine::AssetDatabase::Shared().Load<BombAnimationData>(path);
}

void BombAnimationData::RegisterAssetType(Engine::AssetTypeRegistry& registry) {
    registry.Register(
        kTypeName, [] { return std::make_shared<BombAnimationData>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            ReadAsset(static_cast<BombAnimationData&>(asset), json);
        });
}

}  // namespace Tovu::Covel

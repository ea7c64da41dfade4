#pragma once

#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"
#include "slot/gfx/AnimationData.h"

namespace Tovu::Rewards {

// Fly data (GFX::AnimationData) as JSON, inline in the rewards service's template table or as an asset of
// its own ("$type": "AnimationData"):
//
//   {"duration": 0.6, "easeX": "OutCubic", "easeY": "InOutSine",
//    "curveX": [{"time": 0, "value": 0}, {"time": 1, "value": 1}], "curveY": [...],
//    "updateScale": true, "scaleCurve": [...], "endScaleValue": 0.5, "disableAttractorParams": true,
//    "explodeParams": {"amount": [10, 3, 10], "minRadius": -200, "maxRadius": 200, "createDelay": 0.01,
//                      "explodeTime": 0.3, "moveMinDelay": 0.31, "moveMaxDelay": 0.32, "minScale": 0.7,
//                      "maxScale": 1.3, "minRotation": -30, "maxRotation": 30, "explodeCurve": [...]},
//    "sprite": "Art/Icons/Coin", "soundId": "coins_flying_into_balance"}
//
// Members left out keep their values (a new AnimationData is all zero and unset; ExplodeParams has its own
// defaults); an ease is its name (any letter case) or its number; a curve is its keys ({"time", "value",
// "inTangent", "outTangent"}); the sprite is a picture path (IconArt; a missing picture leaves none). Throws
// JsonParseError, naming the member, on bad data.
void ReadAnimationData(const Engine::JsonValue& json, GFX::AnimationData& data);

// Makes the "AnimationData" asset kind known. Calling again changes nothing.
void RegisterAnimationDataAssetType(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Rewards

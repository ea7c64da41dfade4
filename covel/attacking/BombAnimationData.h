#pragma once

#include <array>
#include <memory>
#include <string>

#include "covel/attacking/TweenData.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Covel {

// The timings of a bomb's flight, a data asset read from JSON (seconds unless said):
//
//     {"$type": "BombAnimationData", "upMoveData": {"ease": 3, "animTime": 1.5,
//      "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}, "stayUpTime": 1.5, ...}
//
// A move's "ease" is an Engine::Ease (its number or its name); its "curve" is a list of keys.
class BombAnimationData : public Engine::Object {
public:
    static constexpr const char* kTypeName = "BombAnimationData";

    // From the cannon up out of the frame, and from there down onto the target.
    TweenData upMoveData;
    TweenData downMoveData;
    // Time the bomb hangs above the frame.
    float stayUpTime = 1.5f;
    // From the cannon's "fire" to the bomb leaving it.
    float cannonFireTime = 0.19f;
    // Game time between two bombs of a salvo.
    float gapBetweenBombs = 0.5f;
    // The shield comes up this long before the first hit.
    float shieldAppearanceTimeOffset = 0.3f;
    // Length of the defender's entry, which ends when the first bomb lands.
    float defenderEnterAnimLength = 0.833f;
    // Factor on the bomb's scale as it comes down.
    float moveDownScaleAmount = 0.75f;
    // Explosion scale of the first, second and third bomb of a super attack.
    std::array<float, 3> multipleExplosionsScale{0.9f, 1.2f, 1.4f};

    // From the cannon's "fire" to the bomb's hit.
    float TimeUntilHit() const {
        return cannonFireTime + upMoveData.animTime + stayUpTime + downMoveData.animTime;
    }
    float TimeUntilShield() const { return TimeUntilHit() - shieldAppearanceTimeOffset; }
    float TimeUntilDefenderShow() const { return TimeUntilHit() - defenderEnterAnimLength; }
    // The explosion scale at `index`, clamped into the table (1 for an empty table).
    float ExplosionScale(int index) const;

    // Reads an asset's JSON object, the move curves included; JsonParseError on bad data.
    static void ReadAsset(BombAnimationData& asset, const Engine::JsonValue& json);
    // The asset at `path`, or null with the database's line when missing.
    static std::shared_ptr<BombAnimationData> Load(const std::string& path);
    static void RegisterAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

    TOVU_JSON_RECORD(BombAnimationData, (upMoveData), (downMoveData), (stayUpTime), (cannonFireTime),
                     (gapBetweenBombs), (shieldAppearanceTimeOffset), (defenderEnterAnimLength),
                     (moveDownScaleAmount))
};

}  // namespace Tovu::Covel

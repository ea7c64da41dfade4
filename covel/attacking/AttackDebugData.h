#pragma once

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Covel {

// A test switch for the attacking layout: while `active`, it replaces the outcome's kind of attack and block
// with its own. Left unset in play.
class AttackDebugData : public Engine::Object {
public:
    static constexpr const char* kTypeName = "AttackDebugData";

    bool active = false;
    bool superAttack = false;
    bool superDefence = false;
    bool hasShield = false;

    static void RegisterAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared()) {
        registry.Register<AttackDebugData>(kTypeName);
    }

    TOVU_JSON_RECORD(AttackDebugData, (active), (superAttack), (superDefence), (hasShield))
};

}  // namespace Tovu::Covel

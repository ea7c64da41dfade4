#pragma once

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Core {

// Makes the value asset class V known to the AssetDatabase under `typeName`. Its resource file holds the
// authored fields: {"$type": "IntVar", "value": 0, "defaultValue": 0, "prefsKey": "gold"} (and the fields V
// adds). Game models register themselves the same way.
template <class V>
void RegisterVarType(Engine::AssetTypeRegistry& registry, const std::string& typeName) {
    registry.Register(
        typeName, [] { return std::make_shared<V>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            static_cast<V&>(asset).ReadAssetJson(json);
        });
}

// The nine kinds ("BoolVar", "IntVar", "LongVar", "FloatVar", "StringVar", "DateTimeVar", "Vector3Var",
// "CounterVar", "IntRangeVar") and "SessionState".
void RegisterVariableAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Core

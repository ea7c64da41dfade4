#pragma once

#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Core::Events {

// Makes the channel kinds known to the AssetDatabase: {"$type": "GameEvent"} and {"$type": "GameEventArg"}.
// A channel file has no fields: registrations are made at run time.
void RegisterEventAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Core::Events

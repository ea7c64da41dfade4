#pragma once

#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Slot {

// Makes the asset kinds "ReelSymbolTextures" and "ReelsSymbolOrder" known. Calling again changes nothing.
void RegisterReelsAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Slot

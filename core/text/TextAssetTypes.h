#pragma once

#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Core {

// Makes the text style assets loadable from resource files: "TextPreset", "TextPresetList" and "FontAsset".
// Call once at start, before they are loaded; calling again changes nothing.
void RegisterTextAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Core

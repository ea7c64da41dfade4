/*
 * Ties type names to the text resource classes; FontAsset's name is the $type that its resource
 * file carries.
 */
#include "core/text/TextAssetTypes.h"

#include "core/text/FontAsset.h"
#include "core/text/TextPreset.h"
#include "core/text/TextPresetList.h"

namespace Tovu::Core {

void RegisterTextAssetTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register<TextPreset>("TextPreset");
    registry.Register<FontAsset>("FontAsset");
    RegisterListType<TextPresetList>(registry, "TextPresetList");
}

}  // namespace Tovu::Core

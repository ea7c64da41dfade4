/*
 * Turns a preset's resource path into a font name through the shared asset database, replacing any
 * name already held.
 */
#include "core/text/TextPreset.h"

#include <memory>

#include "core/text/FontAsset.h"
#include "engine/data/AssetDatabase.h"

namespace Tovu::Core {

void TextPreset::LoadFont() {
    if (fontResourcePath.empty()) {
        return;
    }
    if (auto asset = Engine::AssetDatabase::Shared().Load<FontAsset>(fontResourcePath)) {
        font = asset->fontName;
    }
}

}  // namespace Tovu::Core

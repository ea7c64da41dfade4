#pragma once

#include <string>

#include "core/lists/IIdentifiable.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Core {

// A reusable label style: font, font material, colour and size, found in a TextPresetList by its id.
//
// Resource file: {"$type": "TextPreset", "id": "NameLocked", "fontResourcePath": "Fonts/Serif",
//                 "material": "Outline", "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "fontSize": 42}
class TextPreset : public Engine::Object, public IIdentifiable {
public:
    // Resource path of a FontAsset, used when `font` is not set.
    std::string fontResourcePath;
    // The font's name as labels hold it; "" is unset.
    std::string font;
    // The font material's name; "" is the font's own.
    std::string material;
    Engine::Color color = Engine::Color::White();
    float fontSize = 50;
    std::string id;

    std::string Id() const override { return id; }

    // When `fontResourcePath` is set and a FontAsset loads from it, `font` becomes that asset's font name.
    // Otherwise nothing changes.
    void LoadFont();

    TOVU_JSON_RECORD(TextPreset, (fontResourcePath), (font), (material), (color), (fontSize), (id))
};

}  // namespace Tovu::Core

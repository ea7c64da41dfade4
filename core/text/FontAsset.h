#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Core {

// A font as a resource: the name under which the renderer and the glyph metrics know it ("DejaVuSans",
// "DejaVuSerif"). Labels hold fonts by that name; this asset lets a style name its font by resource
// path.
//
// Resource file: {"$type": "FontAsset", "fontName": "DejaVuSerif"}
class FontAsset : public Engine::Object {
public:
    std::string fontName;

    TOVU_JSON_RECORD(FontAsset, (fontName))
};

}  // namespace Tovu::Core

#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/UiDrawItem.h"

namespace Tovu::Engine {

// What the UI draws this frame, for a renderer that knows nothing of the components: the canvases bottom to
// top (sorting layer, sorting order, hierarchy), and within each canvas its graphics in hierarchy order, each
// as one or more items. Alphas of canvas groups are multiplied in, clips of RectMask2D attached, items that
// are invisible or clipped away left out.
class UiDrawList {
public:
    struct Options {
        // Target pixels per canvas unit; zero means the device screen (RectTransformUtility::PixelsPerUnit).
        Vec2 pixelsPerUnit;
        // Keep items that are fully transparent or clipped away (for inspection).
        bool keepInvisible = false;
        // Texts as one Glyph item per character instead of TextRun items.
        bool textAsGlyphs = false;
    };

    static std::vector<UiDrawItem> Build();
    static std::vector<UiDrawItem> Build(const Options& options);
};

}  // namespace Tovu::Engine

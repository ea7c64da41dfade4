#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/UiDrawItem.h"

namespace Tovu::Engine {

// What a graphic needs to emit its draw items: the scale from canvas units to target pixels, the alpha
// inherited from canvas groups, the clip in force and the list to append to. Add drops items that are
// invisible or clipped away and stamps the clip and sorting on the rest.
class UiDrawContext {
public:
    UiDrawContext(std::vector<UiDrawItem>& out, Vec2 pixelsPerUnit, bool keepInvisible, bool textAsGlyphs)
        : out_(&out),
          pixelsPerUnit_(pixelsPerUnit),
          keepInvisible_(keepInvisible),
          textAsGlyphs_(textAsGlyphs) {}

    Vec2 pixelsPerUnit() const { return pixelsPerUnit_; }
    float groupAlpha() const { return groupAlpha_; }
    // Texts emit one Glyph item per character instead of TextRun items.
    bool textAsGlyphs() const { return textAsGlyphs_; }

    Vec2 ToPixels(Vec2 canvasPoint) const { return canvasPoint.Scale(pixelsPerUnit_); }
    Rect ToPixels(const Rect& canvasRect) const;

    void Add(UiDrawItem item) const;

    // Set by the draw list for each graphic.
    void Begin(const Graphic* source, float groupAlpha, bool clipped, const Rect& canvasClip, int layerValue,
               int order);

private:
    std::vector<UiDrawItem>* out_;
    Vec2 pixelsPerUnit_;
    bool keepInvisible_;
    bool textAsGlyphs_;
    const Graphic* source_ = nullptr;
    float groupAlpha_ = 1;
    bool clipped_ = false;
    Rect clip_;  // pixels
    int layerValue_ = 0;
    int order_ = 0;
};

}  // namespace Tovu::Engine

#pragma once

#include <functional>

#include "engine/base/Math.h"
#include "engine/ui/CanvasGroup.h"

namespace Tovu::Engine {

class Canvas;
class Graphic;

// What applies to one graphic met while walking a canvas.
struct GraphicVisit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;               // the graphic's nearest enabled canvas
    const Canvas* sortingCanvas = nullptr;  // the canvas being walked (it sorts on its own)
    CanvasGroup::State group;               // combined canvas groups
    bool clipped = false;
    Rect clip;  // canvas space, when clipped
};

// Walks the graphics a canvas draws, in draw order: depth first in sibling order, an object's graphics
// before its children, skipping inactive objects, disabled graphics and the branches of nested canvases
// that override the sorting (they are walked on their own). The visitor must not change the hierarchy.
class CanvasTraversal {
public:
    static void Visit(Canvas& sortingCanvas, const std::function<void(const GraphicVisit&)>& visitor);
};

}  // namespace Tovu::Engine

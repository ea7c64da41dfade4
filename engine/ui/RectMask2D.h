#pragma once

#include "engine/base/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine {

// Clips the graphics below its object (not those on the object itself) to its rectangle, for drawing and for
// the pointer. Masks nest (the clip is the intersection). Clipping stops at a canvas that overrides the
// sorting: what is below such a canvas draws on its own and is not clipped by masks above it.
class RectMask2D : public UIBehaviour {
public:
    // The clip rectangle in canvas space.
    Rect canvasRect() const;
};

}  // namespace Tovu::Engine

#pragma once

#include "engine/scene/RectTransform.h"

namespace Tovu::Engine {

// Runs layout on a tree of RectTransforms: sizes are gathered bottom-up and rectangles set top-down, widths
// first, then heights (a label's height depends on its width). The tree below a layout root is walked as
// far as there are layout components: a rectangle without any ends the walk there.
class LayoutRebuilder {
public:
    // Lays out the tree at `layoutRoot` now. Null is ignored.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // The rectangle where layout that concerns `rect` starts: the topmost of the chain of ancestors that
    // have an enabled layout group.
    static RectTransform* FindLayoutRoot(RectTransform& rect);
};

}  // namespace Tovu::Engine

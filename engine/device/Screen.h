#pragma once

#include "engine/base/Math.h"

namespace Tovu::Engine {

// The device screen in pixels and its safe area (the part not covered by notches and rounded corners), set
// by the window or a test and read by layout code. Defaults: 540 x 960, safe area the whole screen.
class Screen {
public:
    static int width();
    static int height();
    // The safe area in pixels, origin at the lower-left corner.
    static Rect safeArea();

    // Sets the size; a safe area that was never set explicitly follows the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void Reset();
};

}  // namespace Tovu::Engine

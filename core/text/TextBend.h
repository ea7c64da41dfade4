#pragma once

#include "engine/tween/AnimationCurve.h"

namespace Tovu::Engine {
class Text;
}

namespace Tovu::Core::UI {

// Bends a label's characters along a curve: each visible character is lifted by curve(x) x scale, where x
// runs from 0 at the left edge of the text's bounds to 1 at its right edge, and turned to follow the
// curve's slope there. The label is laid out afresh first, so bends never pile up.
class TextBend {
public:
    TextBend() = delete;

    // False (the label untouched beyond its fresh layout) when it has no characters or its visible
    // characters have no width.
    static bool Apply(Engine::Text& text, const Engine::AnimationCurve& curve, float scale);
};

}  // namespace Tovu::Core::UI

#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {
class Text;
}

namespace Tovu::Core::UI {

// Keeps the label on the same object centred on a point: its anchored x is set so that the middle of the
// text's bounds lies on `offset` (with a label that starts at its pivot, such as a left-aligned one pivoted
// on its left edge). It recomputes when enabled and whenever the label's character count changes.
class CenterText : public Engine::Behaviour {
public:
    // The x, in the parent's space, on which the text is centred.
    int offset = 0;
    // The label; taken from this object when the component wakes.
    Engine::Ref<Engine::Text> uiText;
    // The character count seen at the last check.
    int characterCount = 0;

    // Anchored position = (offset - the width of the text's bounds / 2, unchanged y).
    void UpdateWidthAndPosition();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Tovu::Core::UI

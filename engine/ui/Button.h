#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace Tovu::Engine {

// A control that raises onClick when it is clicked (pressed and released on it without a drag) while it is
// interactable. Each listener runs on its own guard: one that throws is reported and the others still run.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick{RaisePolicy::Guarded, "Button.onClick"};

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code: raises onClick when the button is active and interactable.
    void Press();
};

}  // namespace Tovu::Engine

#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Core::UI {

// The parent of the popups of the default place, and the background tint that dims what lies below the top
// popup. Its children draw in sibling order (later ones on top); the tint (`mask`, a child of this object)
// moves between them: the popup service raises it one step before it makes a tinted popup (which becomes the
// last child) and lowers it one step for every popup it removes, so the tint stays just below the top popup.
class PopupHolder : public Engine::Behaviour {
public:
    // The background tint, a child of this object.
    Engine::Ref<Engine::GameObject> mask;
    // -1: hidden; 0 or more: the tint's sibling index.
    int tintPosition = -1;

    // Activates the tint, then IncreaseTintPosition.
    void Show();
    // -1 gives 0, otherwise one up; the tint goes to that sibling index.
    void IncreaseTintPosition();
    // One down, not below 0; the tint goes to that sibling index. Never hides it.
    void DecreaseTintPosition();
    // Deactivates the tint; tintPosition -1. The sibling index is left as it is.
    void Hide();

    bool IsTintVisible() const;

private:
    void PlaceMask();
};

}  // namespace Tovu::Core::UI

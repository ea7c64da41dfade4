#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::Engine {

// Base of the UI toolkit's components and of game components that receive pointer events.
class UIBehaviour : public Behaviour {
public:
    // Enabled and on an object active in the hierarchy.
    virtual bool IsActive() const { return isActiveAndEnabled(); }
    // The object's RectTransform; null when it has a plain Transform.
    RectTransform* rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }
};

}  // namespace Tovu::Engine

#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace Tovu::UI {

// Switches between the looks of an object (the looks of a burst particle): one look active at a time.
class ViewToggle : public Engine::Behaviour {
public:
    static constexpr const char* kOutOfBounds = "AnimatedViewToggle index out of bounds";

    std::vector<Engine::Ref<Engine::Transform>> toggleArray;

    // Only the look at `index` is active; nothing without looks; an index outside them is logged and changes
    // nothing.
    void ToggleTransformAtIndex(int index);
};

}  // namespace Tovu::UI

#pragma once

#include "engine/base/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Tovu::Core {

class ScrollRectExtensions {
public:
    ScrollRectExtensions() = delete;

    // After a layout pass: -(the viewport's local position + the child's local position), as a 2D vector.
    static Engine::Vec2 GetSnapToPositionToBringChildIntoView(Engine::ScrollRect* instance,
                                                              Engine::RectTransform* child);
};

}  // namespace Tovu::Core

/*
 * Adds a viewport's and a child's local positions and negates the sum, dropping z; a null argument
 * throws before anything is read.
 */
#include "core/widgets/ScrollRectExtensions.h"

#include "engine/base/Exception.h"
#include "engine/ui/Canvas.h"

namespace Tovu::Core {

Engine::Vec2 ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(Engine::ScrollRect* instance,
                                                                         Engine::RectTransform* child) {
    if (instance == nullptr || child == nullptr) {
        throw Engine::NullReferenceError("a scroll view and a child are needed");
    }
    // Layout changes still pending would otherwise leave the positions read below out of date.
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Vec3 viewport = instance->viewport()->localPosition();
    const Engine::Vec3 at = child->localPosition();
    return Engine::Vec2(-(viewport.x + at.x), -(viewport.y + at.y));
}

}  // namespace Tovu::Core

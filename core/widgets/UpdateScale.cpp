/*
 * Drives an object's x and y scale from a shared value asset, throwing before it touches the
 * transform when none is set.
 */
#include "core/widgets/UpdateScale.h"

#include "engine/base/Exception.h"

namespace Tovu::Core::UI {

void UpdateScale::Update() {
    if (!targetScale) {
        throw Engine::NullReferenceError("UpdateScale on '" + gameObject()->name() + "' has no target scale");
    }
    const float target = targetScale->value;
    const Engine::Vec3 scale = transform()->localScale();
    // Exact comparison of x alone: at target 0.5, a scale of (0.5, 4, 7) keeps its y of 4.
    if (scale.x != target) {
        transform()->set_localScale(Engine::Vec3(target, target, scale.z));
    }
}

}  // namespace Tovu::Core::UI

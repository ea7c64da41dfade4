/*
 * Reduces the values of an object's layout elements to one size. Property scans the components and
 * takes the value with the highest priority, and the larger one on a tie. It reads what the
 * elements report at that moment, so a layout group's sizes are current only after its own
 * calculation has run.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ILayoutElement.h"

namespace Tovu::Engine {

namespace {
bool Counts(const Component* c) {
    if (!c->IsAlive()) {
        return false;
    }
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

template <class Get>
float Property(const RectTransform& rect, float defaultValue, Get get) {
    const GameObject* o = rect.gameObject();
    float value = defaultValue;
    // Low enough that the first element with a value replaces the default, even when its priority
    // is negative.
    int priority = -2147483647;
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
        Component* c = o->GetComponentAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !Counts(c)) {
            continue;
        }
        float v = get(*e);
        // Skipped before its priority is looked at, so an unset value never hides a set one. A
        // preferred width of 80 at priority 1 beats 120 at priority 0, but with -1 at priority 1
        // the 120 stands.
        if (v < 0) {
            continue;
        }
        int p = e->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, 0, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Property(rect, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = axis == 0
                          ? Property(rect, 0, [](const ILayoutElement& e) { return e.preferredWidth(); })
                          : Property(rect, 0, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // The two sizes may come from different components: a minimum of 100 from one and a preferred
    // 60 from another give 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rect, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    const GameObject* o = rect.gameObject();
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
        Component* c = o->GetComponentAt(i);
        auto* ig = dynamic_cast<ILayoutIgnorer*>(c);
        if (ig && Counts(c) && ig->ignoreLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace Tovu::Engine

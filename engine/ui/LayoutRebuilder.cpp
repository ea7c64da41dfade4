/*
 * Lays out a tree in two walks per axis. Calculate visits the children before the object's own
 * elements, so a group adds up sizes its children have already worked out. Control runs the
 * object's own controllers before it descends, so each child works inside a rectangle its parent
 * has already set. Both act only on live, enabled components, and each callback runs through
 * InvokeGuarded.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"

namespace Tovu::Engine {

namespace {
// A component that is not a Behaviour has no enabled state of its own, so its object's place in
// the active hierarchy decides.
bool Counts(const Component* c) {
    if (!c->IsAlive() || c->IsBeingDestroyed()) {
        return false;
    }
    auto* b = dynamic_cast<const Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : c->gameObject()->activeInHierarchy();
}

template <class T>
std::vector<T*> Enabled(const GameObject& o) {
    std::vector<T*> out;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (auto* t = dynamic_cast<T*>(c); t && Counts(c)) {
            out.push_back(t);
        }
    }
    return out;
}

bool HasLayoutGroup(const GameObject& o) {
    return !Enabled<ILayoutGroup>(o).empty();
}

void Calculate(RectTransform& rect, int axis) {
    GameObject& o = *rect.gameObject();
    if (!o.activeInHierarchy()) {
        return;
    }
    std::vector<ILayoutElement*> elements = Enabled<ILayoutElement>(o);
    // A group keeps the walk going even if it reports no sizes itself, because it still needs
    // those of its children.
    if (elements.empty() && !HasLayoutGroup(o)) {
        return;
    }
    for (int i = 0; i < rect.childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) {
            Calculate(*child, axis);
        }
    }
    for (ILayoutElement* e : elements) {
        if (axis == 0) {
            InvokeGuarded(*e, "CalculateLayoutInputHorizontal", [e] { e->CalculateLayoutInputHorizontal(); });
        } else {
            InvokeGuarded(*e, "CalculateLayoutInputVertical", [e] { e->CalculateLayoutInputVertical(); });
        }
    }
}

void Control(RectTransform& rect, int axis) {
    GameObject& o = *rect.gameObject();
    if (!o.activeInHierarchy()) {
        return;
    }
    std::vector<ILayoutController*> controllers = Enabled<ILayoutController>(o);
    // An object with only a layout element is measured by Calculate but ends this walk, so groups
    // below it are not run from here.
    if (controllers.empty()) {
        return;
    }
    auto run = [axis](ILayoutController* c) {
        if (axis == 0) {
            InvokeGuarded(*c, "SetLayoutHorizontal", [c] { c->SetLayoutHorizontal(); });
        } else {
            InvokeGuarded(*c, "SetLayoutVertical", [c] { c->SetLayoutVertical(); });
        }
    };
    // Self-sizing first: the groups then lay their children out in the final rectangle.
    for (ILayoutController* c : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(c)) {
            run(c);
        }
    }
    for (ILayoutController* c : controllers) {
        if (!dynamic_cast<ILayoutSelfController*>(c)) {
            run(c);
        }
    }
    for (int i = 0; i < rect.childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) {
            Control(*child, axis);
        }
    }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->IsAlive()) {
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(*root, axis);
        Control(*root, axis);
    }
}

// Starting from a cell in a row in a column, with a plain panel above, the result is the column.
// When the parent has no enabled group, or is no RectTransform, the result is `rect` itself.
RectTransform* LayoutRebuilder::FindLayoutRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    while (auto* parent = dynamic_cast<RectTransform*>(root->parent())) {
        if (!HasLayoutGroup(*parent->gameObject())) {
            break;
        }
        root = parent;
    }
    return root;
}

}  // namespace Tovu::Engine

/*
 * Changes and searches scene objects by walking their transforms: activation, lookup by name or
 * tag, removal, layers, sizes and positions. Pointers that must be present go through
 * Detail::Require before use, while SetActiveSafe, FindChildrenWithName and the SetActive overload
 * for a list pointer accept a missing one and do nothing.
 */
#include "core/extensions/GeneralExtensionsScene.h"

#include "engine/scene/Destroy.h"

namespace Tovu::Extensions::GeneralExtensions {

using Engine::GameObject;
using Engine::Transform;

namespace Detail {
void ThrowNull(const char* what) {
    throw Engine::NullReferenceError(std::string("Object reference not set to an instance of an object (") +
                                     what + ")");
}
}  // namespace Detail

void SetActive(Engine::Component* component, bool value) {
    Detail::Require(Detail::Require(component, "component")->gameObject(), "gameObject")->SetActive(value);
}

void SetActive(const std::vector<GameObject*>* objects, bool value) {
    if (objects != nullptr) {
        SetActive(*objects, value);
    }
}

void SetActive(const std::vector<GameObject*>& objects, bool value) {
    // Entries are checked one at a time, so those ahead of a null entry have already been switched
    // when it is reached.
    for (GameObject* object : objects) {
        Detail::Require(object, "object")->SetActive(value);
    }
}

void SetActive(const std::vector<Engine::Ref<GameObject>>& objects, bool value) {
    for (const auto& object : objects) {
        object->SetActive(value);
    }
}

void SetActiveSafe(const Engine::Ref<GameObject>& object, bool value) {
    if (GameObject* live = object.Get()) {
        live->SetActive(value);
    }
}

// Takes direct children only, in index order. The result is a snapshot, which RemoveAllChildren
// relies on while it changes the hierarchy.
std::vector<Transform*> GetChildrenArray(Transform* transform) {
    Detail::Require(transform, "transform");
    std::vector<Transform*> children;
    children.reserve(static_cast<std::size_t>(transform->childCount()));
    for (int i = 0; i < transform->childCount(); ++i) {
        children.push_back(transform->GetChild(i));
    }
    return children;
}

namespace {

// Matches among the direct children are added before the search descends, hence the two loops.
// With children A and X, where A holds another X, the outer X comes first. The starting transform
// itself is not tested.
void CollectNamed(Transform* transform, std::string_view name, std::vector<Transform*>& out) {
    const int count = transform->childCount();
    for (int i = 0; i < count; ++i) {
        Transform* child = transform->GetChild(i);
        if (child->gameObject()->name() == name) {
            out.push_back(child);
        }
    }
    for (int i = 0; i < count; ++i) {
        CollectNamed(transform->GetChild(i), name, out);
    }
}

}  // namespace

std::vector<Transform*> FindChildrenWithName(Transform* transform, std::string_view name) {
    std::vector<Transform*> out;
    if (transform != nullptr) {
        CollectNamed(transform, name, out);
    }
    return out;
}

// Searches depth first, testing the transform before its children, and stops at the first match: a
// deep match under the first child wins over the second child itself.
Transform* FindByTag(Transform* transform, std::string_view tag) {
    Detail::Require(transform, "transform");
    if (transform->gameObject()->tag() == tag) {
        return transform;
    }
    for (int i = 0; i < transform->childCount(); ++i) {
        if (Transform* found = FindByTag(transform->GetChild(i), tag)) {
            return found;
        }
    }
    return nullptr;
}

void RemoveAllChildren(Transform* transform, bool /*allowDestroyingAssets*/) {
    // The list is copied first because detaching changes the children that an index loop would be
    // reading. Detaching all of them before destroying means the parent has let go of them
    // whenever Engine::Destroy takes effect.
    const std::vector<Transform*> children = GetChildrenArray(transform);
    for (Transform* child : children) {
        child->SetParent(nullptr);
    }
    for (Transform* child : children) {
        Engine::Destroy(child->gameObject());
    }
}

void SetLayerRecursively(Transform* transform, int layer) {
    Detail::Require(transform, "transform")->gameObject()->set_layer(layer);
    for (int i = 0; i < transform->childCount(); ++i) {
        SetLayerRecursively(transform->GetChild(i), layer);
    }
}

void SetHeight(Engine::RectTransform* rect, float h) {
    Detail::Require(rect, "rect")->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, h);
}

void SetWidth(Engine::RectTransform* rect, float w) {
    Detail::Require(rect, "rect")->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, w);
}

// Reads the whole position, replaces one component and writes it back, so the other two keep their
// values. Returning the transform allows nesting, as in SetY(SetX(t, 2), 5).
Transform* SetX(Transform* transform, float x) {
    Engine::Vec3 p = Detail::Require(transform, "transform")->position();
    p.x = x;
    transform->set_position(p);
    return transform;
}

Transform* SetY(Transform* transform, float y) {
    Engine::Vec3 p = Detail::Require(transform, "transform")->position();
    p.y = y;
    transform->set_position(p);
    return transform;
}

Transform* SetZ(Transform* transform, float z) {
    Engine::Vec3 p = Detail::Require(transform, "transform")->position();
    p.z = z;
    transform->set_position(p);
    return transform;
}

}  // namespace Tovu::Extensions::GeneralExtensions

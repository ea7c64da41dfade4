#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

// Helpers on scene objects. A null object or transform where one is needed throws NullReferenceError.
namespace Tovu::Extensions::GeneralExtensions {

namespace Detail {
[[noreturn]] void ThrowNull(const char* what);

template <class T>
T* Require(T* p, const char* what) {
    if (p == nullptr) {
        ThrowNull(what);
    }
    return p;
}
}  // namespace Detail

// Activates or deactivates the component's object.
void SetActive(Engine::Component* component, bool value);
// Each object of the list; nothing for a null or empty list.
void SetActive(const std::vector<Engine::GameObject*>* objects, bool value);
void SetActive(const std::vector<Engine::GameObject*>& objects, bool value);
void SetActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool value);
// Only when the object is set and not destroyed.
void SetActiveSafe(const Engine::Ref<Engine::GameObject>& object, bool value);

// Removes every element whose component is gone or whose object is gone (one waiting for the end of the
// frame to be destroyed still counts as there). (A list of raw pointers cannot tell
// a destroyed component from a live one; hold components across frames as Ref.)
template <class T>
void RemoveNullElements(std::vector<Engine::Ref<T>>& list) {
    std::erase_if(list, [](const Engine::Ref<T>& element) {
        const T* component = element.Get();
        if (component == nullptr) {
            return true;
        }
        const Engine::GameObject* object = component->gameObject();
        return object == nullptr || !object->IsAlive();
    });
}

// The object's T, added when it has none.
template <class T>
T* GetOrAddComponent(Engine::GameObject* object) {
    Detail::Require(object, "object");
    if (T* existing = object->GetComponent<T>()) {
        return existing;
    }
    return object->AddComponent<T>();
}
template <class T>
T* GetOrAddComponent(Engine::Component* component) {
    return GetOrAddComponent<T>(Detail::Require(component, "component")->gameObject());
}

// The first T on an ancestor, walking from the parent up to the root (the object's own components are not
// searched); null when there is none.
template <class T>
T* GetComponentInAncestors(Engine::GameObject* object) {
    Detail::Require(object, "object");
    for (Engine::Transform* t = object->transform()->parent(); t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject()->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}
template <class T>
T* GetComponentInAncestors(Engine::Component* component) {
    return GetComponentInAncestors<T>(Detail::Require(component, "component")->gameObject());
}

// The direct children in order.
std::vector<Engine::Transform*> GetChildrenArray(Engine::Transform* transform);

// Every descendant named `name` (exact): the matching direct children in order, then, child by child, the
// matches below that child. A null transform gives an empty list.
std::vector<Engine::Transform*> FindChildrenWithName(Engine::Transform* transform, std::string_view name);

// The first of the object and its descendants (inactive ones included, depth first) with the tag; null when
// none has it.
Engine::Transform* FindByTag(Engine::Transform* transform, std::string_view tag);

// Detaches every direct child (each becomes a root of its scene), then destroys it at the end of the frame.
// `allowDestroyingAssets` matters only to authoring tools.
void RemoveAllChildren(Engine::Transform* transform, bool allowDestroyingAssets = false);

// The layer of the object, then of each descendant, depth first.
void SetLayerRecursively(Engine::Transform* transform, int layer);

// The rectangle's height (or width) with the current anchors; the other side is kept.
void SetHeight(Engine::RectTransform* rect, float h);
void SetWidth(Engine::RectTransform* rect, float w);

// One component of the world position, keeping the other two; returns the transform.
Engine::Transform* SetX(Engine::Transform* transform, float x);
Engine::Transform* SetY(Engine::Transform* transform, float y);
Engine::Transform* SetZ(Engine::Transform* transform, float z);

}  // namespace Tovu::Extensions::GeneralExtensions

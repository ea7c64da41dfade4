#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace Tovu::Engine {

class Scene;
class SceneManager;

// An object of a scene: a name, a tag, a layer, an active flag, a transform and a list of components it
// owns. Objects are made with Create and live until destroyed (Destroy, DestroyImmediate) or until their
// scene is unloaded; hold a Ref<GameObject> to keep one across frames.
class GameObject : public Object {
public:
    enum class TransformKind { Plain, Rect };

    // A new active object. Without a parent it becomes a root of the scene being built, or else of the
    // active scene (InvalidOperationException when there is none).
    static GameObject* Create(std::string name, Transform* parent = nullptr,
                              TransformKind kind = TransformKind::Plain);
    static GameObject* Create(std::string name, Scene& scene, TransformKind kind = TransformKind::Plain);
    // Shorthand for an object with a RectTransform.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr) {
        return Create(std::move(name), parent, TransformKind::Rect);
    }

    // Searches every loaded scene (and the objects kept across loads), depth first in sibling order.
    // `name` may be a path "Root/Child/Leaf" from a root. Inactive objects only when asked.
    static GameObject* Find(const std::string& nameOrPath, bool includeInactive = false);
    static GameObject* FindWithTag(const std::string& tag, bool includeInactive = false);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag,
                                                           bool includeInactive = false);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    // The RectTransform, or null when the object has a plain Transform.
    RectTransform* rectTransform() const;
    Scene* scene() const { return scene_; }
    SceneManager& manager() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    // Set once Destroy was called on it (or an ancestor) and it is waiting for the end of the frame, or once
    // destruction has begun.
    bool IsBeingDestroyed() const { return destroying_ || pendingDestroy_; }

    // Attaches a new T built from `args`. Behaviours of an active object wake and enable at once (or when a
    // scene or template build ends, see SceneManager::BuildScope). Adding a RectTransform to an object with a
    // plain Transform replaces it; adding a transform it already has returns the existing one.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; objects inactive in the hierarchy only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    std::size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(std::size_t index) const { return components_.at(index).get(); }

private:
    friend class SceneManager;
    friend class Transform;
    friend class Scene;

    GameObject(std::string name, TransformKind kind);
    static GameObject* Place(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene);

    Component* Attach(std::unique_ptr<Component> component);
    Transform* ReplaceTransform(std::unique_ptr<Transform> replacement);
    void SetSceneRecursive(Scene* scene);
    void Kill() { MarkDead(); }

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        static_assert(std::is_same_v<T, Transform> || std::is_same_v<T, RectTransform>,
                      "an object has one transform: Transform or RectTransform");
        if (auto* existing = dynamic_cast<T*>(transform_)) {
            return existing;
        }
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>(std::forward<Args>(args)...)));
    } else {
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeSelf_) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : transform_->children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) {
        return out;
    }
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o;
         o = o->transform_->parent_ ? o->transform_->parent_->gameObject() : nullptr) {
        if (!includeInactive && !o->activeInHierarchy()) {
            continue;
        }
        if (auto* t = o->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

// Component shorthands (declared in Component.h).
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace Tovu::Engine

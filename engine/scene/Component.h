#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace Tovu::Engine {

class GameObject;
class Transform;

// Something attached to a GameObject. The object owns its components; a component lives until it or its
// object is destroyed. Components get no lifecycle callbacks; Behaviour adds them.
class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to; set before any callback runs.
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // Shorthands for the same calls on the owning object (defined in GameObject.h; include it to use them).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Set by Destroy/DestroyImmediate: the component is on its way out and gets no more callbacks.
    bool IsBeingDestroyed() const { return destroying_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class SceneManager;
    void Kill() { MarkDead(); }

    GameObject* gameObject_ = nullptr;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
};

}  // namespace Tovu::Engine

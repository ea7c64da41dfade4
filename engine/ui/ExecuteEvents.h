#pragma once

#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackGuard.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

// Delivers a UI event to the components that implement its handler interface H. A component takes events
// while it is alive and (for a behaviour) enabled and active; a plain component while its object is active.
// Each call is guarded: a failure is reported as "<Class>.<callback>" and delivery goes on.
class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject* object) {
        if (!object || !object->IsAlive()) {
            return false;
        }
        for (std::size_t i = 0; i < object->componentCount(); ++i) {
            Component* c = object->GetComponentAt(i);
            if (dynamic_cast<H*>(c) && Takes(*c)) {
                return true;
            }
        }
        return false;
    }

    // The object itself or its nearest ancestor that can handle H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* object) {
        for (GameObject* o = object; o;) {
            if (CanHandle<H>(o)) {
                return o;
            }
            Transform* parent = o->transform()->parent();
            o = parent ? parent->gameObject() : nullptr;
        }
        return nullptr;
    }

    // Calls `f(handler)` on every handler H of `target`; true when there was at least one.
    template <class H, class F>
    static bool Execute(GameObject* target, const char* callback, F&& f) {
        if (!target || !target->IsAlive()) {
            return false;
        }
        std::vector<std::pair<H*, Ref<Component>>> handlers;
        for (std::size_t i = 0; i < target->componentCount(); ++i) {
            Component* c = target->GetComponentAt(i);
            if (auto* h = dynamic_cast<H*>(c); h && Takes(*c)) {
                handlers.emplace_back(h, Ref<Component>(c));
            }
        }
        for (auto& [h, component] : handlers) {
            // An earlier handler may have destroyed or disabled this one.
            if (!component.IsAlive() || !Takes(*component.Get())) {
                continue;
            }
            InvokeGuarded(*component.Get(), callback, [&] { f(*h); });
        }
        return !handlers.empty();
    }

    // Execute on the nearest object from `root` upwards that has a handler; returns that object or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, const char* callback, F&& f) {
        GameObject* target = GetEventHandler<H>(root);
        if (target) {
            Execute<H>(target, callback, std::forward<F>(f));
        }
        return target;
    }

private:
    static bool Takes(const Component& c) {
        if (!c.IsAlive() || c.IsBeingDestroyed() || !c.gameObject()) {
            return false;
        }
        if (auto* b = dynamic_cast<const Behaviour*>(&c)) {
            return b->isActiveAndEnabled();
        }
        return c.gameObject()->activeInHierarchy();
    }
};

}  // namespace Tovu::Engine

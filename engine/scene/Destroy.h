#pragma once

#include "engine/scene/SceneManager.h"

namespace Tovu::Engine {

// Destroys the object (with its children) or the component at the end of the frame, or at the first end of
// frame `delaySeconds` of game time from now. It stays alive and usable until then. Null is ignored.
inline void Destroy(GameObject* object, float delaySeconds = 0) {
    if (object && object->IsAlive()) {
        object->manager().Destroy(object, delaySeconds);
    }
}
inline void Destroy(Component* component, float delaySeconds = 0) {
    if (component && component->IsAlive()) {
        component->gameObject()->manager().Destroy(component, delaySeconds);
    }
}

// Destroys now (OnDisable, OnDestroy, removal); Refs to it turn null at once.
inline void DestroyImmediate(GameObject* object) {
    if (object && object->IsAlive()) {
        object->manager().DestroyImmediate(object);
    }
}
inline void DestroyImmediate(Component* component) {
    if (component && component->IsAlive()) {
        component->gameObject()->manager().DestroyImmediate(component);
    }
}

// Keeps the object's hierarchy across single scene loads (see SceneManager::DontDestroyOnLoad).
inline void DontDestroyOnLoad(GameObject* object) {
    if (object && object->IsAlive()) {
        object->manager().DontDestroyOnLoad(object);
    }
}
inline void DontDestroyOnLoad(Component* component) {
    if (component && component->IsAlive()) {
        DontDestroyOnLoad(component->gameObject());
    }
}

}  // namespace Tovu::Engine

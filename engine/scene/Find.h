#pragma once

#include <vector>

#include "engine/scene/SceneManager.h"

namespace Tovu::Engine {

// The first component of type T in any loaded scene (or among the objects kept across loads), on an object
// active in the hierarchy unless includeInactive; null when there is none.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return SceneManager::Instance().FindObjectOfType<T>(includeInactive);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return SceneManager::Instance().FindObjectsOfType<T>(includeInactive);
}

}  // namespace Tovu::Engine

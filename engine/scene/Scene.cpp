/*
 * Sets up a scene, hands out its roots as non-owning pointers, and destroys them with it. The
 * destructor is defined here because deleting the roots needs the complete GameObject type.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

Scene::Scene(SceneManager& manager, std::string name, int buildIndex, bool persistent)
    : Object(std::move(name)), manager_(&manager), buildIndex_(buildIndex), persistent_(persistent) {}

Scene::~Scene() {
    roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        out.push_back(r.get());
    }
    return out;
}

}  // namespace Tovu::Engine

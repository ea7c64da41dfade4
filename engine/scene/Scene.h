#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace Tovu::Engine {

class GameObject;
class SceneManager;

// A loaded scene: the owner of its root objects, in sibling order. Made by the SceneManager (a load, or
// CreateScene); its name() is the name it was registered or created with.
class Scene : public Object {
public:
    ~Scene() override;

    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // The scene that holds the objects kept across scene loads.
    bool IsPersistent() const { return persistent_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    SceneManager& manager() const { return *manager_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    Scene(SceneManager& manager, std::string name, int buildIndex, bool persistent);
    void Kill() { MarkDead(); }

    SceneManager* manager_;
    int buildIndex_;
    bool persistent_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Tovu::Engine

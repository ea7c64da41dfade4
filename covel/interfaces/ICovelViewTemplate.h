#pragma once

namespace Tovu::Engine {
class GameObject;
class Transform;
}  // namespace Tovu::Engine

namespace Tovu::Covel {

// The template of a covel's view, shipped in the covel's buildings pack under the name "CovelView": whoever
// shows a covel (the build screen, the attack and loot screens, the stories) makes a view of it under a
// parent of its own. The view's root carries the CovelView component; what the template describes (the
// background, the building slots and their anchors) is the template's business.
class ICovelViewTemplate {
public:
    virtual ~ICovelViewTemplate() = default;
    // A new view under `parent`; its root object. A template that cannot make one throws.
    virtual Engine::GameObject* Instantiate(Engine::Transform* parent) const = 0;
};

}  // namespace Tovu::Covel

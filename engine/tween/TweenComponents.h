#pragma once

#include <string>
#include <vector>

namespace Tovu::Engine {

class GameObject;
class TweenAnimation;

// By-id operations on the authored tweens (TweenAnimation components) of the loaded scenes, inactive
// objects included. Unlike the manager's by-id calls they also reach a component whose tween was killed
// (it is remade). Components that never woke have no tween and are left alone. Each returns how many
// components it acted on; with no engine running, none.
class TweenComponents {
public:
    static std::vector<TweenAnimation*> Find(const std::string& id);
    // From the start (delay included unless told otherwise), playing.
    static int Restart(const std::string& id, bool includeDelay = true);
    static int Play(const std::string& id);
    // Those whose animated object is `target`.
    static int Play(const GameObject* target, const std::string& id);
    static int Rewind(const std::string& id, bool includeDelay = true);
    static int Pause(const std::string& id);
    static int Complete(const std::string& id);
};

}  // namespace Tovu::Engine

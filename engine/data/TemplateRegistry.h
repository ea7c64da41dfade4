#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace Tovu::Engine {

class GameObject;
class Transform;

// Object templates by resource path ("Popups/RewardPopup"): builder functions that make a new object tree
// under a parent (null for a scene root) and return its root. The scene layer owns what a builder makes; this
// registry only finds the builder. Main thread only.
class TemplateRegistry {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    static TemplateRegistry& Shared();

    // Adds the builder for `path`, replacing an earlier one.
    void Register(const std::string& path, Builder builder);
    bool Has(const std::string& path) const { return builders_.count(path) > 0; }
    // The new object's root; null with an error line when no template has the path. A builder's failure
    // propagates to the caller.
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr) const;
    void Unregister(const std::string& path) { builders_.erase(path); }
    void Clear() { builders_.clear(); }

private:
    std::unordered_map<std::string, Builder> builders_;
};

}  // namespace Tovu::Engine

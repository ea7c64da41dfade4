#pragma once

#include <memory>
#include <string>

namespace Tovu::Engine {

// Shared between an object and every Ref to it; cleared when the object dies.
struct LifeToken {
    bool alive = true;
};

// Root of engine objects (scene objects, components, data assets). Gives a name, an instance id and a life
// token that Ref<T> uses to tell a destroyed target from a live one.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    // Lets owners end liveness before the destructor runs (e.g. while a scene tears objects down in order).
    void MarkDead() { life_->alive = false; }

private:
    std::string name_;
    int instanceId_;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace Tovu::Engine

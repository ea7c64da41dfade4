/*
 * Gives each new object the next instance id and a fresh life token, which the destructor marks
 * dead.
 */
#include "engine/base/Object.h"

namespace Tovu::Engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(g_nextInstanceId++), life_(std::make_shared<LifeToken>()) {}

Object::~Object() {
    // Refs share the token, so it can outlive the object and still answer false.
    life_->alive = false;
}

}  // namespace Tovu::Engine

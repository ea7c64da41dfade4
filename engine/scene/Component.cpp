/*
 * Answers transform and tag questions by asking the owning object, so these calls are valid only
 * once the component is attached.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::tag() const {
    return gameObject_->tag();
}

bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

}  // namespace Tovu::Engine

/*
 * Names a listener by its run-time class, because typeid looks through the polymorphic reference.
 */
#include "core/events/IGameEventArgListener.h"

#include "core/types/TypeUtils.h"

namespace Tovu::Core::Events {

std::string IGameEventArgListener::ListenerText() const {
    return TypeUtils::FullName(typeid(*this));
}

}  // namespace Tovu::Core::Events

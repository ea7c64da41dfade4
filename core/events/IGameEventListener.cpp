/*
 * Supplies the default warning name, taken from the listener's most derived class.
 */
#include "core/events/IGameEventListener.h"

#include "core/types/TypeUtils.h"

namespace Tovu::Core::Events {

std::string IGameEventListener::ListenerText() const {
    return TypeUtils::FullName(typeid(*this));
}

}  // namespace Tovu::Core::Events

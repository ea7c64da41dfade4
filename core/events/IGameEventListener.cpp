#include "core/events/IGameEventListener.h"

#include "debug/editor/TypeUtils.h"

namespace Tovu::Core::Events {

std::string IGameEventListener::ListenerText() const {
    return TypeUtils::FullName(typeid(*this));
}

}  // namespace Tovu::Core::Events

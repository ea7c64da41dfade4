/*
 * Links a channel to a scene event: enabling registers the component, disabling takes it off, and
 * raises in between go to Response.
 */
#include "core/events/GameEventListener.h"

#include "core/events/GameEventArgListener.h"

namespace Tovu::Core::Events {

void GameEventListener::OnEventRaised() {
    Response.Raise();
}

std::string GameEventListener::ListenerText() const {
    return Detail::ComponentText(*this);
}

void GameEventListener::OnEnable() {
    if (Event) {
        Event->RegisterListener(this);
    }
}

void GameEventListener::OnDisable() {
    // Event must still be the channel that OnEnable registered with, or the removal goes to the
    // wrong one.
    if (Event) {
        Event->UnregisterListener(this);
    }
}

}  // namespace Tovu::Core::Events

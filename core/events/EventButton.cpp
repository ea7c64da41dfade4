/*
 * Turns clicks into channel raises: waking hooks OnClick to the button on the same object, and
 * each click then raises the channel.
 */
#include "core/events/EventButton.h"

#include "core/extensions/GeneralExtensionsScene.h"
#include "engine/base/Exception.h"
#include "engine/ui/Button.h"

namespace Tovu::Core::Events {

void EventButton::Awake() {
    auto* button = Extensions::GeneralExtensions::GetOrAddComponent<Engine::Button>(gameObject());
    button->onClick.Add(this, &EventButton::OnClick);
}

void EventButton::OnClick() {
    // The channel is read at each click, not on waking, so it may be set after Awake.
    if (!gameEvent) {
        throw Engine::NullReferenceError("EventButton on '" + gameObject()->name() + "' has no channel");
    }
    gameEvent->Raise();
}

}  // namespace Tovu::Core::Events

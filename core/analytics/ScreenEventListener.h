#pragma once

#include "core/analytics/ScreenEventArgs.h"
#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"

namespace Tovu::Analytics::Events {

// The scene-bindable event of ScreenEventListener.
using SceneScreenEvent = Engine::Event<const ScreenEventArgs&>;

// Hears a screen channel (the dispatcher's screen-open or screen-close channel) while enabled and hands
// every report to sceneScreenEvent, which the scene binds to the analytics bridge.
class ScreenEventListener : public Core::Events::GameEventArgListener<ScreenEventArgs> {
public:
    SceneScreenEvent sceneScreenEvent;

    void Invoke(const ScreenEventArgs& args) override { sceneScreenEvent.Raise(args); }
};

}  // namespace Tovu::Analytics::Events

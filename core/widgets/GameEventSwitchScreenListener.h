#pragma once

#include "core/events/GameEventArgListener.h"
#include "core/widgets/SwitchScreenEventData.h"
#include "engine/base/Event.h"

namespace Tovu::UI {

// The scene-bindable event of GameEventSwitchScreenListener.
using SceneEventSwitchScreen = Engine::Event<const SwitchScreenEventData&>;

// Hands a switch-screen record to response (the top bar's switch handlers are bound to it).
class GameEventSwitchScreenListener : public Core::Events::GameEventArgListener<SwitchScreenEventData> {
public:
    SceneEventSwitchScreen response;

    void Invoke(const SwitchScreenEventData& value) override { response.Raise(value); }
};

}  // namespace Tovu::UI

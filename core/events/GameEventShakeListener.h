#pragma once

#include "core/events/GameEventArgListener.h"
#include "core/shake/ScreenShakeData.h"
#include "engine/base/Event.h"

namespace Tovu::Events {

// The scene-bindable event of GameEventShakeListener.
using SceneEventShake = Engine::Event<const UI::ScreenShakeData&>;

// Hands a screen-shake record (UI::ScreenShakeData) to response, which the scene binds to
// ScreenShake::ApplyScreenShake.
class GameEventShakeListener : public Core::Events::GameEventArgListener<UI::ScreenShakeData> {
public:
    SceneEventShake response;

    void Invoke(const UI::ScreenShakeData& value) override { response.Raise(value); }
};

}  // namespace Tovu::Events

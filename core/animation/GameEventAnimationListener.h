#pragma once

#include "core/animation/AnimationStateData.h"
#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"

namespace Tovu::Core::Events {

// The scene-bindable event of GameEventAnimationListener.
using SceneEventAnimation = Engine::Event<const Animations::AnimationStateData&>;

// Hands a state-entry record (raised by an AnimationStateNotifier) to `response`.
class GameEventAnimationListener : public GameEventArgListener<Animations::AnimationStateData> {
public:
    SceneEventAnimation response;

    void Invoke(const Animations::AnimationStateData& value) override { response.Raise(value); }
};

}  // namespace Tovu::Core::Events

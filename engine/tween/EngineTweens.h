#pragma once

#include "engine/tween/TweenManager.h"

namespace Tovu::Engine {

class Engine;

// Ties one TweenManager to each Engine: made on first use, plugged into the engine's TweensScaled phase
// (UpdateScaled with Time::deltaTime) and TweensUnscaled phase (UpdateUnscaled with Time::unscaledDeltaTime),
// and destroyed with the engine's phase handlers — after its scenes, so components that kill their tweens in
// OnDisable/OnDestroy still find the manager.
class EngineTweens {
public:
    // The manager of `engine`, made and plugged in when it has none yet.
    static TweenManager& Of(Engine& engine);
    // The manager of `engine`, or null when it has none (nothing made).
    static TweenManager* Find(const Engine& engine);
};

}  // namespace Tovu::Engine

#pragma once

#include "engine/async/Promise.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::UI {

// A piece of a screen transition that shows or hides itself behind a promise, so that views with an
// animation of their own can take its place.
class ScreenTransitionView : public Engine::Behaviour {
public:
    // Sets its own object active (true) or inactive (false); the promise is already resolved.
    virtual Engine::Promise<> Toggle(bool toggle);
};

}  // namespace Tovu::UI

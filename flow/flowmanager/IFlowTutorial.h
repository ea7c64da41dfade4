#pragma once

#include <optional>
#include <string>

#include "engine/async/Promise.h"
#include "engine/scene/Transform.h"
#include "server/messages/SpinResult.h"

namespace Tovu::Managers {

// The first-time tutorial as the flow manager runs it: the scripted run itself and the one-time tips that
// follow the post-login popups. Each tip promise resolves when the player has gone through the tip.
class IFlowTutorial {
public:
    virtual ~IFlowTutorial() = default;

    // Runs the tutorial; resolves with the screen name at which it ends.
    virtual Engine::Promise<std::string> Enter() = 0;
    // The scripted final spin that the slot machine shows when the tutorial hands over.
    virtual std::optional<Slot::SpinResult> GetEndSpinResult() const = 0;
    virtual bool CanSeeMultiBet() const = 0;
    virtual bool CanSeeAutoSpin() const = 0;
    virtual Engine::Promise<> EnterMultiBetStep(Engine::Transform* parent) = 0;
    virtual Engine::Promise<> EnterAutoSpinStep(Engine::Transform* parent) = 0;
    virtual Engine::Promise<> EnterTurboBuildStep(Engine::Transform* parent) = 0;
};

}  // namespace Tovu::Managers

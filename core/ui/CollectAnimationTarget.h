#pragma once

#include <string>

#include "core/ui/ICollectAnimationTarget.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::GFX {

// The marker of a fly destination: effects of the collect type `type` ("TopBarGold", "Spins", "Shield2")
// fly to this element's rectangle. Main thread only.
class CollectAnimationTarget : public Engine::Behaviour, public ICollectAnimationTarget {
public:
    std::string type;

    // The first active marker of that collect type in the loaded scenes; null when there is none.
    static CollectAnimationTarget* GetByType(const std::string& type);

    // Restarts, with their delays, the tweens whose id is that of the first tween animation under the
    // marker (its shake or pulse). Nothing without one.
    void React() override;
};

}  // namespace Tovu::GFX

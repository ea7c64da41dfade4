#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tovu::UI {

// Where a screen element came from while it is lifted onto the rewards layer during a collect animation:
// its parent and object layer before the move. `switched` is true while the element sits on the rewards
// layer. A plain record; RewardLayerMove writes and reads it.
class OriginalParentData : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> originalParent;
    int originalLayer = 0;
    bool switched = false;
};

}  // namespace Tovu::UI

#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::Transitions {

// On the root of a slide-panel template of SuperTransitionController: the character's frame, activated when
// the panel slides in.
class PetTransitionPanel : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> characterHolder;
};

}  // namespace Tovu::Transitions

#pragma once

#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Utils {

// Marks its object (its root's hierarchy) to survive single scene loads when it wakes.
class KeepAcrossScenes : public Engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Tovu::Core::Utils

#pragma once

#include <memory>

#include "core/variables/FloatVar.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::UI {

// Keeps its object's x and y scale at a value asset's value, checked every frame; z is never touched and
// nothing is written while the x scale already equals the value.
class UpdateScale : public Engine::Behaviour {
public:
    float currentScale = 0;
    std::shared_ptr<FloatVar> targetScale;

protected:
    void Update() override;
};

}  // namespace Tovu::Core::UI

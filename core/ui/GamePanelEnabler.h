#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace Tovu::UI {

// Activates the objects of objectsToEnable when the scene starts (its Start); an entry that is unset or
// gone is skipped. Main thread only.
class GamePanelEnabler : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::Transform>> objectsToEnable;

protected:
    void Start() override;
};

}  // namespace Tovu::UI

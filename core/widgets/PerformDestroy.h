#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Core {

// A scene hook: DestroyTarget destroys `target` (at the end of the frame); a target already gone is ignored.
class PerformDestroy : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> target;

    void DestroyTarget();
};

}  // namespace Tovu::Core

#pragma once

#include <memory>

#include "core/variables/IntVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"

namespace Tovu::Loading {

// The loading bar: every frame its image's fill moves towards `progress` percent. It never drops below a
// lower value unless emptying is allowed (then it glides down too): rising, it covers the share
// min(1, frame time × fillSpeed) of the remaining distance per frame.
class LoadingBarView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> bar;
    std::shared_ptr<Core::IntVar> progress;
    float fillSpeed = 10;
    bool allowEmptying = false;

protected:
    void Update() override;
};

}  // namespace Tovu::Loading

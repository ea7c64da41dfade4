#pragma once

#include <memory>

#include "core/variables/IntVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"

namespace Tovu {

// A progress bar drawn by an image's fill amount, following a percent asset (0 to 100) every frame: the fill
// eases toward progress / 100 by (target − fill) × min(1, dt × fillSpeed). Without `allowEmptying` a lower
// target is taken at once, so the bar only ever rises smoothly. Without its image or its asset nothing
// moves. Main thread only.
class ProgressView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> bar;
    std::shared_ptr<Core::IntVar> progress;
    float fillSpeed = 10;
    bool allowEmptying = false;

protected:
    void Update() override;
};

}  // namespace Tovu

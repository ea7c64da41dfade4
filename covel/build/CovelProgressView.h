#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "server/models/CovelConfig.h"

namespace Tovu::Covel {

// The progress bar of the current covel: each time it is shown, its fill shows how far the covel is built
// (the summed progress of its buildings over their summed maximum; empty for a covel without buildings).
class CovelProgressView : public Engine::Behaviour {
public:
    // ---- Set with the view.
    // A filled image whose fill amount shows the progress.
    Engine::Ref<Engine::Image> progressImage;
    // The player's current covel.
    std::shared_ptr<User::CovelConfig> covelConfig;

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Covel

#pragma once

#include "engine/scene/Behaviour.h"

namespace Tovu::Loading {

// The one component of the first scene: brings the process's services up through the bootstrap hook, then
// asks for the dialog scene (additive) and the loading scene (build index 1, single), in that order.
class Preloader : public Engine::Behaviour {
public:
    static constexpr const char* DialogSceneName = "DialogScene";
    static constexpr int LoadingSceneBuildIndex = 1;

    // Plain scene-load requests; nothing waits for them.
    void Load();

protected:
    void Awake() override;
};

}  // namespace Tovu::Loading

#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace Tovu::Managers {

// Survives scene changes and frees the assets nothing references once the loading scene has gone, so the
// memory of the loading screen comes back as soon as the game scene has taken over.
class TovuSceneManager : public Engine::Behaviour {
public:
    static constexpr const char* LoadingSceneName = "LoadingScene";

    // The process-wide handler of scene unloads. Every instance subscribes this same object, and only once
    // per scene manager, so a second instance can never double the unload requests.
    class SceneUnloadedHandler {
    public:
        void OnSceneUnloaded(Engine::Scene& scene);
    };
    static SceneUnloadedHandler& Handler();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Tovu::Managers

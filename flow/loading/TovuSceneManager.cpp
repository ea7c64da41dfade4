#include "flow/loading/TovuSceneManager.h"

#include "engine/scene/SceneManager.h"

namespace Tovu::Managers {

TovuSceneManager::SceneUnloadedHandler& TovuSceneManager::Handler() {
    // Kept for the whole process, so the subscription made with it never outlives it.
    static SceneUnloadedHandler handler;
    return handler;
}

void TovuSceneManager::SceneUnloadedHandler::OnSceneUnloaded(Engine::Scene& scene) {
    if (scene.name() != LoadingSceneName) {
        return;
    }
    // Nobody waits for the unload: it completes on a later frame on its own.
    (void)Engine::SceneManager::Instance().UnloadUnusedAssets();
}

void TovuSceneManager::Awake() {
    Engine::SceneManager::Instance().DontDestroyOnLoad(gameObject());
}

void TovuSceneManager::Start() {
    auto& unloaded = Engine::SceneManager::Instance().sceneUnloaded();
    auto& handler = Handler();
    if (!unloaded.Contains(&handler, &SceneUnloadedHandler::OnSceneUnloaded)) {
        unloaded.Add(&handler, &SceneUnloadedHandler::OnSceneUnloaded);
    }
}

}  // namespace Tovu::Managers

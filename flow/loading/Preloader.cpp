#include "flow/loading/Preloader.h"

#include "engine/scene/SceneManager.h"
#include "flow/loading/BootstrapHook.h"

namespace Tovu::Loading {

void Preloader::Awake() {
    // Runs its work once per process: a second preloader (the first scene opened again) only reloads.
    BootstrapHook::Initialize();
    Load();
}

void Preloader::Load() {
    auto& scenes = Engine::SceneManager::Instance();
    scenes.LoadScene(DialogSceneName, Engine::LoadSceneMode::Additive);
    scenes.LoadScene(LoadingSceneBuildIndex, Engine::LoadSceneMode::Single);
}

}  // namespace Tovu::Loading

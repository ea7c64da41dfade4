#include "flow/lifecycle/LoadingManager.h"

namespace Tovu::App {

void LoadingManager::HandleLoadingStart() {
    if (counter > 0) {
        ++counter;
        return;
    }
    // From zero, or from a count that went wrong below zero: this is the first wait.
    counter = 1;
    SetOverlay(true);
}

void LoadingManager::HandleLoadingStop() {
    if (counter < 0) {
        return;
    }
    if (counter > 0) {
        --counter;
    }
    if (counter == 0) {
        SetOverlay(false);
    }
}

void LoadingManager::OnStartLoading(const std::any& /*id*/) {
    HandleLoadingStart();
}
void LoadingManager::OnStopLoading(const std::any& /*id*/) {
    HandleLoadingStop();
}

void LoadingManager::SetOverlay(bool visible) {
    if (Engine::GameObject* overlay = loadingUI.Get()) {
        overlay->SetActive(visible);
    }
}

}  // namespace Tovu::App

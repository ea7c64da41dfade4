/*
 * Shows and hides canvases through scene references. Awake and ToggleTouchBlocker fetch the touch
 * blocker with Get and skip a missing one, while the other handlers that switch a canvas
 * dereference it directly, so an unset one throws before anything changes.
 */
#include "core/ui/UIManager.h"

#include <string>

#include "core/logger/TovuLogger.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

void UIManager::Awake() {
    if (Engine::GameObject* blocker = touchBlockerCanvas.Get()) {
        blocker->SetActive(false);
    }
}

void UIManager::ToggleTouchBlocker(bool toggle) {
    Core::Logger::TovuLogger::Log(std::string("toggle touch block: ") + (toggle ? "True" : "False"));
    if (Engine::GameObject* blocker = touchBlockerCanvas.Get()) {
        blocker->SetActive(toggle);
    }
}

void UIManager::HandleToggleBlockTouchesEvent(bool toggle) {
    touchBlockerCanvas->SetActive(toggle);
}

void UIManager::StopLoadingAll() {
    progressBlockerCanvas->SetActive(false);
}

void UIManager::HandleNoInternetEvent() {
    noInternetCanvas->SetActive(true);
}

void UIManager::ExportStates() {}

}  // namespace Tovu::UI

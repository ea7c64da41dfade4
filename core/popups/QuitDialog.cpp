/*
 * Subscribes the yes button, when there is one, to the handler that quits the application.
 */
#include "core/popups/QuitDialog.h"

#include "engine/device/Application.h"

namespace Tovu::UI {

void QuitDialog::OnAwake() {
    if (Engine::Button* yes = btnYes.Get()) {
        yes->onClick.Add(this, &QuitDialog::HandleYesButton);
    }
}

void QuitDialog::HandleYesButton() {
    Engine::Application::Quit();
}

}  // namespace Tovu::UI

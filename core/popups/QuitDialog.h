#pragma once

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"

namespace Tovu::UI {

// "Quit the game?": the yes button quits the application; the close button (or the back key) only closes the
// dialog. Opened through the plain show when the back key reaches neither a popup nor the current screen.
class QuitDialog : public Core::PromisePopup<> {
public:
    Engine::Ref<Engine::Button> btnYes;

    // Quits the application (at the end of the frame).
    void HandleYesButton();
    // The same, for bindings made on the template.
    void Quit() { HandleYesButton(); }

protected:
    void OnAwake() override;
    void ClosePopupRequested() override { ResolveLifeCycle(); }
};

}  // namespace Tovu::UI

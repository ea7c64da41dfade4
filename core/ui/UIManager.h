#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::UI {

// Switches the three full-screen canvases of the game scene: the touch blocker, the progress blocker and the
// no-internet screen. The scene binds its handlers to channels. When it wakes it hides the touch blocker.
// HandleToggleBlockTouchesEvent, StopLoadingAll and HandleNoInternetEvent expect their canvas to be set:
// without it they throw NullReferenceError. Main thread only.
class UIManager : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> progressBlockerCanvas;
    Engine::Ref<Engine::GameObject> touchBlockerCanvas;
    Engine::Ref<Engine::GameObject> noInternetCanvas;

    // Logs "toggle touch block: True" (or "False") and shows or hides the touch blocker; without one, only
    // the log line.
    void ToggleTouchBlocker(bool toggle);
    // Shows or hides the touch blocker, without a log line.
    void HandleToggleBlockTouchesEvent(bool toggle);
    // Hides the progress blocker.
    void StopLoadingAll();
    // Shows the no-internet canvas.
    void HandleNoInternetEvent();
    // Nothing to export.
    void ExportStates();

protected:
    void Awake() override;
};

}  // namespace Tovu::UI

/*
 * Switches the view's own object and returns a resolved promise, as nothing needs waiting for.
 */
#include "flow/transitions/ScreenTransitionView.h"

#include "engine/scene/GameObject.h"

namespace Tovu::UI {

Engine::Promise<> ScreenTransitionView::Toggle(bool toggle) {
    gameObject()->SetActive(toggle);
    return Engine::Promise<>::Resolved();
}

}  // namespace Tovu::UI

/*
 * Passes a button's clicks on to an event channel. The button is looked up once on waking, but the
 * channel is checked at each click, so it may be set later.
 */
#include "core/widgets/UIActionButton.h"

#include <any>
#include <string>

#include "engine/base/Exception.h"
#include "engine/ui/Button.h"

namespace Tovu::Core::UI {

void UIActionButton::Awake() {
    auto* button = GetComponent<Engine::Button>();
    if (button == nullptr) {
        throw Engine::NullReferenceError("UIActionButton on '" + gameObject()->name() + "' has no button");
    }
    button->onClick.Add(this, &UIActionButton::OnClick);
}

void UIActionButton::OnClick() {
    if (!gameEvent) {
        throw Engine::NullReferenceError("UIActionButton on '" + gameObject()->name() + "' has no channel");
    }
    // Listeners must cast to std::string, the type held here.
    gameEvent->Raise(std::any(std::string(uiAction.type)));
}

}  // namespace Tovu::Core::UI

/*
 * Copies the player's name to the text widget on the same object; a rename while it is shown
 * appears at the next enabling.
 */
#include "flow/menu/NameView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "server/dictionary/RTLNameFix.h"

namespace Tovu::SideMenu {

void NameView::OnEnable() {
    Engine::Text* text = gameObject()->GetComponent<Engine::Text>();
    if (text == nullptr || !userModel) {
        return;
    }
    text->set_text(Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(userModel->GetUserName()));
}

}  // namespace Tovu::SideMenu

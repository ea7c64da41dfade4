/*
 * Shows or hides a screen's top bar objects. The member call hands its own list to the list
 * overload, which resolves each reference and leaves the decision to the single-object overload.
 */
#include "flow/topbar/TopBarItemsPerState.h"

#include "core/ui/UIAnimatedItem.h"

namespace Tovu::UI {

void TopBarItemsPerState::Toggle(bool toggle) const {
    Toggle(items, toggle);
}

void TopBarItemsPerState::Toggle(const Items& otherItems, bool toggle) {
    for (const Engine::Ref<Engine::GameObject>& item : otherItems) {
        Toggle(item.Get(), toggle);
    }
}

void TopBarItemsPerState::Toggle(Engine::GameObject* item, bool toggle) {
    if (item == nullptr) {
        return;
    }
    UIAnimatedItem* animated = item->GetComponent<UIAnimatedItem>();
    // Returning after Show keeps the two ways apart; an animated item being hidden falls through
    // to SetActive(false).
    if (animated != nullptr && toggle) {
        animated->Show();
        return;
    }
    item->SetActive(toggle);
}

bool TopBarItemsPerState::Holds(const Engine::GameObject* item) const {
    if (item == nullptr) {
        return false;
    }
    for (const Engine::Ref<Engine::GameObject>& listed : items) {
        if (listed.Get() == item) {
            return true;
        }
    }
    return false;
}

}  // namespace Tovu::UI

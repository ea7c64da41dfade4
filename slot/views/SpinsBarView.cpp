/*
 * Writes the formatted balance once on enable and again on each model notification, holding its
 * subscription only between enable and disable.
 */
#include "slot/views/SpinsBarView.h"

#include "engine/device/Culture.h"

namespace Tovu::UI {

void SpinsBarView::OnEnable() {
    if (!model) {
        return;
    }
    subscriptions_.Add(model->Updated, this, &SpinsBarView::Refresh);
    // Subscribing alone would leave old text until the next change.
    Refresh(model->value);
}

void SpinsBarView::OnDisable() {
    subscriptions_.Clear();
}

void SpinsBarView::Refresh(const User::SpinData& spins) {
    if (Engine::Text* text = uiText.Get()) {
        text->set_text(Engine::Culture::Current().FormatN0(spins.balance));
    }
}

}  // namespace Tovu::UI

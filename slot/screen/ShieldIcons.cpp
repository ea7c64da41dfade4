/*
 * Derives every icon's alpha and the published count from the model's current amount, on enabling
 * and on each notification until disabled.
 */
#include "slot/screen/ShieldIcons.h"

#include <algorithm>

namespace Tovu::Slot {

namespace {
constexpr float kUnlitAlpha = 0.25f;
}

void ShieldIcons::OnEnable() {
    if (shieldModel) {
        subscriptions_.Add(shieldModel->Updated, [this](const Data::ShieldData&) { Refresh(); });
    }
    // Catches up with changes made while no subscription was held.
    Refresh();
}

void ShieldIcons::OnDisable() {
    subscriptions_.Clear();
}

void ShieldIcons::Refresh() {
    // A missing model or a negative amount counts as none; 5 held with 3 icons shows 3.
    const int held = shieldModel ? std::max(0, shieldModel->value.amount) : 0;
    const int shown = std::min(held, static_cast<int>(icons.size()));
    for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
        if (Engine::Image* icon = icons[static_cast<std::size_t>(i)].Get()) {
            Engine::Color colour = icon->color();
            colour.a = i < shown ? 1.f : kUnlitAlpha;
            icon->set_color(colour);
        }
    }
    if (visibleShields) {
        visibleShields->value = shown;
    }
}

}  // namespace Tovu::Slot

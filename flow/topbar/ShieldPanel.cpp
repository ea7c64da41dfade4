/*
 * Draws the shield model as a row of icons. Enabling subscribes to the model and at once runs the
 * handler that later notifications run too. That handler sets badge and icons, takes off a surplus
 * and last counts the active icons, so the published count follows the icons and not the amount.
 * SetShields redraws the icons alone and leaves count and surplus untouched.
 */
#include "flow/topbar/ShieldPanel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI::Menu::TopBar {

void ShieldPanel::OnEnable() {
    // A model assigned after this return is picked up only at the next enable.
    if (!userModel || !userModel->shieldModel) {
        return;
    }
    subscriptions_.Add(userModel->shieldModel->Updated, this, &ShieldPanel::OnModelUpdated);
    OnModelUpdated(userModel->shieldModel->value);
}

void ShieldPanel::OnDisable() {
    subscriptions_.Clear();
}

void ShieldPanel::OnModelUpdated(const Data::ShieldData& shieldData) {
    // The handler is given the model's own value, which the surplus step below changes.
    const std::int32_t amount = shieldData.amount;
    const std::int32_t maxAmount = shieldData.maxAmount;
    if (Engine::GameObject* badge = infiniteShields.Get()) {
        badge->SetActive(userModel && userModel->hasFinishedAllCovels);
    }
    for (std::size_t i = 0; i < shields.size(); ++i) {
        if (Engine::Image* icon = shields[i].Get()) {
            // The signed comparison makes a negative amount hide every icon instead of wrapping to
            // a huge unsigned number.
            icon->gameObject()->SetActive(static_cast<std::int64_t>(i) < amount);
        }
    }
    // With 5 of 3 the text is "+2" and the model ends at 3. The icons above were already set from
    // the 5 and are not redrawn.
    if (amount > maxAmount) {
        CreateExtraShieldsAnimation(amount - maxAmount);
        if (userModel && userModel->shieldModel) {
            userModel->shieldModel->value.amount = maxAmount;
        }
    }
    CountVisibleShields();
}

void ShieldPanel::CountVisibleShields() {
    int shown = 0;
    for (const Engine::Ref<Engine::Image>& icon : shields) {
        if (icon && icon->gameObject()->activeSelf()) {
            ++shown;
        }
    }
    if (visibleShields) {
        visibleShields->value = shown;
    }
}

void ShieldPanel::CreateExtraShieldsAnimation(int extraShieldsAmount) {
    if (auto* animator = gameObject()->GetComponent<Engine::Animator>()) {
        animator->SetTrigger(kShieldBreakTrigger);
    }
    if (extraSpinsEvent) {
        extraSpinsEvent->Raise(std::string("+") + std::to_string(extraShieldsAmount));
    }
}

Engine::Routine ShieldPanel::SetShields(bool animate) {
    const std::int32_t amount =
        userModel && userModel->shieldModel ? userModel->shieldModel->value.amount : 0;
    for (std::size_t i = 0; i < shields.size(); ++i) {
        Engine::Image* icon = shields[i].Get();
        if (icon == nullptr) {
            continue;
        }
        if (static_cast<std::int64_t>(i) >= amount) {
            icon->gameObject()->SetActive(false);
            continue;
        }
        icon->gameObject()->SetActive(true);
        if (animate) {
            Engine::Color colour = icon->color();
            // The tween reads its start from the icon, so alpha must be 0 before it begins.
            colour.a = 0;
            icon->set_color(colour);
            Engine::Ref<Engine::Image> target(icon);
            Engine::Tweens::ToAlpha([target] { return target->color(); },
                                    [target](Engine::Color c) { target->set_color(c); }, 1.f,
                                    shieldAnimationTime)
                .SetTarget(icon);
        }
    }
    // The body's only coroutine keyword, and so what makes it a routine.
    co_return;
}

}  // namespace Tovu::UI::Menu::TopBar

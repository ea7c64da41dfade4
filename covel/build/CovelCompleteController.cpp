/*
 * Fills in the view shown over a finished covel. Awake keeps the authored earning text, and
 * SetData later writes a filled-in copy of it to the message, so Awake has to run first. SetData
 * also makes the ribbon and schedules the bear's wave, which OnDisable cancels through the tween
 * key both share.
 */
#include "covel/build/CovelCompleteController.h"

#include <chrono>
#include <cmath>

#include "core/extensions/GeneralExtensions.h"
#include "core/logger/TovuLogger.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

void CovelCompleteController::Awake() {
    if (covelEarningMessage) {
        if (auto* label = covelEarningMessage->GetComponent<Engine::Text>()) {
            earningFormat_ = label->text();
        }
        // Without a label, or with an empty one, the message's own text serves as the format.
        if (earningFormat_.empty()) {
            earningFormat_ = covelEarningMessage->text;
        }
    }
}

void CovelCompleteController::OnDisable() {
    Engine::Tweens::Kill(Engine::TweenKey(gameObject()));
}

std::int64_t CovelCompleteController::HourlyIncome(int covelIndex) const {
    if (!mapConfig || !dailyIncomeConfig || !dailyIncomeConfig->value || covelIndex < 0 ||
        covelIndex >= static_cast<int>(mapConfig->value.covels.size())) {
        return 0;
    }
    const DailyIncome& daily = *dailyIncomeConfig->value;
    const double income =
        static_cast<double>(static_cast<float>(mapConfig->Item(covelIndex).income) * daily.multiplier);
    double hours = 0;
    const auto start = daily.StartCountdownTime();
    const auto end = daily.NextCollectTime();
    if (start && end) {
        hours = std::chrono::duration<double, std::ratio<3600>>(*end - *start).count();
    }
    // An income of 1000 with multiplier 1.5 over 7 hours is 1500 / 7 = 214.28, so 214. Hours stay
    // 0 when either time is missing, and the income is then returned whole.
    return static_cast<std::int64_t>(std::trunc(hours == 0 ? income : income / hours));
}

void CovelCompleteController::SetData(int covelIndex) {
    ShowEarning(covelIndex);
    ShowRibbon(covelIndex);
    // The callback holds its own reference, not this view, and checks it in case the bear is gone
    // by then.
    Engine::Ref<Engine::Animator> bear = bearAnimator;
    Engine::Tweens::DelayedCall(
        bearDelay,
        [bear] {
            if (bear) {
                bear->SetTrigger(kBearTrigger);
            }
        },
        true)
        .SetTarget(Engine::TweenKey(gameObject()));
}

void CovelCompleteController::ShowEarning(int covelIndex) {
    if (!covelEarningMessage) {
        return;
    }
    const std::string value = Extensions::GeneralExtensions::KiloFormat(HourlyIncome(covelIndex), 1000);
    std::string text = earningFormat_;
    const std::string marker = kValueMarker;
    // The search resumes after the inserted value, so inserted text is never scanned again.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
    covelEarningMessage->SetText(text);
}

void CovelCompleteController::ShowRibbon(int covelIndex) {
    if (!covelService || !covelService->IsSuperCovel(covelIndex)) {
        return;
    }
    if (covelIncomeTitle) {
        covelIncomeTitle->SetActive(false);
    }
    auto& templates = Engine::TemplateRegistry::Shared();
    if (!ribbonRoot || !templates.Has(ribbonResourcePath)) {
        return;
    }
    // A second SetData for a super covel replaces the earlier ribbon instead of stacking another
    // on it.
    if (ribbon_) {
        Engine::Destroy(ribbon_.Get());
    }
    Engine::GameObject* made = templates.Instantiate(ribbonResourcePath, ribbonRoot.Get());
    ribbon_ = Engine::Ref<Engine::GameObject>(made);
    if (made == nullptr) {
        return;
    }
    if (auto* title = made->GetComponentInChildren<Engine::Text>(true)) {
        title->set_text(covelService->GetCovelTitle(covelIndex).value_or(""));
    }
}

}  // namespace Tovu::Covel

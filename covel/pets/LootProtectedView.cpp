/*
 * Keeps the badge object in step with the defender model's super mode. Enabling subscribes to the
 * model and refreshes without delay; a later update refreshes after kUpdateDelay and, while super,
 * replaces the countdown that hides the badge at the end. Disabling drops the subscription, the
 * countdown and the pending refresh.
 */
#include "covel/pets/LootProtectedView.h"

#include "core/services/ServiceLocator.h"
#include "engine/data/Iso8601.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Covel {

void LootProtectedView::OnEnable() {
    if (!timerService) {
        timerService = Services::ServiceLocator::TryGetS<Timers::ICountdownTimerService>();
    }
    if (!defenderModel) {
        return;
    }
    subscriptions_.Add(defenderModel->Updated,
                       [this](const Data::PetProgressData&) { UpdateBadge(kUpdateDelay); });
    UpdateBadge(0.f);
}

void LootProtectedView::OnDisable() {
    subscriptions_.Clear();
    CancelTimer();
    Engine::Tweens::Kill(Engine::TweenKey(this));
}

void LootProtectedView::UpdateBadge(float delay) {
    if (defenderModel->IsSuper() && timerService) {
        // Cancelling first keeps one countdown at a time, since timerId can remember only one.
        CancelTimer();
        if (const auto end = Engine::Iso8601::Parse(defenderModel->SuperEndDate())) {
            // The callback may run after the badge is gone, so it goes through a Ref and checks
            // it.
            const Engine::Ref<LootProtectedView> self(this);
            timerId = timerService->StartTimer(*end,
                                               [self] {
                                                   if (LootProtectedView* badge = self.Get()) {
                                                       badge->timerId.clear();
                                                       badge->ShowBadge(false);
                                                   }
                                               },
                                               {});
        }
    }
    const Engine::Ref<LootProtectedView> self(this);
    // Super mode is read when the delay ends, so one that ran out meanwhile does not show the
    // badge.
    Engine::Tweens::DelayedCall(delay, [self] {
        LootProtectedView* badge = self.Get();
        if (badge && badge->defenderModel) {
            badge->ShowBadge(badge->defenderModel->IsSuper());
        }
    }).SetTarget(this);
}

void LootProtectedView::CancelTimer() {
    if (timerId.empty()) {
        return;
    }
    const std::string id = timerId;
    timerId.clear();
    if (timerService) {
        timerService->Cancel(id);
    }
}

void LootProtectedView::ShowBadge(bool shown) {
    if (Engine::GameObject* badge = view.Get()) {
        badge->SetActive(shown);
    }
}

}  // namespace Tovu::Covel

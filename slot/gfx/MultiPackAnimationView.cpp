/*
 * Sends pack views to a target, either as a chain of promises or from a timed routine. In the
 * timed case ExecuteAnimation creates a Flights record that the routine fills with one promise per
 * pack sent, while the caller holds its result promise. SettleWhenLanded ties that result to the
 * recorded promises; it is called at the routine's end or, if the view is disabled first, from
 * OnDisable. flights_ marks the run that OnDisable still has to finish.
 */
#include "slot/gfx/MultiPackAnimationView.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "engine/scene/GameObject.h"
#include "slot/sound/AudioExtensions.h"
#include "slot/sound/SoundIds.h"

namespace Tovu::GFX {

Engine::Promise<> MultiPackAnimationView::ExecuteAnimation(Engine::RectTransform* target,
                                                           bool destroyOnComplete) {
    if (auto* packsView = GetComponentInParent<IMultiPackView>(true)) {
        packsView->HideEffects();
    }
    if (target == nullptr) {
        return Engine::Promise<>::Resolved();
    }
    std::vector<Engine::Ref<CollectAnimationView>> packs;
    for (CollectAnimationView* pack : GetComponentsInChildren<CollectAnimationView>()) {
        packs.emplace_back(pack);
    }
    // Children come in hierarchy order, so Pack0, Pack1, Pack2 leave as 2, 1, 0.
    std::reverse(packs.begin(), packs.end());
    const Engine::Ref<Engine::RectTransform> to(target);

    if (delayBetweenAnimations < 0) {
        std::vector<std::function<Engine::Promise<>()>> steps;
        for (const Engine::Ref<CollectAnimationView>& pack : packs) {
            // Looks the pack up when its turn comes: one destroyed meanwhile counts as landed and
            // the chain goes on.
            steps.emplace_back([pack, to, destroyOnComplete] {
                CollectAnimationView* view = pack.Get();
                return view != nullptr ? view->Animate(destroyOnComplete, to) : Engine::Promise<>::Resolved();
            });
        }
        return Engine::Promise<>::Sequence(std::move(steps));
    }

    auto flights = std::make_shared<Flights>();
    // Set before the routine starts, because its first stretch runs at once: with a single pack it
    // reaches its end inside StartRoutine and clears flights_ there.
    flights_ = flights;
    try {
        StartRoutine(FlyApart(std::move(packs), to, destroyOnComplete, flights));
    } catch (...) {
        flights_.reset();
        return Engine::Promise<>::Rejected(std::current_exception());
    }
    return flights->result;
}

// Takes its arguments by value so that they live in the coroutine across the waits.
Engine::Routine MultiPackAnimationView::FlyApart(std::vector<Engine::Ref<CollectAnimationView>> packs,
                                                 Engine::Ref<Engine::RectTransform> target,
                                                 bool destroyOnComplete, std::shared_ptr<Flights> flights) {
    for (std::size_t i = 0; i < packs.size(); ++i) {
        if (i > 0) {
            co_await Engine::WaitForSeconds(delayBetweenAnimations);
        }
        Audio::AudioExtensions::PlaySound(Audio::SoundIds::RewardLayerCardpack);
        CollectAnimationView* pack = packs[i].Get();
        Engine::Promise<> flight =
            pack != nullptr ? pack->Animate(destroyOnComplete, target) : Engine::Promise<>::Resolved();
        const Engine::Promise<> result = flights->result;
        flight.Then([result] { result.ReportProgress(kPackLandedProgress); }).Done();
        flights->started.push_back(flight);
    }
    SettleWhenLanded(flights);
    // A later call may have put its own record here, which this routine must leave alone.
    if (flights_ == flights) {
        flights_.reset();
    }
}

void MultiPackAnimationView::SettleWhenLanded(const std::shared_ptr<Flights>& flights) {
    const Engine::Promise<> result = flights->result;
    Engine::Promise<>::All(flights->started)
        .Progress([result](float progress) { result.ReportProgress(progress); })
        .Then(
            [result] {
                if (result.IsPending()) {
                    result.Resolve();
                }
            },
            [result](const std::exception_ptr& failure) {
                if (result.IsPending()) {
                    result.Reject(failure);
                }
            })
        .Done();
}

void MultiPackAnimationView::OnDisable() {
    // The routine stops here; the packs it had not sent yet stay behind.
    if (std::shared_ptr<Flights> flights = std::move(flights_)) {
        SettleWhenLanded(flights);
    }
}

}  // namespace Tovu::GFX

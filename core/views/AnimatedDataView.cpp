/*
 * Shows a long value asset as a running number and sets an animator trigger on each change. While
 * the view is enabled, the asset's Updated event leads to OnDataRefresh, which starts the number
 * running and then sets the trigger. The number is reached through Number(), which renews its life
 * check whenever the public pointer has changed.
 */
#include "core/views/AnimatedDataView.h"

#include "engine/scene/GameObject.h"

namespace Tovu::UI {

void AnimatedDataView::Awake() {
    if (!animator) {
        animator = GetComponent<Engine::Animator>();
    }
}

void AnimatedDataView::Start() {
    numberAnimator = GetComponentInChildren<IAnimateNumber>();
    if (IAnimateNumber* number = Number(); number != nullptr && data) {
        number->Value(data->value);
    }
}

void AnimatedDataView::OnEnable() {
    if (!data) {
        return;
    }
    subscriptions_.Add(data->Updated, this, &AnimatedDataView::OnDataRefresh);
    // On the first enable an unset number is still null here; Start finds it later and shows the
    // value then.
    if (IAnimateNumber* number = Number()) {
        number->Value(data->value);
    }
}

void AnimatedDataView::OnDisable() {
    subscriptions_.Clear();
}

void AnimatedDataView::OnDataRefresh(std::int64_t) {
    OnDataRefresh();
}

void AnimatedDataView::OnDataRefresh() {
    if (IAnimateNumber* number = Number(); number != nullptr && data) {
        number->Animate(data->value).Done();
    }
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(updatedTrigger);
    }
}

IAnimateNumber* AnimatedDataView::Number() {
    if (numberAnimator != watched_) {
        // Taken while it is known to live: just set, or just found.
        watched_ = numberAnimator;
        auto* object = dynamic_cast<Engine::Object*>(numberAnimator);
        watchedIsObject_ = object != nullptr;
        watchedLife_ = object;
    }
    // A number that is not an Engine::Object has no life to follow, so its pointer is returned as
    // it stands.
    if (watchedIsObject_ && !watchedLife_) {
        return nullptr;
    }
    return numberAnimator;
}

}  // namespace Tovu::UI

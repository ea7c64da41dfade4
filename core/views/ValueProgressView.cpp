/*
 * Maps a progress to the width of a rectangle, either directly or through a tween that the routine
 * waits for. Progress is not clamped: 1.5 with a maxWidth of 800 gives 1200.
 */
#include "core/views/ValueProgressView.h"

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenWaits.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI {

void ValueProgressView::Awake() {
    if (!rectTransform) {
        rectTransform = gameObject()->rectTransform();
    }
}

void ValueProgressView::Set(float targetProgress) {
    if (Engine::RectTransform* bar = rectTransform.Get()) {
        bar->set_sizeDelta(Engine::Vec2(maxWidth * targetProgress, bar->sizeDelta().y));
    }
}

Engine::Routine ValueProgressView::AnimateProgress(float targetProgress, bool refresh, float animTime) {
    Engine::RectTransform* bar = rectTransform.Get();
    if (bar == nullptr) {
        co_return;
    }
    // Zero is kept as a real duration; just negative values select the default.
    const float duration = animTime < 0 ? defaultAnimTime : animTime;
    // With a width of 200 and a target of 0.5 of 800, the bar runs from 200 to 400, or from 0 to
    // 400 with `refresh`.
    const float startWidth = refresh ? 0.f : bar->sizeDelta().x;
    Engine::Ref<Engine::RectTransform> target(bar);
    Engine::Tween tween =
        Engine::Tweens::FromTo<float>(
            [target] { return target->sizeDelta().x; },
            [target](float width) { target->set_sizeDelta(Engine::Vec2(width, target->sizeDelta().y)); },
            startWidth, maxWidth * targetProgress, duration)
            .SetTarget(bar)
            .SetEase(fillEase);
    co_await Engine::WaitForCompletion(tween);
}

}  // namespace Tovu::UI

/*
 * Scrolls from one screen to another by moving their common parent panel. MoveTo picks a direction
 * by name, and both directions end in Scroll, which lines up the band and the incoming screen
 * beyond the outgoing one and tweens the panel the opposite way. The tween's callbacks share one
 * promise and weak references to the moved parts: update watches for destroyed parts, completion
 * puts everything back at the origin, and kill rejects a promise that is still open.
 */
#include "flow/transitions/ScrollTransition.h"

#include <exception>

#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI {

using Engine::Promise;
using Engine::RectTransform;
using Engine::Ref;
using Engine::Vec2;

namespace {

void Place(RectTransform* rect, float y) {
    rect->set_anchoredPosition(Vec2(0, y));
}

// What one scroll moves, held weakly: any of it may be destroyed while the tween runs.
struct ScrollParts {
    Ref<RectTransform> panel;
    Ref<RectTransform> from;
    Ref<RectTransform> to;
    Ref<RectTransform> band;  // none without the band
    bool hasBand = false;

    // The band counts only in a scroll that uses it; without it an empty band reference is normal.
    bool Alive() const { return panel && from && to && (!hasBand || band); }
};

std::exception_ptr Destroyed() {
    return std::make_exception_ptr(Engine::NullReferenceError(
        "ScrollTransition: the scroll panel or one of its screens was destroyed during the scroll"));
}

}  // namespace

Promise<> ScrollTransition::MoveTo(const std::string& screen) {
    if (screen == kBuild) {
        return ScrollToBuild();
    }
    if (screen == kSlot) {
        return ScrollToSlot();
    }
    return Promise<>::Resolved();
}

Promise<> ScrollTransition::ScrollToBuild() {
    return Scroll(buildContainer.Get(), slotController.Get(), 1, animationData, true);
}

Promise<> ScrollTransition::ScrollToSlot() {
    return Scroll(slotController.Get(), buildContainer.Get(), -1, animationData, true);
}

Promise<> ScrollTransition::Scroll(RectTransform* to, RectTransform* from, float direction,
                                   const std::shared_ptr<ScrollTransitionAnimData>& animData,
                                   bool hasTransition) {
    RectTransform* panel = ScrollPanel.Get();
    RectTransform* band = hasTransition ? transitionContainer.Get() : nullptr;
    // Both checks come before anything is moved or activated, so a rejected scroll leaves the
    // screens as they were.
    if (to == nullptr || from == nullptr || panel == nullptr || (hasTransition && band == nullptr)) {
        return Promise<>::Rejected(Engine::NullReferenceError(
            "ScrollTransition: a scroll needs the panel, both screens and, with the band, the band"));
    }
    if (!animationData) {
        return Promise<>::Rejected(Engine::NullReferenceError("ScrollTransition: no animation data"));
    }

    Promise<> promise;
    const float bandHeight = hasTransition ? band->rect().height : 0;
    const float fromHeight = from->rect().height;
    if (hasTransition) {
        band->gameObject()->SetActive(true);
        Place(band, fromHeight * direction);
    }
    Place(to, (bandHeight + fromHeight) * direction);
    // The panel travels against the direction by the incoming screen's own offset. With all
    // heights 960 and direction 1, the band is placed at 960, the incoming screen at 1920, and the
    // target is -1920. Without the band these shrink to 960 and -960.
    const float target = -((bandHeight + to->rect().height) * direction);

    ScrollParts parts{Ref<RectTransform>(panel), Ref<RectTransform>(from), Ref<RectTransform>(to),
                      Ref<RectTransform>(band), hasTransition};
    Engine::Tween tween = Engine::Tweens::To<float>(
        [parts] { return parts.panel ? parts.panel->anchoredPosition().y : 0.f; },
        [parts](float y) {
            if (parts.Alive()) {
                parts.panel->set_anchoredPosition(Vec2(parts.panel->anchoredPosition().x, y));
            }
        },
        target, animationData->ScrollAnimationDuration);
    // The duration comes from the member and the ease from the argument, so a null argument leaves
    // the tween with its default ease.
    if (animData) {
        animData->SetAnimationEase(tween);
    }
    // The update callback runs after this call has returned and needs the tween to stop it, hence
    // the shared handle.
    auto handle = std::make_shared<Engine::Tween>(tween);
    tween.OnUpdate([parts, promise, handle] {
        if (!parts.Alive() && promise.IsPending()) {
            // Rejecting comes before Kill: the kill handler would otherwise find the promise
            // pending and report a cancellation instead of the destroyed part.
            promise.Reject(Destroyed());
            handle->Kill();
        }
    });
    tween.OnComplete([parts, promise] {
        if (!promise.IsPending()) {
            return;
        }
        if (!parts.Alive()) {
            promise.Reject(Destroyed());
            return;
        }
        if (parts.hasBand) {
            Place(parts.band.Get(), 0);
            parts.band->gameObject()->SetActive(false);
        } else {
            parts.from->gameObject()->SetActive(false);
        }
        // Screen and panel offsets cancel out at the end (1920 and -1920 in the example), so
        // setting both to 0 together leaves the incoming screen where it was seen.
        Place(parts.from.Get(), 0);
        Place(parts.to.Get(), 0);
        Place(parts.panel.Get(), 0);
        promise.Resolve();
    });
    // Killed from outside before it ended: the scroll is over without having arrived.
    tween.OnKill([promise] {
        if (promise.IsPending()) {
            promise.Reject(std::make_exception_ptr(Engine::OperationCanceledException(
                "ScrollTransition: the scroll was stopped before it ended")));
        }
    });
    return promise;
}

}  // namespace Tovu::UI

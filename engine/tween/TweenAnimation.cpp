/*
 * Builds a tween from the component's public settings and keeps a handle to it for the playback
 * methods. Awake calls CreateTween, which picks the tween by `property`, applies the shared
 * settings and connects the callbacks to the component's events. Play and Restart make the tween
 * anew if it was killed, but not before Awake has run. Pause, Rewind and Complete only pass the
 * call on, so they do nothing without a live tween.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/device/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Engine {

// Falls back to the component's own object whenever `target` yields null.
GameObject* TweenAnimation::animatedObject() const {
    if (GameObject* t = target.Get()) {
        return t;
    }
    return gameObject();
}

float TweenAnimation::TotalDuration() const {
    // Counts loops as SetLoops does, except that an endless tween counts as one. A delay of 0.5
    // with three loops of 2 s gives 6.5.
    int n = loops < 0 ? 1 : (loops == 0 ? 1 : loops);
    return delay + duration * static_cast<float>(n);
}

void TweenAnimation::Awake() {
    woken_ = true;
    CreateTween();
}

void TweenAnimation::OnDestroy() {
    // Killed without completing, so the property stays where it is and onComplete is not raised.
    KillTween(false);
}

void TweenAnimation::CreateTween() {
    // The old tween goes first so that two tweens never write the same property. Clearing the
    // handle as well leaves tween_ inert if one of the early returns below is taken.
    tween_.Kill();
    tween_ = Tween();
    GameObject* object = animatedObject();
    if (!object) {
        return;
    }
    Transform* t = object->transform();
    RectTransform* rt = object->rectTransform();
    auto needRect = [&]() {
        if (!rt) {
            Console::Error("TweenAnimation '" + name() + "': the property needs a RectTransform on '" +
                           object->name() + "'.");
        }
        return rt != nullptr;
    };
    // From() accepts only the tween's exact value type, so the Vec2 properties need `from2`;
    // passing the Vec3 `from` would throw InvalidOperationException.
    const Vec2 from2 = from.xy();
    const Vec2 to2 = to.xy();
    Tween made;
    switch (property) {
        case TweenProperty::LocalPosition:
            made = TransformTweens::LocalMove(t, to, duration);
            if (useFrom) {
                made.From(from);
            }
            break;
        case TweenProperty::Position:
            made = TransformTweens::Move(t, to, duration);
            if (useFrom) {
                made.From(from);
            }
            break;
        case TweenProperty::LocalScale:
            made = TransformTweens::Scale(t, to, duration);
            if (useFrom) {
                made.From(from);
            }
            break;
        case TweenProperty::AnchoredPosition:
        case TweenProperty::SizeDelta:
        case TweenProperty::AnchorMin:
        case TweenProperty::AnchorMax:
            if (!needRect()) {
                return;
            }
            made = property == TweenProperty::AnchoredPosition ? TransformTweens::AnchorPos(rt, to2, duration)
                   : property == TweenProperty::SizeDelta      ? TransformTweens::SizeDelta(rt, to2, duration)
                   : property == TweenProperty::AnchorMin      ? TransformTweens::AnchorMin(rt, to2, duration)
                                                          : TransformTweens::AnchorMax(rt, to2, duration);
            if (useFrom) {
                made.From(from2);
            }
            break;
        case TweenProperty::ShakePosition:
            // `to` serves as the strength here; `from` and `useFrom` are not read.
            made = TransformTweens::ShakePosition(t, duration, to, vibrato, randomness, snapping, fadeOut);
            break;
        case TweenProperty::Value: {
            if (!valueGetter || !valueSetter) {
                Console::Error("TweenAnimation '" + name() +
                               "': a Value tween needs valueGetter and valueSetter.");
                return;
            }
            made = Tweens::Current().To<float>(valueGetter, valueSetter, to.x, duration);
            // The TransformTweens helpers set the target themselves, but this tween comes straight
            // from the manager. Without this line it could not be found by the object.
            made.SetTarget(t);
            if (useFrom) {
                made.From(from.x);
            }
            break;
        }
    }
    made.SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetRelative(relative)
        .SetSnapping(snapping)
        .SetUpdate(ignoreTimeScale)
        .SetAutoKill(autoKill)
        .SetPaused(!autoPlay);
    // `ease` is not applied to a shake, while a curve below is applied to any property.
    if (property != TweenProperty::ShakePosition) {
        made.SetEase(ease);
    }
    // Must follow the ease, because SetEase(Ease) discards a curve.
    if (curve) {
        made.SetEase(*curve);
    }
    if (!id.empty()) {
        made.SetId(id);
    }
    // The callbacks hold a Ref instead of `this` and look the component up at each call. They
    // occupy the tween's OnStart and OnComplete slots, so setting those on tween() would cut off
    // the events.
    Ref<TweenAnimation> self(this);
    made.OnStart([self] {
        if (TweenAnimation* s = self.Get()) {
            s->onStart.Raise();
        }
    });
    made.OnComplete([self] {
        if (TweenAnimation* s = self.Get()) {
            s->onComplete.Raise();
        }
    });
    tween_ = made;
}

void TweenAnimation::Play() {
    // A paused tween goes on from where it stopped; a completed or killed one starts over, delay
    // included.
    if (!tween_.IsActive() || tween_.IsComplete()) {
        Restart();
        return;
    }
    tween_.Play();
}

void TweenAnimation::Pause() {
    tween_.Pause();
}

void TweenAnimation::Restart(bool includeDelay) {
    if (!tween_.IsActive()) {
        // Before Awake the settings may not be final, so nothing is made yet.
        if (!woken_) {
            return;
        }
        CreateTween();
    }
    // Also starts a tween just made with autoPlay off. If CreateTween gave up, the handle is inert
    // and this does nothing.
    tween_.Restart(includeDelay);
}

void TweenAnimation::Rewind(bool includeDelay) {
    tween_.Rewind(includeDelay);
}

void TweenAnimation::Complete() {
    tween_.Complete();
}

void TweenAnimation::KillTween(bool complete) {
    tween_.Kill(complete);
    tween_ = Tween();
}

}  // namespace Tovu::Engine

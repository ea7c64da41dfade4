/*
 * Builds tweens that read and write one property of a Transform or RectTransform. Most of the
 * public methods only choose a value type, a getter and a setter and hand them to Make, which
 * checks the pointer, wraps it in a Ref, asks a manager for the tween and sets its target.
 * ShakePosition goes through the same steps itself, because a shake takes a strength and not an
 * end value. The getters and setters can run long after the call has returned, so they reach the
 * transform through a Ref captured by copy.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Engine {

namespace {

// The current manager is looked up only when none was passed, at the moment the tween is made.
TweenManager& ManagerOr(TweenManager* manager) {
    return manager ? *manager : Tweens::Current();
}

// `what` is the public method's name and ends up in the message, as in "TransformTweens.LocalMove:
// the transform is null."
template <class T>
Ref<T> Checked(T* t, const char* what) {
    if (!t) {
        throw ArgumentNullException(std::string("TransformTweens.") + what + ": the transform is null.");
    }
    return Ref<T>(t);
}

// A tween of one property of a transform; `get` and `set` take the (live) transform. Going through a Ref
// means a write after the object is gone throws NullReferenceError, which kills the tween quietly.
template <class V, class T, class Get, class Set>
Tween Make(TweenManager* manager, T* t, const char* what, V to, float duration, Get get, Set set) {
    // The check comes first, so a null transform throws before a manager is looked up or a tween
    // exists.
    Ref<T> ref = Checked(t, what);
    // `ref`, `get` and `set` are captured by value because the closures outlive this call;
    // capturing by reference would leave them pointing into a finished stack frame.
    Tween tween = ManagerOr(manager).To<V>([ref, get] { return get(*ref); },
                                           [ref, set](V v) { set(*ref, v); }, to, duration);
    // Passing the typed pointer picks the SetTarget overload for engine Objects, which guards the
    // tween with the object and adds its GameObject as a second key.
    tween.SetTarget(t);
    return tween;
}

}  // namespace

Tween TransformTweens::LocalMove(Transform* t, Vec3 to, float duration, TweenManager* manager) {
    return Make<Vec3>(
        manager, t, "LocalMove", to, duration, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, Vec3 v) { x.set_localPosition(v); });
}

Tween TransformTweens::LocalMoveX(Transform* t, float to, float duration, TweenManager* manager) {
    return Make<float>(
        manager, t, "LocalMoveX", to, duration, [](Transform& x) { return x.localPosition().x; },
        [](Transform& x, float v) {
            // The position is read again at each write and only x is replaced, so a LocalMoveY can
            // run on the same transform at the same time. With the position at (3, 7, 0) and v =
            // 4, this writes (4, 7, 0).
            Vec3 p = x.localPosition();
            p.x = v;
            x.set_localPosition(p);
        });
}

Tween TransformTweens::LocalMoveY(Transform* t, float to, float duration, TweenManager* manager) {
    return Make<float>(
        manager, t, "LocalMoveY", to, duration, [](Transform& x) { return x.localPosition().y; },
        [](Transform& x, float v) {
            // x and z come from the live position, not from the one at the start, so changes made
            // to them between steps survive.
            Vec3 p = x.localPosition();
            p.y = v;
            x.set_localPosition(p);
        });
}

// Both the start value and the steps are in world space; mixing position() with
// set_localPosition() here would go wrong under a moved parent.
Tween TransformTweens::Move(Transform* t, Vec3 to, float duration, TweenManager* manager) {
    return Make<Vec3>(
        manager, t, "Move", to, duration, [](Transform& x) { return x.position(); },
        [](Transform& x, Vec3 v) { x.set_position(v); });
}

Tween TransformTweens::Scale(Transform* t, Vec3 to, float duration, TweenManager* manager) {
    return Make<Vec3>(
        manager, t, "Scale", to, duration, [](Transform& x) { return x.localScale(); },
        [](Transform& x, Vec3 v) { x.set_localScale(v); });
}

Tween TransformTweens::Scale(Transform* t, float uniform, float duration, TweenManager* manager) {
    // A uniform scale covers z as well: 2 becomes (2, 2, 2). A null transform is reported by the
    // other overload, under the name "Scale".
    return Scale(t, Vec3{uniform, uniform, uniform}, duration, manager);
}

Tween TransformTweens::ScaleX(Transform* t, float to, float duration, TweenManager* manager) {
    return Make<float>(
        manager, t, "ScaleX", to, duration, [](Transform& x) { return x.localScale().x; },
        [](Transform& x, float v) {
            // As with the single-axis moves, the other axes are read live, so ScaleX and ScaleY
            // can be combined.
            Vec3 s = x.localScale();
            s.x = v;
            x.set_localScale(s);
        });
}

Tween TransformTweens::ScaleY(Transform* t, float to, float duration, TweenManager* manager) {
    return Make<float>(
        manager, t, "ScaleY", to, duration, [](Transform& x) { return x.localScale().y; },
        [](Transform& x, float v) {
            Vec3 s = x.localScale();
            s.y = v;
            x.set_localScale(s);
        });
}

Tween TransformTweens::ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato,
                                     float randomness, bool snapping, bool fadeOut, TweenManager* manager) {
    Ref<Transform> ref = Checked(t, "ShakePosition");
    // `strength` and the settings after it go to the manager as they are; the transform is touched
    // only through the two closures.
    Tween tween = ManagerOr(manager).Shake([ref] { return ref->localPosition(); },
                                           [ref](Vec3 v) { ref->set_localPosition(v); }, duration, strength,
                                           vibrato, randomness, snapping, fadeOut);
    tween.SetTarget(t);
    return tween;
}

Tween TransformTweens::AnchorPos(RectTransform* t, Vec2 to, float duration, TweenManager* manager) {
    return Make<Vec2>(
        manager, t, "AnchorPos", to, duration, [](RectTransform& x) { return x.anchoredPosition(); },
        [](RectTransform& x, Vec2 v) { x.set_anchoredPosition(v); });
}

Tween TransformTweens::AnchorPosX(RectTransform* t, float to, float duration, TweenManager* manager) {
    return Make<float>(
        manager, t, "AnchorPosX", to, duration, [](RectTransform& x) { return x.anchoredPosition().x; },
        [](RectTransform& x, float v) {
            // y is read back at the moment of writing, which lets AnchorPosX and AnchorPosY run
            // together with different durations or eases.
            x.set_anchoredPosition({v, x.anchoredPosition().y});
        });
}

Tween TransformTweens::AnchorPosY(RectTransform* t, float to, float duration, TweenManager* manager) {
    return Make<float>(
        manager, t, "AnchorPosY", to, duration, [](RectTransform& x) { return x.anchoredPosition().y; },
        [](RectTransform& x, float v) {
            x.set_anchoredPosition({x.anchoredPosition().x, v});
        });
}

Tween TransformTweens::SizeDelta(RectTransform* t, Vec2 to, float duration, TweenManager* manager) {
    return Make<Vec2>(
        manager, t, "SizeDelta", to, duration, [](RectTransform& x) { return x.sizeDelta(); },
        [](RectTransform& x, Vec2 v) { x.set_sizeDelta(v); });
}

// Changes only the minimum anchor; moving both anchors takes a second tween from AnchorMax.
Tween TransformTweens::AnchorMin(RectTransform* t, Vec2 to, float duration, TweenManager* manager) {
    return Make<Vec2>(
        manager, t, "AnchorMin", to, duration, [](RectTransform& x) { return x.anchorMin(); },
        [](RectTransform& x, Vec2 v) { x.set_anchorMin(v); });
}

Tween TransformTweens::AnchorMax(RectTransform* t, Vec2 to, float duration, TweenManager* manager) {
    return Make<Vec2>(
        manager, t, "AnchorMax", to, duration, [](RectTransform& x) { return x.anchorMax(); },
        [](RectTransform& x, Vec2 v) { x.set_anchorMax(v); });
}

}  // namespace Tovu::Engine

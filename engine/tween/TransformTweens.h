#pragma once

#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace Tovu::Engine {

class RectTransform;
class Transform;
class TweenManager;

// Tweens of the common properties of scene transforms. Each tween targets the transform (and is found under
// its GameObject too), so it dies quietly with the object and `Kill(gameObject)` / `Kill(transform)` reach
// it. `manager` defaults to the current one (Tweens::Current). A null transform throws ArgumentNullException.
class TransformTweens {
public:
    static Tween LocalMove(Transform* t, Vec3 to, float duration, TweenManager* manager = nullptr);
    static Tween LocalMoveX(Transform* t, float to, float duration, TweenManager* manager = nullptr);
    static Tween LocalMoveY(Transform* t, float to, float duration, TweenManager* manager = nullptr);
    // World position.
    static Tween Move(Transform* t, Vec3 to, float duration, TweenManager* manager = nullptr);
    static Tween Scale(Transform* t, Vec3 to, float duration, TweenManager* manager = nullptr);
    static Tween Scale(Transform* t, float uniform, float duration, TweenManager* manager = nullptr);
    static Tween ScaleX(Transform* t, float to, float duration, TweenManager* manager = nullptr);
    static Tween ScaleY(Transform* t, float to, float duration, TweenManager* manager = nullptr);
    // A shake of the local position (see TweenManager::Shake).
    static Tween ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true,
                               TweenManager* manager = nullptr);

    static Tween AnchorPos(RectTransform* t, Vec2 to, float duration, TweenManager* manager = nullptr);
    static Tween AnchorPosX(RectTransform* t, float to, float duration, TweenManager* manager = nullptr);
    static Tween AnchorPosY(RectTransform* t, float to, float duration, TweenManager* manager = nullptr);
    static Tween SizeDelta(RectTransform* t, Vec2 to, float duration, TweenManager* manager = nullptr);
    static Tween AnchorMin(RectTransform* t, Vec2 to, float duration, TweenManager* manager = nullptr);
    static Tween AnchorMax(RectTransform* t, Vec2 to, float duration, TweenManager* manager = nullptr);
};

}  // namespace Tovu::Engine

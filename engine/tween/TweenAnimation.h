#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"

namespace Tovu::Engine {

// What an authored tween changes.
enum class TweenProperty {
    LocalPosition,     // Vec3
    Position,          // world position, Vec3
    AnchoredPosition,  // x, y of from/to (RectTransform)
    LocalScale,        // Vec3
    SizeDelta,         // x, y of from/to (RectTransform)
    AnchorMin,         // x, y of from/to (RectTransform)
    AnchorMax,         // x, y of from/to (RectTransform)
    ShakePosition,     // a shake of the local position with strength `to`
    Value,             // x of from/to, read and written through valueGetter/valueSetter (an alpha, a fill)
};

// A tween set up on a scene object by its builder: which property of which object, from/to, duration,
// delay, ease or curve, loops, id and whether it plays by itself. The tween is made when the component wakes
// (playing when autoPlay, else paused, waiting for Play or a by-id call) and is kept after it completes
// (autoKill off by default) so it can be rewound and replayed; it is killed when the component is
// destroyed, and dies quietly with the animated object. Its target is the animated object's transform, found
// by target under that GameObject too, so `TweenManager::Play(itemObject, "In_Gold")` reaches it.
//
// Settings are read when the tween is made: change them, then call CreateTween to apply them.
class TweenAnimation : public Behaviour {
public:
    TweenProperty property = TweenProperty::LocalPosition;
    // The object whose property changes; unset: this component's object.
    Ref<GameObject> target;
    Vec3 from{};
    // Start from `from`; otherwise from the property's value when the tween first starts.
    bool useFrom = false;
    Vec3 to{};
    bool relative = false;
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    // Shapes the progress instead of `ease` when set.
    std::optional<AnimationCurve> curve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::string id;
    bool autoPlay = true;
    bool autoKill = false;
    bool ignoreTimeScale = false;
    bool snapping = false;
    // ShakePosition only.
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    // Value only.
    std::function<float()> valueGetter;
    std::function<void(float)> valueSetter;

    Event<> onStart{RaisePolicy::Guarded, "TweenAnimation.OnStart"};
    Event<> onComplete{RaisePolicy::Guarded, "TweenAnimation.OnComplete"};

    // The tween made from the settings; inert before the component woke or after it was killed.
    Tween tween() const { return tween_; }
    GameObject* animatedObject() const;
    // Delay plus all loops (one loop counted for an endless tween): how long "play from the start" lasts.
    float TotalDuration() const;

    // (Re)makes the tween from the current settings, killing the previous one; paused unless autoPlay.
    void CreateTween();
    // Plays; a completed or killed tween plays again from the start.
    void Play();
    void Pause();
    // From the start (with its delay unless told otherwise) and playing; remade first when it was killed.
    void Restart(bool includeDelay = true);
    void Rewind(bool includeDelay = true);
    void Complete();
    void KillTween(bool complete = false);
    bool hasWoken() const { return woken_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Tween tween_;
    bool woken_ = false;
};

}  // namespace Tovu::Engine

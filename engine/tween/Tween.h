#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenKey.h"

namespace Tovu::Engine {

class TweenManager;
namespace Detail {
class TweenCore;
}

// A handle on one tween (a value tween, a delayed call, a shake or a sequence) in a TweenManager. Copyable
// and cheap. Handles are generational: once the tween has been killed (or has completed and auto-killed)
// every handle to it is inert — queries answer "not active", setters and controls do nothing — and it can
// never reach a newer tween that reuses the slot. A default-constructed handle is inert too.
//
// Settings are chained: `mgr.To(...).SetDelay(0.5f).SetEase(Ease::OutBack).SetId("In_Gold")`. They are meant
// to be made before the tween starts (its first step after the delay); changing loops or duration of a tween
// nested in a sequence after appending it has no effect on the sequence's timing.
//
// Controls are safe to call from inside the tween's own callbacks. A tween nested in a sequence is driven by
// its sequence: controlling it directly (Play, Kill, Complete, ...) does nothing.
class Tween {
public:
    Tween() = default;

    // --- state ---
    // True until the tween is killed; a completed tween that is not auto-killed stays active.
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const;
    // True once the tween has begun to play (its delay has passed) since it was created or last rewound.
    bool IsStarted() const;
    // Seconds of one loop, or of all loops (and the delay excluded) with includeLoops; infinity for endless.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended, within the current loop or over all loops.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    float timeScale() const;
    TweenKey id() const;
    TweenKey target() const;

    // --- settings ---
    Tween& SetId(TweenKey id);
    // An engine Object as id also guards the tween: it is killed quietly once the object dies.
    template <class T>
    requires std::is_base_of_v<Object, T> Tween& SetId(const T* object) {
        return SetId(TweenKey::Guarded(object));
    }
    // The object the tween changes. Operations by target find it under `target` and also under `alsoMatches`
    // (the scene helpers pass a component and its GameObject). An engine Object target that dies kills the
    // tween quietly: no callbacks run and nothing is logged.
    Tween& SetTarget(TweenKey target, TweenKey alsoMatches = {});
    // An engine Object as target guards the tween the same way. A component target is also found under its
    // GameObject, so `Kill(gameObject)` reaches the tweens of the object's transform.
    template <class T>
    requires std::is_base_of_v<Object, T> Tween& SetTarget(const T* object, TweenKey alsoMatches = {}) {
        if constexpr (requires { object->gameObject(); }) {
            if (object && alsoMatches.empty()) {
                alsoMatches = TweenKey(object->gameObject());
            }
        }
        return SetTarget(TweenKey::Guarded(object), std::move(alsoMatches));
    }
    // Seconds before the tween starts; scaled by the tween's time scale like the rest of it.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease, EaseParams params = {});
    // The curve shapes the progress: its time axis (from 0 to its last key) is stretched over each loop.
    Tween& SetEase(AnimationCurve curve);
    // -1 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value to the target's current value instead.
    Tween& From();
    // Starts from `value` instead of the value read when the tween starts. The type must be the tween's value
    // type exactly (std::int64_t for a whole-number tween); anything else throws InvalidOperationException.
    template <class T>
    Tween& From(const T& value) {
        return SetStartValue(typeid(T), &value);
    }
    // Rounds every written value to whole numbers.
    Tween& SetSnapping(bool snapping = true);
    // True: the tween advances with unscaled (real) frame time and runs in the unscaled pass.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Whether the tween is killed when it completes (the default). A tween kept alive can be rewound and
    // restarted; it still holds its slot until killed.
    Tween& SetAutoKill(bool autoKill);
    // Multiplies the time the tween receives (its delay included); can itself be tweened.
    Tween& SetTimeScale(float scale);
    // Paused tweens do not advance; tweens are created playing.
    Tween& SetPaused(bool paused = true);

    // --- callbacks (each runs guarded: a failure is reported and the frame goes on) ---
    // When the tween begins to play, after its delay (again after a rewind or restart).
    Tween& OnStart(std::function<void()> callback);
    // After every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    // When the last loop ends (or Complete is called); before OnKill.
    Tween& OnComplete(std::function<void()> callback);
    // When the tween is killed, whatever the reason, except a quiet kill after its target died.
    Tween& OnKill(std::function<void()> callback);

    // --- controls ---
    void Play();
    void Pause();
    void TogglePause();
    // Kills the tween; with complete, completes it first (OnComplete, then OnKill).
    void Kill(bool complete = false);
    // Jumps to the end: for an endless tween, to the end of the current loop.
    void Complete();
    // Back to the start values, paused. includeDelay: the delay is waited again, otherwise skipped.
    void Rewind(bool includeDelay = true);
    // Rewind and play.
    void Restart(bool includeDelay = true);

    TweenManager* manager() const;
    // Same tween (same slot and generation of the same manager).
    bool operator==(const Tween& other) const {
        return manager_ == other.manager_ && index_ == other.index_ && generation_ == other.generation_;
    }

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, std::weak_ptr<void> managerLife, std::uint32_t index,
          std::uint32_t generation)
        : manager_(manager), managerLife_(std::move(managerLife)), index_(index), generation_(generation) {}

    // The live tween, or null when the handle is inert.
    Detail::TweenCore* Core() const;
    Tween& SetStartValue(const std::type_info& type, const void* value);

    TweenManager* manager_ = nullptr;
    std::weak_ptr<void> managerLife_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Tovu::Engine

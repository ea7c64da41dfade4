#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenKey.h"
#include "engine/tween/TweenTraits.h"

namespace Tovu::Engine {

namespace Detail {
class TweenCore;
class SequenceCore;
}  // namespace Detail

// Owns and runs the tweens of one engine. Each frame, after the animators, every scaled tween advances by the
// frame's scaled time (UpdateScaled), then every tween that ignores the time scale by the unscaled time
// (UpdateUnscaled). Tweens advance in creation order; a tween created during a pass (from a callback) is
// first stepped in the next pass of its kind, while one created earlier in the frame gets this frame's time.
// Kills during the update (from callbacks) are marked at once — the tween stops and every handle to it turns
// inert — and the slots are reclaimed when the outermost manager call returns.
//
// Every user callback and every getter/setter runs guarded: a failure escaping a callback is reported with
// Console::ReportUnhandled(e, "Tween.<callback>") and the frame goes on. A getter or setter that throws
// NullReferenceError (its object is gone) kills the tween quietly; any other failure there is reported as
// "Tween.Update" and kills the tween.
class TweenManager {
public:
    TweenManager();
    // Drops every tween without running callbacks.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- creating tweens (all start playing, in the scaled pass, with the default ease OutQuad) ---

    // A tween of a value from what `getter` returns when the tween starts to `endValue`.
    template <Tweenable T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration);
    // The same from a given start value.
    template <Tweenable T>
    Tween FromTo(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T startValue, T endValue,
                 float duration) {
        return To<T>(std::move(getter), std::move(setter), endValue, duration).From(startValue);
    }
    // Only the alpha of a colour (the other channels are left as they are at each step).
    Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                  float duration);
    // Calls `callback` after `seconds`. By default it ignores the time scale (real seconds).
    Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);
    Sequence CreateSequence();
    // A shake around the current value (a position): `strength` per axis, `vibrato` swings per second,
    // `randomness` in degrees (0..180) of how far each swing may turn from straight back. It ends exactly at
    // the start value. Default ease Linear.
    Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                int vibrato = 10, float randomness = 90, bool snapping = false, bool fadeOut = true);
    // A tween of another tween's time scale. It dies quietly when that tween dies.
    Tween TweenTimeScale(const Tween& tween, float endValue, float duration);

    // --- the frame ---
    // The scaled pass (Time::deltaTime), then the unscaled pass (Time::unscaledDeltaTime).
    void UpdateScaled(float deltaTime);
    void UpdateUnscaled(float unscaledDeltaTime);
    // Both passes.
    void Update(float deltaTime, float unscaledDeltaTime);
    bool IsUpdating() const { return updating_; }

    // --- by id or target (top-level tweens only; a key matches a tween's id or its target) ---
    // Each returns how many tweens it acted on.
    int Kill(const TweenKey& idOrTarget, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const TweenKey& idOrTarget);
    int Rewind(const TweenKey& idOrTarget, bool includeDelay = true);
    int Restart(const TweenKey& idOrTarget, bool includeDelay = true);
    int Play(const TweenKey& idOrTarget);
    // Plays the tweens whose target is `target` and whose id is `id`.
    int Play(const TweenKey& target, const TweenKey& id);
    int Pause(const TweenKey& idOrTarget);
    // True when an active (not killed) tween matches; with alsoCheckIfPlaying it must also be playing.
    bool IsTweening(const TweenKey& idOrTarget, bool alsoCheckIfPlaying = false) const;
    // Active tweens in creation order.
    std::vector<Tween> TweensById(const TweenKey& id, bool playingOnly = false) const;
    std::vector<Tween> TweensByTarget(const TweenKey& target, bool playingOnly = false) const;
    std::vector<Tween> ActiveTweens() const;
    // Active top-level tweens.
    int ActiveCount() const;

    // The random source of shakes; fix the seed to make shakes repeat.
    void SetShakeSeed(std::uint32_t seed) { random_.Seed(seed); }

private:
    friend class Tween;
    friend class Sequence;
    friend class Detail::TweenCore;
    friend class Detail::SequenceCore;

    struct Slot {
        std::unique_ptr<Detail::TweenCore> core;
        std::uint32_t generation = 1;
    };
    // Held by every public entry point: slots are reclaimed when the outermost one returns.
    class Busy {
    public:
        explicit Busy(TweenManager& m) : m_(m) { ++m_.depth_; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& m_;
    };

    template <class Core, class... Args>
    Core& Create(Args&&... args) {
        auto core = std::make_unique<Core>(*this, std::forward<Args>(args)...);
        Core& ref = *core;
        Adopt(std::move(core));
        return ref;
    }
    void Adopt(std::unique_ptr<Detail::TweenCore> core);
    Tween HandleOf(const Detail::TweenCore& core) const;
    Detail::TweenCore* Resolve(std::uint32_t index, std::uint32_t generation) const;
    bool Alive() const { return !destroying_; }

    // Controls on one tween (top-level unless said).
    void RunPass(float dt, bool unscaled);
    void Step(Detail::TweenCore& core, float dt);
    void KillCore(Detail::TweenCore& core, bool complete);
    void KillQuietly(Detail::TweenCore& core);
    void CompleteCore(Detail::TweenCore& core);
    void RewindCore(Detail::TweenCore& core, bool includeDelay);
    void RestartCore(Detail::TweenCore& core, bool includeDelay);
    // Nests `child` in `sequence` at `at` seconds; false (with a warning) when it cannot be nested.
    bool Nest(Detail::SequenceCore& sequence, const Tween& child, double at, bool join);

    void MarkKilled(Detail::TweenCore& core, bool quiet);
    void BumpTree(Detail::TweenCore& core);
    // Runs a step of `core` that may call its getter/setter; failures there end the tween (see the class).
    template <class F>
    void Guarded(Detail::TweenCore& core, F&& f);
    void Sweep();

    template <class Pred>
    std::vector<Tween> Collect(Pred&& pred) const;
    template <class Pred, class Op>
    int ForEach(Pred&& pred, Op&& op);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> roots_;
    std::vector<std::uint32_t> killed_;
    bool rootsDirty_ = false;
    int depth_ = 0;
    bool updating_ = false;
    bool destroying_ = false;
    Random random_;
    std::shared_ptr<int> life_;
};

}  // namespace Tovu::Engine

#include "engine/tween/ValueTweenCore.h"

namespace Tovu::Engine {

template <Tweenable T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    auto& core = Create<Detail::ValueTweenCore<T>>(std::move(getter), std::move(setter), endValue, duration);
    return HandleOf(core);
}

}  // namespace Tovu::Engine

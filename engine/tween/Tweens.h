#pragma once

#include <functional>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace Tovu::Engine {

// Shortcuts over the current TweenManager, for game code that reaches tweens the way it reaches Time:
// `Tweens::Kill("show")`, `Tweens::DelayedCall(0.1f, fn)`. The current manager is the one installed with
// ScopedCurrent, or else the running engine's own (EngineTweens, made on first use). With neither, creating
// a tween throws InvalidOperationException, while kills and queries do nothing and answer "none" (teardown
// paths call them after the engine is gone).
class Tweens {
public:
    // The current manager, or null (never makes one).
    static TweenManager* current();
    // The current manager, made for the running engine when it has none yet.
    static TweenManager& Current();

    // Makes `manager` current for its lifetime, and puts the previous one back afterwards.
    class ScopedCurrent {
    public:
        explicit ScopedCurrent(TweenManager& manager);
        ~ScopedCurrent();
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        TweenManager* previous_;
        TweenManager* mine_;
    };

    template <Tweenable T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return Current().To<T>(std::move(getter), std::move(setter), endValue, duration);
    }
    template <Tweenable T>
    static Tween FromTo(std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(T)>> setter, T startValue, T endValue,
                        float duration) {
        return Current().FromTo<T>(std::move(getter), std::move(setter), startValue, endValue, duration);
    }
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration) {
        return Current().ToAlpha(std::move(getter), std::move(setter), endAlpha, duration);
    }
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true) {
        return Current().DelayedCall(seconds, std::move(callback), ignoreTimeScale);
    }
    static Sequence CreateSequence() { return Current().CreateSequence(); }
    static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                       Vec3 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                       bool fadeOut = true) {
        return Current().Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                               snapping, fadeOut);
    }
    static Tween TweenTimeScale(const Tween& tween, float endValue, float duration) {
        return Current().TweenTimeScale(tween, endValue, duration);
    }

    static int Kill(const TweenKey& idOrTarget, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const TweenKey& idOrTarget);
    static int Rewind(const TweenKey& idOrTarget, bool includeDelay = true);
    static int Restart(const TweenKey& idOrTarget, bool includeDelay = true);
    static int Play(const TweenKey& idOrTarget);
    static int Play(const TweenKey& target, const TweenKey& id);
    static int Pause(const TweenKey& idOrTarget);
    static bool IsTweening(const TweenKey& idOrTarget, bool alsoCheckIfPlaying = false);
    static std::vector<Tween> TweensById(const TweenKey& id, bool playingOnly = false);
    static std::vector<Tween> TweensByTarget(const TweenKey& target, bool playingOnly = false);
};

}  // namespace Tovu::Engine

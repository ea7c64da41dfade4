#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenKey.h"

namespace Tovu::Engine {
class TweenManager;
}

namespace Tovu::Engine::Detail {

class SequenceCore;

// The state of one tween inside a TweenManager; handles reach it through the manager's slot table. Subclasses
// say what one loop does (Apply at a time within a loop); the base carries the settings, the callbacks and
// the common progression over delay and loops.
//
// Re-entrancy: callbacks may kill, complete, rewind or restart this tween (or its sequence). Every such
// control bumps `version`; progression code compares the version after each callback and stops when it moved.
class TweenCore {
public:
    explicit TweenCore(TweenManager& owner) : manager(owner) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Seconds of one loop (the delay not included).
    virtual double LoopDuration() const = 0;
    // Reads what the tween starts from; runs once, before the first Apply.
    virtual void Startup() {}
    // Sets the state at `t` seconds into loop number `loop` (0-based), t in [0, LoopDuration()].
    virtual void Apply(std::int64_t loop, double t) = 0;
    // Puts the target back to the start of the first loop (only called once started up).
    virtual void ResetToStart() { Apply(0, 0); }
    // False when an engine Object used as id or target (or, for a sequence, by a nested tween) has died.
    virtual bool KeysAlive() const { return id.IsAlive() && target.IsAlive() && alias.IsAlive(); }
    virtual bool SetStartValue(const std::type_info& /*type*/, const void* /*value*/) { return false; }
    virtual SequenceCore* AsSequence() { return nullptr; }

    // Loops counted: -1 for endless, otherwise at least 1.
    int LoopCount() const { return loops < 0 ? -1 : (loops == 0 ? 1 : loops); }
    // Seconds of all loops; infinity when endless.
    double PlayDuration() const;
    // Delay plus all loops, with an endless tween counted as one loop (the span it takes in a sequence).
    double SpanInSequence() const;
    std::int64_t CurrentLoop() const;
    float Eased(double u) const;

    // Plays to `pos` seconds after the delay: starts up, fires OnStart on the first call, applies the value,
    // fires OnUpdate and, at the end, OnComplete (then auto-kills a top-level tween). forceEnd completes an
    // endless tween at the end of its current loop. Returns false when a callback changed the tween's course.
    bool GotoPlay(double pos, bool forceEnd = false);
    // Runs a user callback guarded; the failure is reported under `where`.
    void Fire(const std::function<void()>& callback, const char* where);

    TweenManager& manager;
    std::uint32_t slot = 0;
    SequenceCore* parent = nullptr;

    // Settings.
    TweenKey id;
    TweenKey target;
    TweenKey alias;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float timeScale = 1;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    Ease ease = kDefaultEase;
    EaseParams easeParams;
    std::shared_ptr<const AnimationCurve> curve;
    bool relative = false;
    bool from = false;
    bool snapping = false;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    // Runs at the end just before onComplete (the delayed call's action).
    std::function<void()> endAction;

    // State.
    bool playing = true;
    bool initialized = false;
    bool started = false;
    bool complete = false;
    bool killed = false;
    double delayElapsed = 0;
    double position = 0;
    std::uint64_t version = 0;
};

// Nothing but time: a delayed call, or a pause.
class IntervalCore final : public TweenCore {
public:
    IntervalCore(TweenManager& owner, double seconds) : TweenCore(owner), seconds_(seconds) {}
    double LoopDuration() const override { return seconds_; }
    void Apply(std::int64_t, double) override {}

private:
    double seconds_;
};

}  // namespace Tovu::Engine::Detail

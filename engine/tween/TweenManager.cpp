/*
 * Owns the tweens in numbered slots, steps them in each pass and carries out controls on single
 * tweens or on those matching an id or target. Handles name a slot and its generation, and Resolve
 * turns them back into a core. A kill only marks the core; the outermost Busy scope sweeps marked
 * cores when it closes, so pointers stay valid while callbacks run. Tweens in a sequence are left
 * to it: passes and lookups skip cores with a parent. The scaled and the unscaled pass share one
 * walk over the roots, told apart by ignoreTimeScale.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeCore.h"
#include "engine/tween/TweenCore.h"

namespace Tovu::Engine {

using Detail::SequenceCore;
using Detail::TweenCore;

namespace {

TweenCore& RootOf(TweenCore& core) {
    TweenCore* c = &core;
    while (c->parent) {
        c = c->parent;
    }
    return *c;
}

bool Matches(const TweenCore& core, const TweenKey& key) {
    // Two empty keys compare equal, so without the empty check a call with no key would match
    // tweens that lack an id, target or alias.
    return !key.empty() && (core.id == key || core.target == key || core.alias == key);
}

bool IsTopLevelActive(const TweenCore* core) {
    return core && !core->killed && !core->parent;
}

bool IsPlayingNow(const TweenCore& core) {
    return core.playing && !core.complete;
}

template <class F>
void ForEachDescendant(TweenCore& core, F&& f) {
    if (SequenceCore* seq = core.AsSequence()) {
        for (const auto& item : seq->items()) {
            if (item.tween) {
                f(*item.tween);
                ForEachDescendant(*item.tween, f);
            }
        }
    }
}

}  // namespace

TweenManager::Busy::~Busy() {
    if (--m_.depth_ == 0) {
        m_.Sweep();
    }
}

TweenManager::TweenManager() : life_(std::make_shared<int>(0)) {}

TweenManager::~TweenManager() {
    destroying_ = true;
    life_.reset();
    // Destroyed outside the table so that anything a captured callback does on destruction finds it empty.
    std::vector<Slot> slots = std::move(slots_);
    slots_.clear();
    roots_.clear();
    killed_.clear();
    free_.clear();
    slots.clear();
}

void TweenManager::Adopt(std::unique_ptr<TweenCore> core) {
    std::uint32_t index;
    // A freed slot keeps the generation Sweep gave it, so handles to the former tween do not
    // resolve to the new one.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    core->slot = index;
    slots_[index].core = std::move(core);
    roots_.push_back(index);
}

Tween TweenManager::HandleOf(const TweenCore& core) const {
    return Tween(const_cast<TweenManager*>(this), life_, core.slot, slots_[core.slot].generation);
}

TweenCore* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const {
    if (destroying_ || index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[index];
    // A killed core still sits in its slot until the sweep, but handles already treat it as gone.
    if (slot.generation != generation || !slot.core || slot.core->killed) {
        return nullptr;
    }
    return slot.core.get();
}

// --- creation ---

Tween TweenManager::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                            float duration) {
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](float a) {
        // The colour is read again on each set, so red, green and blue changed by other code
        // during the fade are kept.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return To<float>(get, set, endAlpha, duration);
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    // Zero or negative seconds give a length of 0, whose end is reached at the first step that
    // plays it.
    auto& core = Create<Detail::IntervalCore>(std::max(0.f, seconds));
    core.endAction = std::move(callback);
    core.ignoreTimeScale = ignoreTimeScale;
    core.ease = Ease::Linear;
    return HandleOf(core);
}

Sequence TweenManager::CreateSequence() {
    return Sequence(HandleOf(Create<SequenceCore>()));
}

Tween TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                          Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    Detail::ShakeCore::Settings settings{duration, strength, vibrato, randomness, fadeOut};
    auto& core = Create<Detail::ShakeCore>(std::move(getter), std::move(setter), settings, random_);
    core.snapping = snapping;
    return HandleOf(core);
}

Tween TweenManager::TweenTimeScale(const Tween& tween, float endValue, float duration) {
    // The getter falls back to 1 for a dead tween, so reading the start value does not throw; the
    // setter is what ends this tween.
    auto get = [tween] { return tween.IsActive() ? tween.timeScale() : 1.f; };
    auto set = [tween](float v) {
        if (!tween.IsActive()) {
            // The scaled tween is gone: this one ends with it, quietly.
            throw NullReferenceError("The tween whose time scale is tweened has been killed.");
        }
        Tween(tween).SetTimeScale(v);
    };
    return To<float>(get, set, endValue, duration);
}

// --- the frame ---

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    UpdateScaled(deltaTime);
    UpdateUnscaled(unscaledDeltaTime);
}

void TweenManager::UpdateScaled(float deltaTime) {
    RunPass(deltaTime, false);
}

void TweenManager::UpdateUnscaled(float unscaledDeltaTime) {
    RunPass(unscaledDeltaTime, true);
}

void TweenManager::RunPass(float dt, bool unscaled) {
    // A callback that asks for another pass gets nothing, so tweens are not stepped from inside a
    // step.
    if (destroying_ || updating_) {
        return;
    }
    Busy busy(*this);
    updating_ = true;
    // Tweens created during the pass (appended past `n`) wait for the next pass of their kind.
    const std::size_t n = roots_.size();
    for (std::size_t i = 0; i < n && !destroying_; ++i) {
        // slots_ may grow while callbacks create tweens, so the core is looked up by index each
        // time; the core itself does not move.
        TweenCore* core = slots_[roots_[i]].core.get();
        if (!IsTopLevelActive(core) || core->ignoreTimeScale != unscaled) {
            continue;
        }
        Step(*core, dt);
    }
    updating_ = false;
}

void TweenManager::Step(TweenCore& core, float dt) {
    if (core.killed || core.parent || !core.playing || core.complete) {
        return;
    }
    if (!core.KeysAlive()) {
        KillQuietly(core);
        return;
    }
    double d = static_cast<double>(dt) * core.timeScale;
    // NaN, zero and negative steps become 0 and an infinite one becomes 1e9 s, which keeps the
    // position finite. A step of 0 still goes on, so a tween without delay fires OnStart and
    // OnUpdate at zero time.
    if (!(d > 0) || std::isinf(d)) {
        d = d > 0 ? 1e9 : 0;
    }
    if (core.delayElapsed < core.delay) {
        core.delayElapsed += d;
        if (core.delayElapsed < core.delay) {
            return;
        }
        // Time beyond the delay is played at once: a delay of 0.1 s and a step of 0.25 s leave
        // 0.15 s for the loops.
        d = core.delayElapsed - core.delay;
        core.delayElapsed = core.delay;
    }
    Guarded(core, [&] { core.GotoPlay(core.position + d); });
}

template <class F>
void TweenManager::Guarded(TweenCore& core, F&& f) {
    // Fire deals with exceptions from callbacks, so what arrives here comes from the likes of
    // getters and setters. The root is killed with all that is nested in it: quietly when an
    // object was gone, otherwise after a report and with OnKill.
    try {
        f();
    } catch (const NullReferenceError&) {
        KillQuietly(RootOf(core));
    } catch (...) {
        Console::ReportUnhandled(std::current_exception(), "Tween.Update");
        KillCore(RootOf(core), false);
    }
}

// --- controls on one tween ---

void TweenManager::BumpTree(TweenCore& core) {
    // A GotoPlay still running further up the stack, in this core or one nested in it, sees the
    // new version and stops.
    ++core.version;
    ForEachDescendant(core, [](TweenCore& c) { ++c.version; });
}

void TweenManager::MarkKilled(TweenCore& core, bool quiet) {
    if (core.killed) {
        return;
    }
    // A tween whose id or target object has died must not call back into it.
    quiet = quiet || !core.KeysAlive();
    BumpTree(core);
    // Flags go up on the whole tree before the first OnKill runs, so a callback that kills again
    // or asks whether the tween is active finds it dead already.
    core.killed = true;
    killed_.push_back(core.slot);
    std::vector<TweenCore*> nested;
    ForEachDescendant(core, [&](TweenCore& c) {
        c.killed = true;
        killed_.push_back(c.slot);
        nested.push_back(&c);
    });
    if (quiet) {
        return;
    }
    core.Fire(core.onKill, "Tween.OnKill");
    for (TweenCore* c : nested) {
        c->Fire(c->onKill, "Tween.OnKill");
    }
}

void TweenManager::KillQuietly(TweenCore& core) {
    Busy busy(*this);
    MarkKilled(core, true);
}

void TweenManager::KillCore(TweenCore& core, bool complete) {
    if (core.killed || core.parent) {
        return;
    }
    Busy busy(*this);
    if (complete && !core.complete) {
        CompleteCore(core);
        // With autoKill, completing has killed the tween already, and a callback may have done so
        // too.
        if (core.killed) {
            return;
        }
    }
    MarkKilled(core, false);
}

void TweenManager::CompleteCore(TweenCore& core) {
    if (core.killed || core.parent || core.complete) {
        return;
    }
    Busy busy(*this);
    if (!core.KeysAlive()) {
        MarkKilled(core, true);
        return;
    }
    BumpTree(core);
    // The delay counts as spent, so completing a tween that still waits plays it to the end in one
    // go, OnStart included.
    core.delayElapsed = core.delay;
    const bool endless = core.LoopCount() < 0;
    // Endless tweens have no final position; forceEnd takes them to the end of the loop they are
    // in, so 1.2 s into 0.5 s loops becomes 1.5 s.
    Guarded(core, [&] { core.GotoPlay(endless ? core.position : core.PlayDuration(), endless); });
}

void TweenManager::RewindCore(TweenCore& core, bool includeDelay) {
    if (core.killed || core.parent) {
        return;
    }
    Busy busy(*this);
    if (!core.KeysAlive()) {
        MarkKilled(core, true);
        return;
    }
    BumpTree(core);
    core.playing = false;
    core.complete = false;
    // Clearing started lets OnStart fire again, while initialized stays set, so Startup does not
    // read the start value a second time.
    core.started = false;
    core.position = 0;
    // Without the delay, delayElapsed is put at its full length, as if the wait were over.
    core.delayElapsed = includeDelay ? 0 : core.delay;
    if (core.initialized) {
        Guarded(core, [&] { core.ResetToStart(); });
    }
}

void TweenManager::RestartCore(TweenCore& core, bool includeDelay) {
    if (core.killed || core.parent) {
        return;
    }
    Busy busy(*this);
    RewindCore(core, includeDelay);
    if (!core.killed) {
        core.playing = true;
    }
}

bool TweenManager::Nest(SequenceCore& sequence, const Tween& child, double at, bool join) {
    TweenCore* c = child.Core();
    if (!c || child.manager_ != this) {
        return false;
    }
    if (sequence.locked()) {
        Console::Warning("Tween: a sequence cannot take new items once it has started or been nested.");
        return false;
    }
    bool isAncestor = false;
    // Walking up the parents rules out a sequence that would contain itself, on which
    // ForEachDescendant would never return.
    for (TweenCore* s = &sequence; s; s = s->parent) {
        isAncestor = isAncestor || s == c;
    }
    if (isAncestor || c->parent || c->initialized || c->delayElapsed > 0) {
        Console::Warning(
            "Tween: only a fresh tween (not started, not in a sequence) can be added to a sequence.");
        return false;
    }
    if (join) {
        at = sequence.lastInsert();
    }
    sequence.Insert(at, c);
    // The child's index is still in roots_; it is passed over for having a parent until the next
    // sweep drops it.
    rootsDirty_ = true;
    return true;
}

// --- by id or target ---

template <class Pred>
std::vector<Tween> TweenManager::Collect(Pred&& pred) const {
    std::vector<Tween> out;
    if (destroying_) {
        return out;
    }
    for (std::uint32_t index : roots_) {
        const TweenCore* core = slots_[index].core.get();
        if (IsTopLevelActive(core) && pred(*core)) {
            out.push_back(HandleOf(*core));
        }
    }
    return out;
}

template <class Pred, class Op>
int TweenManager::ForEach(Pred&& pred, Op&& op) {
    if (destroying_) {
        return 0;
    }
    Busy busy(*this);
    int count = 0;
    // A snapshot of handles: the operations run callbacks, which may create or kill tweens.
    for (const Tween& t : Collect(pred)) {
        // Resolved at its turn: a tween killed by an earlier operation is neither touched nor
        // counted.
        if (TweenCore* core = t.Core()) {
            op(*core);
            ++count;
        }
    }
    return count;
}

int TweenManager::Kill(const TweenKey& idOrTarget, bool complete) {
    return ForEach([&](const TweenCore& c) { return Matches(c, idOrTarget); },
                   [&](TweenCore& c) { KillCore(c, complete); });
}

int TweenManager::KillAll(bool complete) {
    return ForEach([](const TweenCore&) { return true; }, [&](TweenCore& c) { KillCore(c, complete); });
}

int TweenManager::Complete(const TweenKey& idOrTarget) {
    return ForEach([&](const TweenCore& c) { return Matches(c, idOrTarget); },
                   [&](TweenCore& c) { CompleteCore(c); });
}

int TweenManager::Rewind(const TweenKey& idOrTarget, bool includeDelay) {
    return ForEach([&](const TweenCore& c) { return Matches(c, idOrTarget); },
                   [&](TweenCore& c) { RewindCore(c, includeDelay); });
}

int TweenManager::Restart(const TweenKey& idOrTarget, bool includeDelay) {
    return ForEach([&](const TweenCore& c) { return Matches(c, idOrTarget); },
                   [&](TweenCore& c) { RestartCore(c, includeDelay); });
}

int TweenManager::Play(const TweenKey& idOrTarget) {
    // Only the flag is set, so a completed tween stays at its end until it is rewound or
    // restarted.
    return ForEach([&](const TweenCore& c) { return Matches(c, idOrTarget); },
                   [&](TweenCore& c) { c.playing = true; });
}

int TweenManager::Play(const TweenKey& target, const TweenKey& id) {
    return ForEach(
        [&](const TweenCore& c) {
            return !id.empty() && c.id == id && !target.empty() && (c.target == target || c.alias == target);
        },
        [&](TweenCore& c) { c.playing = true; });
}

int TweenManager::Pause(const TweenKey& idOrTarget) {
    return ForEach([&](const TweenCore& c) { return Matches(c, idOrTarget); },
                   [&](TweenCore& c) { c.playing = false; });
}

bool TweenManager::IsTweening(const TweenKey& idOrTarget, bool alsoCheckIfPlaying) const {
    if (destroying_) {
        return false;
    }
    for (std::uint32_t index : roots_) {
        const TweenCore* core = slots_[index].core.get();
        // A tween whose object has died may linger until its next step, so its keys are checked
        // here to report it as gone.
        if (IsTopLevelActive(core) && core->KeysAlive() && Matches(*core, idOrTarget) &&
            (!alsoCheckIfPlaying || IsPlayingNow(*core))) {
            return true;
        }
    }
    return false;
}

std::vector<Tween> TweenManager::TweensById(const TweenKey& id, bool playingOnly) const {
    return Collect(
        [&](const TweenCore& c) { return !id.empty() && c.id == id && (!playingOnly || IsPlayingNow(c)); });
}

std::vector<Tween> TweenManager::TweensByTarget(const TweenKey& target, bool playingOnly) const {
    return Collect([&](const TweenCore& c) {
        return !target.empty() && (c.target == target || c.alias == target) &&
               (!playingOnly || IsPlayingNow(c));
    });
}

std::vector<Tween> TweenManager::ActiveTweens() const {
    return Collect([](const TweenCore&) { return true; });
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (std::uint32_t index : roots_) {
        n += IsTopLevelActive(slots_[index].core.get()) ? 1 : 0;
    }
    return n;
}

// --- reclaiming ---

void TweenManager::Sweep() {
    if (destroying_ || (killed_.empty() && !rootsDirty_)) {
        return;
    }
    std::vector<std::unique_ptr<TweenCore>> dead;
    std::vector<std::uint32_t> killed = std::move(killed_);
    killed_.clear();
    for (std::uint32_t index : killed) {
        Slot& slot = slots_[index];
        if (slot.core && slot.core->killed) {
            dead.push_back(std::move(slot.core));
            ++slot.generation;
            free_.push_back(index);
        }
    }
    // Roots are dropped before anything can create a tween, as Adopt may hand out these freed
    // slots again and would then list an index twice.
    std::erase_if(roots_, [this](std::uint32_t index) {
        const TweenCore* c = slots_[index].core.get();
        return !c || c->parent;
    });
    rootsDirty_ = false;
    // Destroying the callbacks may run arbitrary destructors; the table is consistent by now.
    ++depth_;
    // The raised depth keeps Busy scopes opened by these destructors from sweeping inside this
    // one; what they kill is picked up below.
    dead.clear();
    --depth_;
    if (depth_ == 0 && !killed_.empty()) {
        Sweep();
    }
}

}  // namespace Tovu::Engine

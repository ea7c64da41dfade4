/*
 * Turns calls on a Tween handle into reads and writes of the TweenCore it refers to. A method
 * first asks Core() for the live tween; if there is none, queries return a neutral value and
 * setters and controls do nothing. Settings are stored straight into the core's fields, to be used
 * when the manager steps the tween. Play, Pause and TogglePause only change a flag, while Kill,
 * Complete, Rewind and Restart go through the manager. Setters return the handle itself, even when
 * it is inert, so a chain never breaks.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace Tovu::Engine {

using Detail::TweenCore;

TweenCore* Tween::Core() const {
    // manager_ is a raw pointer, so the life token must be checked before it is followed: a handle
    // may outlive its manager. The index and generation then tell this tween from a later one in
    // the same slot.
    if (!manager_ || managerLife_.expired()) {
        return nullptr;
    }
    return manager_->Resolve(index_, generation_);
}

// Depends only on the manager's life, so the handle of a killed tween still gives its manager.
TweenManager* Tween::manager() const {
    return managerLife_.expired() ? nullptr : manager_;
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenCore* c = Core();
    if (!c) {
        return false;
    }
    // A nested tween plays while its sequence does.
    const TweenCore* root = c;
    while (root->parent) {
        root = root->parent;
    }
    // For a nested tween the root's playing flag decides, not its own. Its own complete flag still
    // counts, so a finished child reports false while the sequence goes on.
    return root->playing && !root->complete && !c->complete;
}

bool Tween::IsComplete() const {
    const TweenCore* c = Core();
    return c && c->complete;
}

bool Tween::IsNested() const {
    const TweenCore* c = Core();
    return c && c->parent;
}

bool Tween::IsStarted() const {
    const TweenCore* c = Core();
    return c && c->started;
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) {
        return 0;
    }
    return static_cast<float>(includeLoops ? c->PlayDuration() : c->LoopDuration());
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) {
        return 0;
    }
    if (includeLoops) {
        return static_cast<float>(c->position);
    }
    double d = c->LoopDuration();
    // A loop without length has no position inside it.
    if (d <= 0) {
        return 0;
    }
    // With loops of 2 s, position 5 and current loop 2, this gives 5 - 2 * 2 = 1 s.
    double t = c->position - static_cast<double>(c->CurrentLoop()) * d;
    return static_cast<float>(t);
}

int Tween::CompletedLoops() const {
    const TweenCore* c = Core();
    if (!c) {
        return 0;
    }
    double d = c->LoopDuration();
    // Checked before dividing, so a completed tween reports its full loop count even when its
    // loops have no length or the division would round just below it.
    if (c->complete) {
        // An endless tween completes at the end of a loop: its position is a whole number of loops.
        return c->LoopCount() < 0 ? static_cast<int>(c->CurrentLoop()) : c->LoopCount();
    }
    // Only whole loops count: position 5 with loops of 2 s gives 2.
    return d > 0 ? static_cast<int>(std::floor(c->position / d)) : 0;
}

int Tween::Loops() const {
    const TweenCore* c = Core();
    return c ? c->LoopCount() : 0;
}

float Tween::Delay() const {
    const TweenCore* c = Core();
    return c ? static_cast<float>(c->delay) : 0.f;
}

// An inert handle answers 1, the normal speed, rather than 0.
float Tween::timeScale() const {
    const TweenCore* c = Core();
    return c ? c->timeScale : 1.f;
}

TweenKey Tween::id() const {
    const TweenCore* c = Core();
    return c ? c->id : TweenKey();
}

TweenKey Tween::target() const {
    const TweenCore* c = Core();
    return c ? c->target : TweenKey();
}

// --- settings ---

Tween& Tween::SetId(TweenKey id) {
    if (TweenCore* c = Core()) {
        c->id = std::move(id);
    }
    return *this;
}

// Both keys are replaced together: a call without `alsoMatches` also clears the earlier alias.
Tween& Tween::SetTarget(TweenKey target, TweenKey alsoMatches) {
    if (TweenCore* c = Core()) {
        c->target = std::move(target);
        c->alias = std::move(alsoMatches);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Core()) {
        // Negative, infinite and NaN delays become 0, so a bad value cannot keep the tween from
        // starting.
        c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, EaseParams params) {
    if (TweenCore* c = Core()) {
        c->ease = ease == Ease::Unset ? kDefaultEase : ease;
        c->easeParams = params;
        // Drops a curve set earlier, so the last SetEase call wins. Callers that want a curve must
        // set it after the ease.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (TweenCore* c = Core()) {
        c->curve = std::make_shared<const AnimationCurve>(std::move(curve));
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core()) {
        // Any negative count becomes -1 and 0 becomes 1: -5 gives -1, 0 gives 1 and 3 stays 3.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        // A nested tween cannot be endless, as its sequence would then have no finite length to
        // fit it into; it plays once instead.
        if (c->parent && c->loops < 0) {
            c->loops = 1;
        }
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Core()) {
        c->relative = relative;
    }
    return *this;
}

// Only sets a flag; no value is read or swapped here.
Tween& Tween::From() {
    if (TweenCore* c = Core()) {
        c->from = true;
    }
    return *this;
}

Tween& Tween::SetStartValue(const std::type_info& type, const void* value) {
    if (TweenCore* c = Core()) {
        // The value arrives untyped, so the core compares `type` with its own value type before
        // using it. An inert handle skips the check and does not throw.
        if (!c->SetStartValue(type, value)) {
            throw InvalidOperationException(std::string("Tween.From: a start value of type ") + type.name() +
                                            " does not fit this tween.");
        }
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenCore* c = Core()) {
        c->snapping = snapping;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenCore* c = Core()) {
        c->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Core()) {
        c->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (TweenCore* c = Core()) {
        // Negative, infinite and NaN scales become 0. The tween then stands still, yet IsPlaying
        // can stay true because it does not look at the scale.
        c->timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.f;
    }
    return *this;
}

Tween& Tween::SetPaused(bool paused) {
    if (TweenCore* c = Core()) {
        c->playing = !paused;
    }
    return *this;
}

// Holds one callback: a second call replaces the first. The same goes for the other three callback
// setters.
Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* c = Core()) {
        c->onStart = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Core()) {
        c->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) {
        c->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Core()) {
        c->onKill = std::move(callback);
    }
    return *this;
}

// --- controls ---

void Tween::Play() {
    // Only the flag changes, so a completed tween does not start over; that takes Restart.
    if (TweenCore* c = Core(); c && !c->parent) {
        c->playing = true;
    }
}

void Tween::Pause() {
    if (TweenCore* c = Core(); c && !c->parent) {
        c->playing = false;
    }
}

void Tween::TogglePause() {
    if (TweenCore* c = Core(); c && !c->parent) {
        c->playing = !c->playing;
    }
}

void Tween::Kill(bool complete) {
    if (TweenCore* c = Core()) {
        // manager_ can be used without a check because Core() returned a tween only after finding
        // the manager alive.
        manager_->KillCore(*c, complete);
    }
}

void Tween::Complete() {
    if (TweenCore* c = Core()) {
        manager_->CompleteCore(*c);
    }
}

void Tween::Rewind(bool includeDelay) {
    if (TweenCore* c = Core()) {
        manager_->RewindCore(*c, includeDelay);
    }
}

void Tween::Restart(bool includeDelay) {
    if (TweenCore* c = Core()) {
        manager_->RestartCore(*c, includeDelay);
    }
}

}  // namespace Tovu::Engine

/*
 * Turns chained calls on a sequence handle into edits of its core. Each builder method resolves
 * the handle first; if that yields no sequence, the call does nothing and still returns *this, so
 * a chain can go on. Tweens pass through the manager's Nest, while intervals and callbacks go
 * straight to the core after a check that it is not locked.
 */
#include "engine/tween/Sequence.h"

#include <cmath>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace Tovu::Engine {

namespace {
// NaN, infinite and negative times become 0, so they cannot spread into item starts or the total
// duration.
double Seconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0.0;
}
}  // namespace

Detail::SequenceCore* Sequence::SequenceCoreOrNull() const {
    Detail::TweenCore* c = Core();
    return c ? c->AsSequence() : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = SequenceCoreOrNull()) {
        manager_->Nest(*s, tween, s->duration(), false);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = SequenceCoreOrNull()) {
        manager_->Nest(*s, tween, 0, true);
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto* s = SequenceCoreOrNull()) {
        manager_->Nest(*s, tween, Seconds(atSeconds), false);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = SequenceCoreOrNull(); s && !s->locked()) {
        s->AppendInterval(Seconds(seconds));
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = SequenceCoreOrNull(); s && !s->locked()) {
        s->PrependInterval(Seconds(seconds));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = SequenceCoreOrNull(); s && !s->locked()) {
        // A callback at the current end adds no length, so a tween appended next starts at that
        // same moment, after the callback.
        s->InsertCallback(s->duration(), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* s = SequenceCoreOrNull(); s && !s->locked()) {
        s->InsertCallback(Seconds(atSeconds), std::move(callback));
    }
    return *this;
}

}  // namespace Tovu::Engine

/*
 * Plays a time line of tweens and callbacks by position. The building calls fill items_, Startup
 * sorts them, and Apply then catches up from lastLoop_ to the requested loop, using DriveTo to
 * cross the items of one loop and DriveItem to give a child its local time. lastP_ and lastLocal
 * record what has been crossed. User code can run at many points in a step, so a changed version
 * ends it at once.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace Tovu::Engine::Detail {

namespace {
constexpr std::int64_t kMaxLoopsPerStep = 1000;
}  // namespace

void SequenceCore::Insert(double at, TweenCore* tween) {
    at = std::max(0.0, at);
    tween->parent = this;
    if (tween->loops < 0) {
        // An endless tween cannot end inside a time line: it plays one loop there.
        tween->loops = 1;
    }
    items_.push_back(Item{at, tween, nullptr, -1});
    lastInsert_ = at;
    // The duration can grow but not shrink: a 1 s tween put at 1.25 stretches a 1.5 s time line to
    // 2.25 s.
    duration_ = std::max(duration_, at + tween->SpanInSequence());
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    at = std::max(0.0, at);
    items_.push_back(Item{at, nullptr, std::move(callback), -1});
    duration_ = std::max(duration_, at);
}

void SequenceCore::AppendInterval(double seconds) {
    lastInsert_ = duration_;
    duration_ += std::max(0.0, seconds);
}

void SequenceCore::PrependInterval(double seconds) {
    seconds = std::max(0.0, seconds);
    for (auto& item : items_) {
        item.start += seconds;
    }
    lastInsert_ += seconds;
    duration_ += seconds;
}

void SequenceCore::Startup() {
    // The sort is stable, so items with equal starts run in the order they were added.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    for (const auto& item : items_) {
        if (item.tween) {
            duration_ = std::max(duration_, item.start + item.tween->SpanInSequence());
        }
    }
    lastLoop_ = 0;
    // The value lies below every start, so a callback at 0 still counts as crossed on the first
    // step.
    lastP_ = -1;
}

// One dead target among the nested tweens makes the whole sequence count as dead.
bool SequenceCore::KeysAlive() const {
    if (!TweenCore::KeysAlive()) {
        return false;
    }
    for (const auto& item : items_) {
        if (item.tween && !item.tween->KeysAlive()) {
            return false;
        }
    }
    return true;
}

void SequenceCore::Apply(std::int64_t loop, double t) {
    const std::uint64_t v = version;
    // Mirrors odd yoyo loops: with a duration of 2, a time of 0.5 in loop 1 means position 1.5.
    auto effective = [this](std::int64_t l, double tt) {
        return loopType == LoopType::Yoyo && (l % 2) != 0 ? duration_ - tt : tt;
    };
    if (loop < lastLoop_) {
        // Driven back to an earlier loop (a yoyo parent playing backwards): replay from the first loop.
        ResetItems();
        lastLoop_ = 0;
    }
    if (loop - lastLoop_ > kMaxLoopsPerStep) {
        // A delta worth thousands of loops (a long stall): play only the last ones. The skipped loops' values
        // are overwritten anyway; only their callbacks are lost. A yoyo restarts on a forward loop.
        ResetItems();
        lastLoop_ = loop - 1;
        // For example, a jump to loop 5000 gives 4999, which runs backwards in a yoyo, so play
        // resumes at 4998.
        if (loopType == LoopType::Yoyo && (lastLoop_ % 2) != 0) {
            --lastLoop_;
        }
    }
    // Each pending loop is played to its end before the next. A yoyo then turns around where it
    // stands; the other types go back to the start values, and those writes may run user code,
    // hence the second version check.
    while (lastLoop_ < loop) {
        if (!DriveTo(effective(lastLoop_, duration_))) {
            return;
        }
        ++lastLoop_;
        if (loopType != LoopType::Yoyo) {
            ResetItems();
            if (v != version) {
                return;
            }
        }
    }
    DriveTo(effective(loop, t));
}

bool SequenceCore::DriveTo(double p) {
    const std::uint64_t v = version;
    const double prev = lastP_;
    if (p >= prev) {
        for (auto& item : items_) {
            if (item.callback) {
                // The range excludes prev and includes p, so a callback exactly at p fires now and
                // not again on the next step. The backward branch mirrors this, so turning around
                // on a callback does not repeat it.
                if (prev < item.start && item.start <= p) {
                    // Set before firing, so the callback already counts as crossed if the step
                    // breaks off here.
                    lastP_ = std::max(lastP_, item.start);
                    Fire(item.callback, "Tween.Callback");
                    if (v != version) {
                        return false;
                    }
                }
            } else if (p >= item.start || item.lastLocal >= 0) {
                lastP_ = std::max(lastP_, std::min(p, item.start));
                if (!DriveItem(item, p) || v != version) {
                    return false;
                }
            }
        }
    } else {
        // Going back, later items are undone first, so tweens sharing a target unwind in the right
        // order.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            auto& item = *it;
            if (item.callback) {
                if (p <= item.start && item.start < prev) {
                    lastP_ = std::min(lastP_, item.start);
                    Fire(item.callback, "Tween.Callback");
                    if (v != version) {
                        return false;
                    }
                }
            } else if (item.lastLocal >= 0) {
                if (!DriveItem(item, p) || v != version) {
                    return false;
                }
            }
        }
    }
    lastP_ = p;
    return true;
}

bool SequenceCore::DriveItem(Item& item, double p) {
    TweenCore& child = *item.tween;
    // Take start 1, delay 1 and a 1 s move: p = 2.5 gives local 1.5 and the child plays at 0.5.
    // With p = 4 local is held at 2, so the child lands on its end.
    double local = std::clamp(p - item.start, 0.0, child.SpanInSequence());
    // A finished item clamps to the same local time at each step and is skipped here.
    if (local == item.lastLocal) {
        return true;
    }
    item.lastLocal = local;
    if (local < child.delay) {
        // Inside the nested tween's delay: it shows its start once it has been reached before.
        if (child.initialized && (child.position > 0 || child.complete)) {
            child.ResetToStart();
            child.position = 0;
            child.complete = false;
        }
        return true;
    }
    return child.GotoPlay(local - child.delay);
}

void SequenceCore::ResetItems() {
    // Last to first matters when tweens share a target: after 2 to 4 and 4 to 8, the second
    // restores 4, then the first restores 2. Children that never started have no start value to
    // restore.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->lastLocal = -1;
        TweenCore* child = it->tween;
        if (child && child->initialized) {
            child->ResetToStart();
            child->position = 0;
            child->complete = false;
        }
    }
    lastP_ = -1;
}

void SequenceCore::ResetToStart() {
    ResetItems();
    lastLoop_ = 0;
}

}  // namespace Tovu::Engine::Detail

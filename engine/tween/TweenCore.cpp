/*
 * Moves one tween along its loops: GotoPlay turns a time after the delay into a loop number and a
 * time within it, hands both to the subclass's Apply and fires the callbacks in order. The version
 * read on entry is compared after Apply and after each callback, and a change ends the call,
 * because the tween has been sent elsewhere meanwhile. The other methods supply durations, the
 * current loop and the eased fraction.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/device/Console.h"
#include "engine/tween/TweenManager.h"

namespace Tovu::Engine::Detail {

double TweenCore::PlayDuration() const {
    int n = LoopCount();
    if (n < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return LoopDuration() * n;
}

double TweenCore::SpanInSequence() const {
    int n = LoopCount();
    return delay + LoopDuration() * (n < 0 ? 1 : n);
}

std::int64_t TweenCore::CurrentLoop() const {
    double d = LoopDuration();
    if (d <= 0) {
        return 0;
    }
    auto loop = static_cast<std::int64_t>(std::floor(position / d));
    int n = LoopCount();
    // A position at the very end belongs to the last loop: two loops of 0.5 s at 1.0 s give floor
    // 2, clamped to 1.
    if (n > 0 && loop >= n) {
        loop = n - 1;
    }
    return loop;
}

float TweenCore::Eased(double u) const {
    auto uf = static_cast<float>(u < 0 ? 0 : (u > 1 ? 1 : u));
    if (curve && !curve->empty()) {
        // The fraction is stretched over the curve's own length: 0.25 on a curve ending at 2 reads
        // it at 0.5.
        float end = curve->EndTime();
        return curve->Evaluate(end > 0 ? uf * end : uf);
    }
    return EvaluateEase(ease, uf, easeParams);
}

void TweenCore::Fire(const std::function<void()>& callback, const char* where) {
    if (!callback) {
        return;
    }
    // A copy: the callback may replace itself (or kill the tween, which leaves the core alive until the
    // sweep).
    auto fn = callback;
    try {
        fn();
    } catch (...) {
        Console::ReportUnhandled(std::current_exception(), where);
    }
}

bool TweenCore::GotoPlay(double pos, bool forceEnd) {
    const std::uint64_t v = version;
    if (!initialized) {
        initialized = true;
        Startup();
    }
    if (!started) {
        started = true;
        Fire(onStart, "Tween.OnStart");
        if (v != version) {
            return false;
        }
    }
    const double loopDuration = LoopDuration();
    const int n = LoopCount();
    std::int64_t loop = 0;
    double t = 0;
    bool reachedEnd = false;
    if (forceEnd && n < 0) {
        loop = CurrentLoop();
        t = loopDuration;
        pos = static_cast<double>(loop + 1) * loopDuration;
        reachedEnd = true;
    } else if (n > 0 && pos >= loopDuration * n) {
        // Three loops of 0.5 s at 1.5 s or later give loop 2 at t = 0.5, and not loop 3 at 0.
        pos = loopDuration * n;
        loop = n - 1;
        t = loopDuration;
        reachedEnd = true;
    } else if (loopDuration > 0) {
        pos = std::max(0.0, pos);
        loop = static_cast<std::int64_t>(std::floor(pos / loopDuration));
        t = pos - static_cast<double>(loop) * loopDuration;
    } else {
        // Endless and of no length: it holds its end value.
        t = 0;
    }
    position = pos;
    if (!reachedEnd) {
        complete = false;
    }
    Apply(loop, t);
    if (v != version) {
        return false;
    }
    Fire(onUpdate, "Tween.OnUpdate");
    if (v != version) {
        return false;
    }
    if (reachedEnd && !complete) {
        // Set before the callbacks, so completing the tween again from inside one does nothing.
        complete = true;
        Fire(endAction, "Tween.DelayedCall");
        if (v != version) {
            return false;
        }
        Fire(onComplete, "Tween.OnComplete");
        if (v != version) {
            return false;
        }
        if (autoKill && parent == nullptr) {
            manager.KillCore(*this, false);
            return false;
        }
    }
    return true;
}

}  // namespace Tovu::Engine::Detail

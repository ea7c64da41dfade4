/*
 * Interpolates one value between two endpoints and hands the result to a setter. Startup fixes the
 * endpoints and their difference, then Apply turns a loop index and a time within that loop into a
 * value. Startup must run before Apply and ResetToStart, which otherwise work from
 * value-initialized endpoints, and a start value set after Startup has no effect until Startup
 * runs again.
 */
#pragma once

#include <functional>
#include <optional>
#include <typeinfo>
#include <utility>

#include "engine/base/Exception.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTraits.h"

namespace Tovu::Engine::Detail {

// A tween of one value read and written through a getter and a setter.
template <Tweenable T>
class ValueTweenCore final : public TweenCore {
public:
    using Traits = TweenTraits<T>;

    // A negative or NaN duration fails the comparison and is stored as 0.
    ValueTweenCore(TweenManager& owner, std::function<T()> getter, std::function<void(T)> setter, T endValue,
                   double duration)
        : TweenCore(owner),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          endValue_(endValue),
          duration_(duration > 0 ? duration : 0) {}

    double LoopDuration() const override { return duration_; }

    void Startup() override {
        // With a current value of 10 and endValue_ 3, a plain from tween runs 3 to 10 and a
        // relative one 13 to 10.
        if (from) {
            // From: the current value is where it ends; it starts at the given value (an offset when
            // relative).
            T current = startOverride_ ? *startOverride_ : getter_();
            end_ = current;
            start_ = relative ? Traits::Add(current, endValue_) : endValue_;
        } else {
            start_ = startOverride_ ? *startOverride_ : getter_();
            end_ = relative ? Traits::Add(start_, endValue_) : endValue_;
        }
        change_ = Traits::Sub(end_, start_);
    }

    void Apply(std::int64_t loop, double t) override {
        // A zero duration counts as finished, since dividing by it would give NaN at t = 0.
        double u = duration_ > 0 ? t / duration_ : 1.0;
        // Odd loops run backwards: duration 2 and t = 0.5 in loop 1 give u = 1 - 0.25 = 0.75.
        // Mirroring before the easing retraces the same curve in reverse.
        if (loopType == LoopType::Yoyo && (loop % 2) != 0) {
            u = 1 - u;
        }
        double e = Eased(u);
        T value;
        if (loopType == LoopType::Incremental) {
            // Each loop adds one more whole change: start 10, change 5, loop 2 and e = 0.5 give 10
            // + 5 * 2.5 = 22.5.
            value = Traits::Add(start_, Traits::Scale(change_, static_cast<double>(loop) + e));
        } else {
            value = Traits::Add(start_, Traits::Scale(change_, e));
        }
        Write(value);
    }

    void ResetToStart() override { Write(start_); }

    bool SetStartValue(const std::type_info& type, const void* value) override {
        // The pointer carries no type, so only an exact match makes the cast below valid; a
        // mismatch leaves the override untouched.
        if (type != typeid(T)) {
            return false;
        }
        startOverride_ = *static_cast<const T*>(value);
        return true;
    }

private:
    void Write(T value) {
        if (snapping) {
            value = Traits::Round(value);
        }
        setter_(value);
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T endValue_;
    std::optional<T> startOverride_;
    T start_{};
    T end_{};
    T change_{};
    double duration_;
};

}  // namespace Tovu::Engine::Detail

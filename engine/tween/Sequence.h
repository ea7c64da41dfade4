#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace Tovu::Engine {

namespace Detail {
class SequenceCore;
}

// A tween made of other tweens and callbacks laid out on a time line. The tweens added to it are owned by it:
// they are driven by the sequence's clock (their own time scale, update mode and auto-kill are ignored), live
// as long as it does and die with it. Items are added before the sequence starts (its first step); a tween
// added must be fresh (not started and not in another sequence).
//
// A step of the sequence may cross several items: each is brought to its end in time order before the next
// begins, so tweens appended on the same target chain correctly even across a large delta. When the sequence
// loops from the start, its tweens go back to their start values (last to first) before the next loop plays.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the sequence so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the last tween appended or inserted.
    Sequence& Join(const Tween& tween);
    // At `atSeconds` from the sequence's start; may extend the sequence.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // Waits `seconds` at the end of the sequence so far.
    Sequence& AppendInterval(float seconds);
    // Shifts everything already in the sequence later by `seconds`.
    Sequence& PrependInterval(float seconds);
    // Runs `callback` when the sequence reaches its current end / the given time.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenManager;
    explicit Sequence(const Tween& handle) : Tween(handle) {}
    Detail::SequenceCore* SequenceCoreOrNull() const;
};

}  // namespace Tovu::Engine

#pragma once

#include "engine/async/Routine.h"

namespace Tovu::RateUs {

// One way of asking for a store review. The game gets no rating back.
class IRateUsNative {
public:
    virtual ~IRateUsNative() = default;
    // Performs the review request; may resume on later frames.
    virtual Engine::Routine NativeRateUs() = 0;
};

}  // namespace Tovu::RateUs

/*
 * Draws numbers from the instance's engine, returning the minimum without a draw when the range is
 * empty or reversed.
 */
#include "engine/base/Random.h"

namespace Tovu::Engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // This distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(engine_);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace Tovu::Engine

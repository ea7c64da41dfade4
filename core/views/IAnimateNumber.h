#pragma once

#include <cstdint>

#include "engine/async/Promise.h"

namespace Tovu::UI {

// A number on screen that can run to a new value. Animate's promise resolves when the number stands at its
// new value or when a later run takes over; it never rejects.
class IAnimateNumber {
public:
    virtual ~IAnimateNumber() = default;

    virtual Engine::Promise<> Animate(std::int64_t toValue) = 0;
    // The value shown.
    virtual std::int64_t Value() const = 0;
    // Shows `value` at once.
    virtual void Value(std::int64_t value) = 0;
};

}  // namespace Tovu::UI

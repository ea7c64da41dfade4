#pragma once

#include "core/variables/VarType.h"
#include "server/data/UserSpinData.h"

namespace Tovu::User {

// The spin balance, its maximum and its refill timer.
class SpinConfig : public Core::VarType<SpinData> {
public:
    using VarType::VarType;

    bool IsFilled() const { return value.balance >= value.maxBalance; }
    bool HasExtraSpins() const { return value.balance > value.maxBalance; }
    int ExtraSpins() const { return value.balance > value.maxBalance ? value.balance - value.maxBalance : 0; }
    // One refill step once the refill time has passed: the balance grows by the refill amount (capped at
    // the maximum, which clears the refill time), the next refill time moves on by the interval, and the
    // value is notified once with both changes.
    void OnTimerEnded();
};

}  // namespace Tovu::User

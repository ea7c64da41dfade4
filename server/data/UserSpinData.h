#pragma once

#include <cstdint>
#include <optional>

#include "engine/data/Json.h"

namespace Tovu::User {

// The player's spin balance as the player block carries it (currencies.spin), and the value of the spin
// model. The card-sell and reward replies carry the same facts under other names (Tovu::Data::SpinData).
struct SpinData {
    std::int32_t balance = 0;
    std::int32_t maxBalance = 0;
    std::int32_t nextFillAmount = 0;              // spins added by the next refill
    std::optional<Engine::UtcTime> nextFillTime;  // none while the balance is full
    std::int64_t fillInterval = 0;                // seconds between refills

    TOVU_JSON_RECORD(SpinData, (balance), (maxBalance), (nextFillAmount), (nextFillTime), (fillInterval))
};

}  // namespace Tovu::User

#pragma once

#include <cstdint>
#include <optional>

#include "engine/data/Json.h"

namespace Tovu::Data {

// The spin block of the card-sell and reward replies. The player model keeps Tovu::User::SpinData; a reader
// copies amount -> balance and maxAmount -> maxBalance.
struct SpinData {
    std::int32_t amount = 0;
    std::int32_t maxAmount = 0;
    std::int32_t nextFillAmount = 0;
    std::optional<Engine::UtcTime> nextFillTime;
    std::int64_t fillInterval = 0;  // seconds

    TOVU_JSON_RECORD(SpinData, (amount), (maxAmount), (nextFillAmount), (nextFillTime), (fillInterval))
};

}  // namespace Tovu::Data

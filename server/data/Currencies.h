#pragma once

#include <cstdint>
#include <optional>

#include "engine/data/Json.h"
#include "server/data/UserSpinData.h"

namespace Tovu::Data {

// The gold balance inside Currencies.
struct Gold {
    std::int64_t balance = 0;

    TOVU_JSON_RECORD(Gold, (balance))
};

// The player block's currencies. Either part may be missing from a reply; a reader that finds it missing
// keeps what it had.
struct Currencies {
    std::optional<Gold> gold;
    std::optional<User::SpinData> spin;

    TOVU_JSON_RECORD(Currencies, (gold), (spin))
};

}  // namespace Tovu::Data

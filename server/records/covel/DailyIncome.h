#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Covel {

// The daily income of the completed covels and its current collect period.
struct DailyIncome {
    std::int32_t income = 0;         // paid at the end of the period
    float multiplier = 0;            // applied to each map item's income for display
    std::string nextCollectTime;     // end of the period, date text
    std::string startCountdownTime;  // start of the period, date text

    TOVU_JSON_RECORD(DailyIncome, (income), (multiplier), (nextCollectTime), (startCountdownTime))

    // The period's ends as UTC; none for a text that is not a date. A text without a zone is taken as UTC
    // (the server always writes one).
    std::optional<Engine::UtcTime> NextCollectTime() const;
    std::optional<Engine::UtcTime> StartCountdownTime() const;
    // NextCollectTime - now, negative once the period is over; none when the end is not a date.
    std::optional<std::chrono::system_clock::duration> TimeLeft(Engine::UtcTime now) const;
};

}  // namespace Tovu::Covel

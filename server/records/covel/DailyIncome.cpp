/*
 * Parses the stored date texts anew at each call, so a changed text counts at once.
 */
#include "server/records/covel/DailyIncome.h"

#include "engine/data/Iso8601.h"

namespace Tovu::Covel {

std::optional<Engine::UtcTime> DailyIncome::NextCollectTime() const {
    return Engine::Iso8601::Parse(nextCollectTime);
}

std::optional<Engine::UtcTime> DailyIncome::StartCountdownTime() const {
    return Engine::Iso8601::Parse(startCountdownTime);
}

std::optional<std::chrono::system_clock::duration> DailyIncome::TimeLeft(Engine::UtcTime now) const {
    const auto end = NextCollectTime();
    // Without a valid end there is nothing to subtract from, and dereferencing the empty optional
    // would be undefined.
    if (!end) {
        return std::nullopt;
    }
    return *end - now;
}

}  // namespace Tovu::Covel

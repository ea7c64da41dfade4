#pragma once

namespace Tovu::RateUs {

// The player's stored answer to the rate-us prompt. Canceled is never written by the game; a stored 1 blocks
// the prompt like Complete.
enum class RateUsStatus { RateUsPending = 0, RateUsCanceled = 1, RateUsComplete = 2, RateUsPostponed = 3 };

}  // namespace Tovu::RateUs

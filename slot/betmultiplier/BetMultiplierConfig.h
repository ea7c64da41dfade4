#pragma once

#include <optional>
#include <string>

#include "slot/betmultiplier/IBetMultiplierConfig.h"

namespace Tovu::Slot::BetMultiplier {

// The bet steps from remote configuration "bet_steps" (through the IConfigService in the service locator),
// else from the built-in text resource "BetStepsDefaultConfig.json". Each call reads afresh, so a caller
// gets the values in force at that moment.
//
// The bet button takes the first step without looking, so a configuration without steps, or with a step
// whose multiplier is below 1, is not used: a remote one like that is logged and the built-in one is taken
// instead; if the built-in resource is missing or unusable too, an error is logged and a single x1 step that
// never counts as a super bet is given. Main thread only.
class BetMultiplierConfig : public IBetMultiplierConfig {
public:
    static constexpr const char* kRemoteKey = "bet_steps";
    static constexpr const char* kDefaultResource = "BetStepsDefaultConfig";

    BetMultiplierConfigData GetBetMultiplierConfigData() override;

    // The built-in resource read as JSON; nothing (with an error line) when it is missing, is not JSON or
    // does not read into the record.
    static std::optional<BetMultiplierConfigData> DefaultFallback();
    // At least one step, and no multiplier below 1.
    static bool IsUsable(const BetMultiplierConfigData& data);
    // The last resort: one x1 step, with a super bet level no multiplier reaches.
    static BetMultiplierConfigData MinimalConfig();

    static constexpr const char* kUnusableRemoteMessage =
        "Remote config bet_steps has no usable bet steps, using the built-in ones";
    static constexpr const char* kMissingDefaultMessage = "Cannot read the built-in bet steps ";
    static constexpr const char* kUnusableDefaultMessage =
        "The built-in bet steps have no usable step, using a single x1 step";
};
TOVU_SERVICE_NAME(BetMultiplierConfig)

}  // namespace Tovu::Slot::BetMultiplier

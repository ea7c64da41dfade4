/*
 * Picks the bet steps from three sources in turn: the remote value, the built-in resource and a
 * fixed single step. A source is used when it can be read and passes IsUsable; otherwise control
 * falls to the next one. Nothing is kept between calls, and the caller gets a list with at least
 * one step whichever source wins.
 */
#include "slot/betmultiplier/BetMultiplierConfig.h"

#include <exception>
#include <limits>
#include <memory>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "server/config/IConfigService.h"

namespace Tovu::Slot::BetMultiplier {

using Core::Logger::TovuLogger;

BetMultiplierConfigData BetMultiplierConfig::GetBetMultiplierConfigData() {
    if (const auto config = ::Tovu::Services::ServiceLocator::TryGetS<::Tovu::Services::IConfigService>()) {
        // A value that does not parse is logged by the configuration service and comes back as nothing.
        std::optional<BetMultiplierConfigData> remote = config->GetValue<BetMultiplierConfigData>(kRemoteKey);
        if (remote && IsUsable(*remote)) {
            return std::move(*remote);
        }
        // A missing value is normal and stays quiet; this line is for one that parsed but failed
        // the check.
        if (remote) {
            TovuLogger::Error(kUnusableRemoteMessage);
        }
    }
    std::optional<BetMultiplierConfigData> fallback = DefaultFallback();
    if (fallback && IsUsable(*fallback)) {
        return std::move(*fallback);
    }
    if (fallback) {
        TovuLogger::Error(kUnusableDefaultMessage);
    }
    return MinimalConfig();
}

std::optional<BetMultiplierConfigData> BetMultiplierConfig::DefaultFallback() {
    const std::string file = std::string(kDefaultResource) + ".json";
    const auto& provider = Engine::AssetDatabase::Shared().provider();
    std::optional<std::string> text = provider ? provider->Read(file) : std::nullopt;
    if (!text) {
        TovuLogger::Error(kMissingDefaultMessage + file + ": no such resource");
        return std::nullopt;
    }
    // Whatever the parser or the reader throws ends here as a log line and an empty result, so a
    // broken resource leads on to MinimalConfig.
    try {
        BetMultiplierConfigData data{};
        Engine::ReadJson(Engine::ParseJsonText(*text), data);
        return data;
    } catch (...) {
        TovuLogger::Error(std::current_exception(), kMissingDefaultMessage + file);
        return std::nullopt;
    }
}

bool BetMultiplierConfig::IsUsable(const BetMultiplierConfigData& data) {
    if (data.betSteps.empty()) {
        return false;
    }
    // One bad step rejects the whole list: x1 followed by x-4 is refused.
    for (const BetStep& step : data.betSteps) {
        if (step.betMultiplier < 1) {
            return false;
        }
    }
    return true;
}

BetMultiplierConfigData BetMultiplierConfig::MinimalConfig() {
    BetMultiplierConfigData data;
    // The super bet test is multiplier >= level, and 1 >= 2147483647 is false.
    data.superBetMultiplier = std::numeric_limits<std::int32_t>::max();
    data.betSteps.push_back(BetStep{0, 1});
    return data;
}

}  // namespace Tovu::Slot::BetMultiplier

#include "flow/login/AppleSignInConfig.h"

#include <exception>
#include <string>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/Json.h"
#include "server/config/IConfigService.h"

namespace Tovu::Login {

bool AppleSignInConfig::Enabled() {
    using Core::Logger::TovuLogger;
    try {
        const auto config =
            Services::ServiceLocator::Require<Services::IConfigService>("remote configuration service");
        // Read here rather than through GetValue, so that a value that does not parse is told apart from a
        // missing one.
        const std::string text = config->GetStringValue(ConfigKey);
        const Engine::JsonValue json = text.empty() ? Engine::JsonValue() : Engine::ParseJsonText(text);
        if (json.is_null()) {
            TovuLogger::Error("Remote apple config data is null");
            return false;
        }
        AppleSignInConfigData data;
        Engine::ReadJson(json, data);
        return data.enabled;
    } catch (...) {
        TovuLogger::Error(std::current_exception(), std::string("Remote apple config could not be parsed"));
        return false;
    }
}

}  // namespace Tovu::Login

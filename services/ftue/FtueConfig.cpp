/*
 * Reads the tutorial targets from a configuration service into a public field, with one overload
 * finding the service through the locator and the other doing the read, and reports a failure of
 * either step as a rejected promise.
 */
#include "services/ftue/FtueConfig.h"

#include <string>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Ftue {

using Core::Logger::TovuLogger;

Engine::Promise<> FtueConfig::Load() {
    try {
        // The overload handles its own read failures, so the catch below is there for a failed
        // lookup.
        return Load(
            *Services::ServiceLocator::Require<Services::IConfigService>("remote configuration service"));
    } catch (...) {
        TovuLogger::Error(std::current_exception());
        return Engine::Promise<>::Rejected(std::current_exception());
    }
}

Engine::Promise<> FtueConfig::Load(const Services::IConfigService& config) {
    TovuLogger::Log("Loading ftue config");
    try {
        // If the read throws, the assignment never happens and earlier targets stay; an empty
        // result replaces them.
        ftueTargetsData = config.GetValue<std::vector<FtueTargetData>>(ftueTargetsDataKey);
    } catch (...) {
        TovuLogger::Error(std::current_exception());
        return Engine::Promise<>::Rejected(std::current_exception());
    }
    TovuLogger::Log("Ftue Config cached successfully");
    return Engine::Promise<>::Resolved();
}

}  // namespace Tovu::Ftue

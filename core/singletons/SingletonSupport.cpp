/*
 * Hands the singleton bases' messages to the game's logger, and lets NDEBUG decide at compile time
 * whether they are verbose.
 */
#include "core/singletons/SingletonSupport.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Singletons::Detail {

bool Verbose() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void LogInfo(const std::string& message) {
    Core::Logger::TovuLogger::Log(message);
}

void LogError(const std::string& message) {
    Core::Logger::TovuLogger::Error(message);
}

}  // namespace Tovu::Singletons::Detail

/*
 * Logs a stored asset that failed to load, with its key, when LoadFromPrefs catches the failure
 * and then returns false.
 */
#include "core/extensions/GeneralExtensionsPrefs.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Extensions::GeneralExtensions::Detail {

void ReportUnreadableStoredAsset(const std::string& prefsKey, const std::exception_ptr& failure) {
    Core::Logger::TovuLogger::Error(failure, "The stored asset under \"" + prefsKey + "\" could not be read");
}

}  // namespace Tovu::Extensions::GeneralExtensions::Detail

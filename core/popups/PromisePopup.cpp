/*
 * Builds the warning for a popup that settles its show again after an outcome other than
 * cancellation.
 */
#include "core/popups/PromisePopup.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Core::Detail {

void WarnSettledTwice(const BasePromisePopup& popup) {
    Logger::TovuLogger::Warn("Popup '" + popup.gameObject()->name() +
                             "' settled its life-cycle promise again; the second outcome is ignored");
}

}  // namespace Tovu::Core::Detail

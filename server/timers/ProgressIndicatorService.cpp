/*
 * Passes each start or stop on as an event whose argument is the id, held in std::any as a
 * std::string, so listeners must cast to that type; a null channel is skipped.
 */
#include "server/timers/ProgressIndicatorService.h"

namespace Tovu::Timers {

ProgressIndicatorService::ProgressIndicatorService()
    : startLoading(std::make_shared<Core::Events::GameEventArg>()),
      stopLoading(std::make_shared<Core::Events::GameEventArg>()) {}

void ProgressIndicatorService::StartIndicator(const std::string& id) {
    if (startLoading) {
        startLoading->Raise(std::any(id));
    }
}

void ProgressIndicatorService::StopIndicator(const std::string& id) {
    if (stopLoading) {
        stopLoading->Raise(std::any(id));
    }
}

}  // namespace Tovu::Timers

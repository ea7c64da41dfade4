#pragma once

#include <memory>
#include <string>

#include "core/events/GameEventArg.h"
#include "engine/base/Object.h"
#include "server/timers/IProgressIndicatorService.h"

namespace Tovu::Timers {

// Announces indicator starts and stops on two channels (the id, as a std::string); the view listens.
class ProgressIndicatorService : public Engine::Object, public IProgressIndicatorService {
public:
    ProgressIndicatorService();

    std::shared_ptr<Core::Events::GameEventArg> startLoading;
    std::shared_ptr<Core::Events::GameEventArg> stopLoading;

    void StartIndicator(const std::string& id) override;
    void StopIndicator(const std::string& id) override;
};

}  // namespace Tovu::Timers

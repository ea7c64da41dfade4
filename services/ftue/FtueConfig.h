#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "server/config/FtueTargetData.h"
#include "server/config/IConfigService.h"

namespace Tovu::Ftue {

// The tutorial's scripted opponents from remote configuration. A plain service object: the bootstrapper
// makes one with nothing set and registers it; the tutorial loads it when it starts.
class FtueConfig : public Core::ServiceLocator::IGameService {
public:
    static constexpr const char* ftueTargetsDataKey = "ftue_targets_data";

    // The remote array; none until loaded, and none when the value is missing or does not read.
    std::optional<std::vector<FtueTargetData>> ftueTargetsData;

    FtueConfig() = default;

    // Reads "ftue_targets_data" through the locator's IConfigService. A value that does not read leaves no
    // array (the configuration service logs why) and still resolves; a failure of the read itself (no
    // configuration service) is logged and rejects.
    Engine::Promise<> Load();
    Engine::Promise<> Load(const Services::IConfigService& config);
};
TOVU_SERVICE_NAME(FtueConfig)

}  // namespace Tovu::Ftue

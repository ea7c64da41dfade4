#pragma once

#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"

namespace Tovu::Services {

// Brag sharing through the device's share sheet. Each operation settles once the tracked link has been
// obtained and the share sheet asked to open (or the failure logged).
class IBragService : public Core::ServiceLocator::IGameService {
public:
    virtual Engine::Promise<> BragAttack(const std::string& userName, const std::string& targetName) = 0;
    virtual Engine::Promise<> BragLoot(const std::string& userName, const std::string& targetName) = 0;
    virtual Engine::Promise<> BragCovelComplete(const std::string& userName) = 0;
    virtual Engine::Promise<> BragAfterParty(const std::string& displayName) = 0;
};
TOVU_SERVICE_NAME(IBragService)

}  // namespace Tovu::Services

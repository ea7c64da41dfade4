#pragma once

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "server/messages/ApiMessagesFwd.h"

namespace Tovu::Services {

// The game server client as the service locator offers it: only the player refresh that error handling needs.
// Every other caller holds the ApiService itself. A caller that reads the reply includes its record
// (server/messages/RefreshPlayerResponse.h).
class IApiService : public Core::ServiceLocator::IGameService {
public:
    virtual Engine::Promise<API::Response::RefreshPlayerResponse> RefreshPlayer() = 0;
};
TOVU_SERVICE_NAME(IApiService)

}  // namespace Tovu::Services

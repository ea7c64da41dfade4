#pragma once

#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/base/Event.h"

namespace Tovu::Services {

// Links opened outside the game, one event per distinct address.
class DeepLinkService : public Core::ServiceLocator::IGameService {
public:
    // Raised with the link's address.
    virtual Engine::Event<const std::string&>& DeepLinkReceivedEvent() = 0;
    // Starts listening for links; the bootstrapper calls it once.
    virtual void Init() = 0;
};
TOVU_SERVICE_NAME(DeepLinkService)

}  // namespace Tovu::Services

#pragma once

#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"

namespace Tovu::Services {

// Invite and brag links and the linking of a referrer.
class IReferrerService : public Core::ServiceLocator::IGameService {
public:
    // Starts listening for referrer tokens and for sign-in and loads the cached invite link; one of the
    // start-up initialisations of the loading sequence.
    virtual Engine::Promise<> Init() = 0;
    // The player's invite link: the stored one, else a new one (stored); rejects when none can be made.
    virtual Engine::Promise<std::string> GetInviteLink() = 0;
    // A tracked link to `pageUrl` for a brag made at `bragLocation`.
    virtual Engine::Promise<std::string> GenerateBragLink(const std::string& pageUrl,
                                                          const std::string& bragLocation) = 0;
};
TOVU_SERVICE_NAME(IReferrerService)

}  // namespace Tovu::Services

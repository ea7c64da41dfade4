#pragma once

#include <memory>
#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "engine/data/Texture2D.h"

namespace Tovu::Services {

// The live challenge as the server API, the start-up and the slot machine use it.
class IChallengesService : public Core::ServiceLocator::IGameService {
public:
    // Loads the challenge's assets and starts its countdown; always resolves.
    virtual Engine::Promise<> Init() = 0;
    // Assets loaded and a challenge configured.
    virtual bool IsChallengeReady() const = 0;
    // Ready, and the end date lies in the future.
    virtual bool IsChallengeTimerActive() const = 0;
    // Opens the challenge description popup (after sign-in only while there is no progress yet).
    virtual Engine::Promise<> ShowChallengesPopup(bool isPostLogin) = 0;
    // While a challenge claim token exists, shows the reward popups and animates the progress bar.
    virtual Engine::Promise<> CheckChallengeRewardPopup() = 0;
    // The challenge's title from its asset pack; empty while the assets are not loaded.
    virtual std::string ChallengeTitle() const = 0;
    // The challenge's reel symbol, or null.
    virtual std::shared_ptr<Engine::Texture2D> CurrentChallengeReelsIcon() const = 0;
    // A challenge is active, its timer runs and its configuration names a slot symbol.
    virtual bool SpecialSymbolActive() const = 0;
};
TOVU_SERVICE_NAME(IChallengesService)

}  // namespace Tovu::Services

#pragma once

#include <memory>
#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "engine/base/Math.h"
#include "engine/data/Texture2D.h"

namespace Tovu::Services {

// The live challenge as the server API, the start-up and the slot machine use it.
class IChallengesService : public Core::ServiceLocator::IGameService {
public:
    // Loads the challenge's assets and starts its countdown; always resolves.
    virtual Engine::Promise<> Init() = 0;
    // Assets loaded and a challenge configured.
    virtual bool IsChallengeReady() const = 0;
    // A configuration is present and names an asset pack.
    virtual bool HasActiveChallenge() const = 0;
    // Ready, and the end date lies in the future.
    virtual bool IsChallengeTimerActive() const = 0;
    // A spin started while the challenge ran and its challenge handling has not completed yet.
    virtual bool WaitForCollect() const = 0;
    // Opens the challenge description popup (after sign-in only while there is no progress yet).
    virtual Engine::Promise<> ShowChallengesPopup(bool isPostLogin) = 0;
    // While a challenge claim token exists, shows the reward popups and animates the progress bar.
    virtual Engine::Promise<> CheckChallengeRewardPopup() = 0;
    // The slot's challenge handling of a spin is over.
    virtual void HandleChallengeActionComplete() = 0;
    // The pack's bar colour when the assets are loaded, else white.
    virtual Engine::Color ProgressBarColor() const = 0;
    // The challenge's title from its asset pack; empty while the assets are not loaded.
    virtual std::string ChallengeTitle() const = 0;
    // The challenge's reel symbol, or null.
    virtual std::shared_ptr<Engine::Texture2D> CurrentChallengeReelsIcon() const = 0;
    // A state is present and says the whole challenge is finished.
    virtual bool IsComplete() const = 0;
    // A challenge is active, its timer runs and its configuration names a slot symbol.
    virtual bool SpecialSymbolActive() const = 0;
};
TOVU_SERVICE_NAME(IChallengesService)

}  // namespace Tovu::Services

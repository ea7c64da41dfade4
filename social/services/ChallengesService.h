#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/variables/BoolVar.h"
#include "core/variables/VarType.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/records/social/ChallengesConfigData.h"
#include "server/records/social/ChallengesStateData.h"
#include "server/timers/ICountdownTimerService.h"
#include "social/interfaces/IChallengesService.h"
#include "social/services/ChallengeAssetsLoader.h"

namespace Tovu::Social {

// The client side of the live challenge: it reads the configuration and state models the state manager
// writes, loads the challenge's asset pack, counts down to the end date, remembers a spin in flight, and
// raises the challenge-complete and challenge-ended channels. It owns no server calls.
//
//   resources/ChallengesService.json: {"$type": "ChallengesService",
//     "challengesConfigModel": "Models/ChallengesConfigModel", "challengesStateModel":
//     "Models/ChallengesStateModel", "claimableRewardsListModel": "Models/ClaimableRewardsListModel",
//     "isSpinning": "Variables/IsSpinning", "challengeCompleteEvent": "Events/ChallengeCompleteEvent", ...,
//     "challengeAssetLoader": {...}, "debugBundleId": ""}
//
// The description popup is not built yet: when it would open, ShowChallengesPopup rejects with
// NotSupportedException; when nothing is due it resolves at once. The reward cycle needs the slot screen's
// challenge progress bar, which no scene holds yet, so CheckChallengeRewardPopup resolves at once. The
// countdown is the locator's ICountdownTimerService. A data asset registered under IChallengesService. Main
// thread only.
class ChallengesService : public Engine::Object, public Services::IChallengesService {
public:
    static constexpr const char* Path = "ChallengesService";
    static constexpr const char* kTypeName = "ChallengesService";
    static constexpr const char* kClaimSource = "challenges";

    using ConfigModel = Core::VarType<std::optional<Challenges::ChallengesConfigData>>;
    using StateModel = Core::VarType<std::optional<Challenges::ChallengesStateData>>;

    std::shared_ptr<ConfigModel> challengesConfigModel;
    std::shared_ptr<StateModel> challengesStateModel;
    // The rewards waiting for a claim; the challenge's claim token is the one of the source "challenges".
    std::shared_ptr<Rewards::ClaimableRewardsListModel> claimableRewardsListModel;
    std::shared_ptr<Challenges::ChallengeAssetsLoader> challengeAssetLoader =
        std::make_shared<Challenges::ChallengeAssetsLoader>();
    std::shared_ptr<Core::Events::GameEvent> challengeCompleteEvent;
    std::shared_ptr<Core::Events::GameEvent> challengeEndedEvent;
    // Raised once a second with the time left (Timers::TimeSpan).
    std::shared_ptr<Core::Events::GameEventArg> challengeTimerProgressEvent;
    // The slot machine's spinning flag.
    std::shared_ptr<Core::BoolVar> isSpinning;
    // When not empty, the pack of this id is loaded whatever the server names.
    std::string debugBundleId = "loot_mania";

    ~ChallengesService() override;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kinds
    // first.
    static std::shared_ptr<ChallengesService> Load();

    Engine::Promise<> Init() override;
    bool IsChallengeReady() const override;
    bool HasActiveChallenge() const override;
    bool IsChallengeTimerActive() const override;
    bool WaitForCollect() const override { return waitForCollect_; }
    Engine::Promise<> ShowChallengesPopup(bool isPostLogin) override;
    Engine::Promise<> CheckChallengeRewardPopup() override;
    void HandleChallengeActionComplete() override;
    Engine::Color ProgressBarColor() const override;
    std::string ChallengeTitle() const override;
    std::shared_ptr<Engine::Texture2D> CurrentChallengeReelsIcon() const override;
    bool IsComplete() const override;
    bool SpecialSymbolActive() const override;

    // The claim token of the source "challenges"; empty when none waits.
    std::string ClaimToken() const;
    // Raises the complete channel when a challenge runs and its state says complete.
    void CheckIfComplete();

    void OnSpinningUpdated(bool spinning);
    void OnChallengeTimerEnd();

private:
    const Challenges::ChallengesConfigData* Config() const;
    const Challenges::ChallengesStateData* State() const;
    bool Spinning() const { return isSpinning && isSpinning->value; }
    void StartCountdown();

    bool waitForCollect_ = false;
    std::shared_ptr<Core::BoolVar> spinningSubscription_;
    std::string timerId_;
    std::weak_ptr<Timers::ICountdownTimerService> countdown_;
};

// Makes the "ChallengesService" and "ChallengeBundleConfig" asset kinds (and the kinds they refer to)
// known. Calling again changes nothing.
void RegisterChallengesAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Social

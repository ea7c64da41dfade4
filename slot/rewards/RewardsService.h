#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IInitializable.h"
#include "core/ui/UIAnimatedItem.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/scene/Transform.h"
#include "server/api/ApiService.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/models/ScreenStateData.h"
#include "server/models/UserModel.h"
#include "server/timers/IProgressIndicatorService.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/rewards/RewardsTypeToTemplateMap.h"
#include "slot/sound/ISoundService.h"

namespace Tovu::Rewards {

// The rewards service: claims a token on the server, answers what waits for a claim by source, and holds the
// table of view templates, fly templates, collect sounds and highlight ids of reward and collect types.
//
//   resources/RewardsService.json: {"$type": "RewardsService", "typeToTemplateMap": {...} or the resource
//   path of a "RewardsTypeToTemplateMap" asset, optionally "claimableRewardsModel" (a resource path),
//   "rewardCollectDelay" and "collectAnimationTimeScale"}. Load() fills the models the file leaves out with
//   the shared ones (below).
//
// The claimable list belongs to the state manager, which writes every reply into it; this service only
// reads it. A claim needs the server client and the progress indicator: Init takes those the builder left
// unset from the service locator; one still missing fails the claim (logged and rejected). Main thread only.
class RewardsService : public Engine::Object,
                       public IRewardsService,
                       public Core::ServiceLocator::IInitializable {
public:
    static constexpr const char* Path = "RewardsService";
    static constexpr const char* kTypeName = "RewardsService";
    static constexpr const char* kIndicatorId = "dummy";
    static constexpr const char* kClaimableRewardsPath = "Models/ClaimableRewardsListModel";
    static constexpr const char* kPackTypeNotSupported = "This reward pack type is not supported: ";
    static constexpr const char* kRewardTypeNotSupported = "This reward type is not supported: ";
    static constexpr const char* kNoClaimedRewards = "The claim reply carries no claimed rewards";

    // ---- Set on the asset.
    // What waits for a claim (shared with the state manager).
    std::shared_ptr<ClaimableRewardsListModel> claimableRewardsModel;
    std::shared_ptr<RewardsTypeToTemplateMap> typeToTemplateMap;
    // The player, notified when collected rewards land.
    std::shared_ptr<User::UserModel> userModel;
    // The current screen; "slot" changes where collected spins fly.
    std::shared_ptr<User::ScreenStateData> screenState;
    // Seconds between the starts of two views' collect animations.
    float rewardCollectDelay = 1.f;
    // The global time scale while a collect animation plays.
    float collectAnimationTimeScale = 1.4f;

    // ---- Run time: the top-bar counters currently raised above the collect mask, and the hidden targets
    // shown for a collect animation that must be hidden again.
    std::vector<Engine::Ref<Engine::Transform>> highlightedItems;
    std::vector<Engine::Ref<UI::UIAnimatedItem>> visibleRewardTargets;

    // ---- The services a claim and a sound need; those left unset are taken from the locator at Init.
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Timers::IProgressIndicatorService> indicatorService;
    // Without one, collect sounds are not played.
    std::shared_ptr<Audio::ISoundService> soundService;

    // The asset at Path with its missing models filled in: the shared claimable list, player and screen
    // state. Null (with the database's log line) when the resource is missing. Registers the asset kinds
    // first.
    static std::shared_ptr<RewardsService> Load();

    // Empties the run-time lists and takes the unset services from the locator. Called after every
    // successful login.
    void Init() override;

    // Starts the indicator "dummy", posts the token, and once the state manager has written the reply
    // resolves with the `reward` of every claimed entry in reply order, then stops the indicator. A failed
    // request, or a reply without claimed rewards, is logged as an error and rejects; the indicator is
    // stopped after the caller's handlers have run, either way.
    Engine::Promise<RewardItemList> ClaimRewards(const std::string& claimToken) override;
    std::string GetClaimToken(const std::string& claimSource) const override;
    std::optional<RewardItemList> GetRewardsForClaimSource(const std::string& claimSource) const override;
    std::vector<std::string> GetAllClaimedTokens(const std::string& claimSource) const override;
    std::optional<ClaimableRewards> GetBySource(const std::string& claimSource) const override;

    // The kind is chosen from the item: a card pack by its pack type ("large", "medium", "small"; whatever
    // `explode`), a letter token, "spins" and "gold" (their burst kinds when `explode`). Any other pack type
    // or reward type throws Core::TovuException. Empty when the map has no template of the kind.
    std::string GetRewardTemplate(const RewardItem& item, bool explode) const override;
    std::string GetRewardTemplate(RewardTemplateType kind) const override;
    std::string GetResourcePathFromType(const std::string& collectType) const override;
    void PlayRewardSound(const std::string& collectType) override;

private:
    const std::vector<ClaimableRewards>* Claimable() const;
};

// Makes the "RewardsService" and "RewardsTypeToTemplateMap" asset kinds (and the claimable-list kind) known.
// Calling again changes nothing.
void RegisterRewardsServiceAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Rewards

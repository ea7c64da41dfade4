#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/RewardItem.h"

namespace Tovu::Engine {
class Transform;
}
namespace Tovu::UI {
class GenericRewardsView;
class RewardView;
}  // namespace Tovu::UI

namespace Tovu::Rewards {

class RewardsTopBar;

// The view template kinds of rewards: what a reward row, a burst or a pack shows.
enum class RewardTemplateType : std::int32_t {
    Gold = 0,
    Spin = 1,
    Token = 2,
    CardPackLarge = 3,
    CardPackMedium = 4,
    CardPackSmall = 5,
    MultiPack = 6,
    ExplodeGold = 7,
    ExplodeSpin = 8,
};

// The one place that turns a claim token into granted rewards and finds what the server left waiting for a
// claim, and the table of reward types to view templates, fly templates, collect sounds and highlight ids.
// Templates are object-template paths (Engine::TemplateRegistry); an empty path means none. Main thread only.
class IRewardsService : public Core::ServiceLocator::IGameService {
public:
    // Posts the token to "/rewards/claim"; resolves with the granted reward items in reply order, rejects
    // (after an error line) when the request fails or the reply has no claimed rewards.
    virtual Engine::Promise<RewardItemList> ClaimRewards(const std::string& claimToken) = 0;
    // The token of the first claimable entry of that source; empty when there is none.
    virtual std::string GetClaimToken(const std::string& claimSource) const = 0;
    // The rewards of the first claimable entry of that source; none when there is no entry.
    virtual std::optional<RewardItemList> GetRewardsForClaimSource(const std::string& claimSource) const = 0;
    // The token of every claimable entry of that source, in list order.
    virtual std::vector<std::string> GetAllClaimedTokens(const std::string& claimSource) const = 0;
    // The first claimable entry of that source; none when there is no entry.
    virtual std::optional<ClaimableRewards> GetBySource(const std::string& claimSource) const = 0;
    // The view template of a reward item. Throws Core::TovuException for a pack or reward type that has no
    // view ("This reward pack type is not supported: large2", "This reward type is not supported: xp").
    virtual std::string GetRewardTemplate(const RewardItem& item, bool explode) const = 0;
    virtual std::string GetRewardTemplate(RewardTemplateType kind) const = 0;
    // The template path of the fly effect of a collect type; empty when there is none.
    virtual std::string GetResourcePathFromType(const std::string& collectType) const = 0;
    // Plays the collect sound of a collect type; nothing when it has none.
    virtual void PlayRewardSound(const std::string& collectType) = 0;

    // ---- The collect animation: reward views shrink away and their values fly onto their counters, which
    // move only when the first particle arrives. The game runs faster while it plays.
    // Every view of the row, one after another; resolves once all have landed and the row is back where it
    // was (or destroyed when it had no parent). A failed view is logged and does not stop the row.
    virtual Engine::Promise<> AnimateRewardLayer(UI::GenericRewardsView* rewardsLayer, bool useMask) = 0;
    // One view of a row; with `hideTarget` its top-bar counter is hidden again once it has landed.
    virtual Engine::Promise<> AnimateRewardView(UI::RewardView* rewards, bool hideTarget) = 0;
    // A burst of one reward item from `source` to the item's counter.
    virtual Engine::Promise<> AnimateRewardItem(const std::shared_ptr<RewardItem>& rewardItem,
                                                Engine::Transform* source, bool showAndHideTarget) = 0;
    // Raise above the collect mask the top-bar counters of the row's view types (and always of gold), or
    // of the given items' types.
    virtual void HighlightBars(UI::GenericRewardsView* rewardsLayer) = 0;
    virtual void HighlightBars(const RewardItemList& rewardItems) = 0;
    // Hides every raised counter and forgets them.
    virtual void HideHighlightedBars() = 0;
    // The layer drawn above the collect mask (the first one in the loaded scenes); null when none.
    virtual RewardsTopBar* TopBar() = 0;
};
TOVU_SERVICE_NAME(IRewardsService)

}  // namespace Tovu::Rewards

// The second half of the state manager's shared models (GameModels::Wire makes the first): the rewards, the
// attack and loot targets, daily gifts, the album, the challenges and the packages.
#include "app/bootstrap/GameModels.h"

#include <optional>

#include "collectibles/services/AlbumModel.h"
#include "collectibles/services/PacksModel.h"
#include "collectibles/services/TokensModel.h"
#include "server/shared/SharedAssets.h"
#include "store/services/PackagesMapModel.h"

namespace Tovu::Services {

namespace {

// The unnamed namespace gives this copy internal linkage, so it doesn't clash with the helper of
// the same name in GameModels.cpp.
template <class T>
std::shared_ptr<Core::VarType<T>> Var(const char* path) {
    return SharedAssets::Model<Core::VarType<T>>(path);
}

}  // namespace

// Private, and reached through the last line of Wire: until then the fields below are not set by
// this class.
void GameModels::WireRewardsAlbumAndChallenges(StateManager& s) {
    s.claimedRewardsModel = SharedAssets::Model<Rewards::ClaimedRewardsModel>(ClaimedRewardsModel);
    s.rewardsModel = SharedAssets::Model<Rewards::RewardsModel>(RewardsModel);
    s.claimableRewardsListModel =
        SharedAssets::Model<Rewards::ClaimableRewardsListModel>(ClaimableRewardsListModel);
    // A bare list rather than an optional one: an empty list is the only way this model can hold
    // no rewards.
    s.fbConnectRewardsModel = Var<Rewards::RewardItemList>(FbConnectRewardsModel);
    s.nextAttackModel = SharedAssets::Model<User::NextAttackModel>(NextAttackModel);
    s.nextLootModel = SharedAssets::Model<User::NextLootModel>(NextLootModel);
    s.dailyGiftsModel = Var<std::optional<Social::DailyGiftsData>>(DailyGiftsModel);
    s.albumModel = SharedAssets::Model<Collectibles::AlbumModel>(AlbumModel);
    s.packsModel = SharedAssets::Model<Collectibles::PacksModel>(PacksModel);
    s.tokensModel = SharedAssets::Model<Collectibles::TokensModel>(TokensModel);
    // Configuration and state are two models under two paths, each with its own optional, so one
    // can hold data while the other is still empty.
    s.challengesConfigModel = Var<std::optional<Challenges::ChallengesConfigData>>(ChallengesConfigModel);
    s.challengesStateModel = Var<std::optional<Challenges::ChallengesStateData>>(ChallengesStateModel);
    s.packagesMapModel = SharedAssets::Model<Store::PackagesMapModel>(PackagesMapModel);
}

}  // namespace Tovu::Services

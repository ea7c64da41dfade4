#include "app/bootstrap/GameModels.h"

#include "app/bootstrap/Bootstrapper.h"
#include "collectibles/services/AlbumModel.h"
#include "collectibles/services/PacksModel.h"
#include "collectibles/services/TokensModel.h"
#include "covel/stories/CovelStoryModel.h"
#include "covel/stories/ViewedStoriesModel.h"
#include "server/shared/SharedAssets.h"
#include "store/services/PackagesMapModel.h"
#include "store/services/SpecialOffersModel.h"
#include "store/services/StoreModel.h"

namespace Tovu::Services {

namespace {

template <class T>
std::shared_ptr<Core::VarType<T>> Var(const char* path) {
    return SharedAssets::Model<Core::VarType<T>>(path);
}

}  // namespace

void GameModels::Wire(StateManager& s) {
    s.apiService = SharedAssets::ApiService();
    s.userModel = SharedAssets::User();
    s.storeModel = SharedAssets::Model<Store::StoreModel>(StoreModel);
    s.specialOffersModel = SharedAssets::Model<Store::SpecialOffersModel>(SpecialOffersModel);
    s.covelReportModel = Var<std::vector<Covel::CovelReportData>>(CovelReportModel);
    s.covelStoryModel = SharedAssets::Model<Covel::CovelStoryModel>(CovelStoryModel);
    s.viewedStoriesModel = SharedAssets::Model<Covel::ViewedStoriesModel>(ViewedStoriesModel);
    s.userGiftsModel = Var<std::optional<Social::UserGiftsData>>(UserGiftsModel);
    s.leaderboardsModel = Var<std::optional<LeaderboardsData>>(LeaderboardsModel);
    s.friendRewardsModel = Var<Social::FriendRewardsData>(FriendRewardsModel);
    s.claimedRewardsModel = SharedAssets::Model<Rewards::ClaimedRewardsModel>(ClaimedRewardsModel);
    s.rewardsModel = SharedAssets::Model<Rewards::RewardsModel>(RewardsModel);
    s.claimableRewardsListModel =
        SharedAssets::Model<Rewards::ClaimableRewardsListModel>(ClaimableRewardsListModel);
    s.fbConnectRewardsModel = Var<Rewards::RewardItemList>(FbConnectRewardsModel);
    s.nextAttackModel = SharedAssets::Model<User::NextAttackModel>(NextAttackModel);
    s.nextLootModel = SharedAssets::Model<User::NextLootModel>(NextLootModel);
    s.dailyGiftsModel = Var<std::optional<Social::DailyGiftsData>>(DailyGiftsModel);
    s.albumModel = SharedAssets::Model<Collectibles::AlbumModel>(AlbumModel);
    s.packsModel = SharedAssets::Model<Collectibles::PacksModel>(PacksModel);
    s.tokensModel = SharedAssets::Model<Collectibles::TokensModel>(TokensModel);
    s.challengesConfigModel = Var<std::optional<Challenges::ChallengesConfigData>>(ChallengesConfigModel);
    s.challengesStateModel = Var<std::optional<Challenges::ChallengesStateData>>(ChallengesStateModel);
    s.packagesMapModel = SharedAssets::Model<Store::PackagesMapModel>(PackagesMapModel);
}

}  // namespace Tovu::Services

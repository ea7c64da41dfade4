/*
 * Points the state manager's fields at shared objects: the server client and the user come from
 * accessors of their own, the rest from SharedAssets by path. Wire ends by calling
 * WireRewardsAlbumAndChallenges, so a single call covers both groups.
 */
#include "app/bootstrap/GameModels.h"

#include <optional>
#include <vector>

#include "covel/stories/CovelStoryModel.h"
#include "covel/stories/ViewedStoriesModel.h"
#include "server/shared/SharedAssets.h"
#include "store/services/SpecialOffersModel.h"
#include "store/services/StoreModel.h"

namespace Tovu::Services {

namespace {

// For data without a model class of its own: the caller names the plain type T and gets the
// VarType<T> kept under that path.
template <class T>
std::shared_ptr<Core::VarType<T>> Var(const char* path) {
    return SharedAssets::Model<Core::VarType<T>>(path);
}

}  // namespace

void GameModels::Wire(StateManager& s) {
    s.apiService = SharedAssets::ApiService();
    s.userModel = SharedAssets::User();
    // Unqualified, StoreModel is the path constant of GameModels; the model class needs its
    // Store:: prefix here.
    s.storeModel = SharedAssets::Model<Store::StoreModel>(StoreModel);
    s.specialOffersModel = SharedAssets::Model<Store::SpecialOffersModel>(SpecialOffersModel);
    s.covelReportModel = Var<std::vector<Covel::CovelReportData>>(CovelReportModel);
    s.covelStoryModel = SharedAssets::Model<Covel::CovelStoryModel>(CovelStoryModel);
    s.viewedStoriesModel = SharedAssets::Model<Covel::ViewedStoriesModel>(ViewedStoriesModel);
    s.userGiftsModel = Var<std::optional<Social::UserGiftsData>>(UserGiftsModel);
    s.leaderboardsModel = Var<std::optional<LeaderboardsData>>(LeaderboardsModel);
    s.friendRewardsModel = Var<Social::FriendRewardsData>(FriendRewardsModel);
    WireRewardsAlbumAndChallenges(s);
}

}  // namespace Tovu::Services

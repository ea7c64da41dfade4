#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/variables/VarType.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "server/api/ApiService.h"
#include "server/messages/ApiMessagesFwd.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/models/ClaimedRewardsModel.h"
#include "server/models/NextAttackModel.h"
#include "server/models/NextLootModel.h"
#include "server/models/RewardsModel.h"
#include "server/models/UserModel.h"
#include "server/state/IViewedStoriesHistory.h"
#include "server/state/StateModels.h"

namespace Tovu::Services::API::Response {
struct UserDataResponse;
}  // namespace Tovu::Services::API::Response

namespace Tovu::Rewards::Api {
struct RewardsResponse;
}  // namespace Tovu::Rewards::Api

namespace Tovu::Services {

// The one writer of server state into the client models. It listens to 21 response events of the API
// client, which raises them before it resolves the caller's promise, so a caller's continuation finds the
// models already holding the reply. Each step stores silently or stores and notifies: counters that a
// feature pays out with its own animation (gold, experience, spins, shields) are stored silently and the
// feature notifies them when the animation lands.
//
// A block a reply leaves out leaves its model as it was: a reply missing its currencies, experience, spin
// or store block changes nothing there and never makes the handler throw, so a request the server has
// committed (a spin, a purchase) is never reported to its caller as failed. The one exception is the
// map-collect reply, whose missing daily income means there is none.
//
// A component that survives scene loads; subscribed while enabled. The replies are only declared here: the
// file that reads them includes their records.
class StateManager : public Engine::Behaviour {
public:
    template <class T>
    using Model = std::shared_ptr<Core::VarType<T>>;

    std::shared_ptr<API::ApiService> apiService;
    std::shared_ptr<User::UserModel> userModel;
    Model<Store::StoreData> storeModel;
    Model<std::vector<Store::SpecialOfferData>> specialOffersModel;
    Model<std::vector<Covel::CovelReportData>> covelReportModel;
    Model<std::vector<Covel::UserStoryData>> covelStoryModel;
    std::shared_ptr<Covel::IViewedStoriesHistory> viewedStoriesModel;
    Model<std::optional<Social::UserGiftsData>> userGiftsModel;
    Model<std::optional<LeaderboardsData>> leaderboardsModel;
    Model<Social::FriendRewardsData> friendRewardsModel;
    std::shared_ptr<Rewards::ClaimedRewardsModel> claimedRewardsModel;
    std::shared_ptr<Rewards::RewardsModel> rewardsModel;
    std::shared_ptr<Rewards::ClaimableRewardsListModel> claimableRewardsListModel;
    Model<Rewards::RewardItemList> fbConnectRewardsModel;
    std::shared_ptr<User::NextAttackModel> nextAttackModel;
    std::shared_ptr<User::NextLootModel> nextLootModel;
    Model<std::optional<Social::DailyGiftsData>> dailyGiftsModel;
    Model<Collectibles::AlbumData> albumModel;
    Model<Collectibles::PacksData> packsModel;
    Model<Collectibles::TokensData> tokensModel;
    Model<std::optional<Challenges::ChallengesConfigData>> challengesConfigModel;
    Model<std::optional<Challenges::ChallengesStateData>> challengesStateModel;
    Model<std::map<std::string, std::string>> packagesMapModel;

    // Every reference is set; at the first missing one the error "field <name> is null!" is logged.
    bool Validate() const;
    // Writes the player block; a null block logs "Parse User Data, response is null".
    void ParseUserData(const API::Response::UserDataResponse* obj);
    void ParseUserData(const std::optional<API::Response::UserDataResponse>& obj);

    // Subscribes to the response events of apiService; nothing without an api service or while subscribed.
    void Subscribe();
    // Takes every handler off the events it was subscribed to.
    void Unsubscribe();

    // The handlers, one per response event.
    void OnLogin(const API::Response::LoginResponse& r);
    void OnSpin(const Slot::Response::SpinResponseData& r);
    void OnBuild(const Covel::BuildResponse& r);
    void OnAttack(const API::Response::AttackResponse& r);
    void OnLoot(const API::Response::LootResponse& r);
    void OnAttackChange(const API::Response::AttackChangeResponse& r);
    void OnMapCollect(const API::Response::MapCollectResponse& r);
    void OnRefreshPlayer(const API::Response::RefreshPlayerResponse& r);
    void OnGetPlayer(const API::Response::RefreshPlayerResponse& r);
    void OnLinkWithFacebook(const API::Response::LinkWithFacebookResponse& r);
    void OnBuy(const API::Response::BuyIAPResponse& r);
    void OnBuyCardPack(const API::Response::BuyIGCResponse& r);
    void OnPackUnpack(const TOVU_API_REPLY(PackUnpack) & r);
    void OnSellCard(const TOVU_API_REPLY(SellCard) & r);
    void OnClaimRewards(const TOVU_API_REPLY(ClaimRewards) & r);
    void OnCollectGifts(const TOVU_API_REPLY(CollectGifts) & r);
    void OnSendGifts(const TOVU_API_REPLY(SendGifts) & r);
    void OnCollectDailyGifts(const TOVU_API_REPLY(CollectDailyGifts) & r);
    void OnReferentCollect(const TOVU_API_REPLY(CollectReferentReward) & r);
    void OnCampaignBonus(const API::Response::CampaignBonusResponse& r);
    void OnEditUserProfile(const TOVU_API_REPLY(EditUserProfile) & r);

protected:
    void Awake() override;
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

private:
    void ParseCovelReports(const std::optional<std::vector<Covel::CovelReportData>>& reports);
    void ParseCovelStories(const std::optional<std::vector<Covel::UserStoryData>>& stories);
    void UpdateUserData(const Rewards::Api::RewardsResponse& r);

    // The response handlers while subscribed; empty otherwise.
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Services

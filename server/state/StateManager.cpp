/*
 * Copies server replies into the shared client models. Subscribe binds a handler to each response
 * event of the API client, and each handler passes the blocks of its reply to the models, mostly
 * through the two WhenPresent helpers or ParseUserData. The models are the only state shared
 * between handlers, so a later reply overwrites what an earlier one stored. OnLogin is the one
 * handler that runs Validate. The others use the models unchecked, so the references must be
 * assigned before replies arrive.
 */
#include "server/state/StateManager.h"

#include <algorithm>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "engine/scene/Destroy.h"
#include "server/messages/AttackChangeResponse.h"
#include "server/messages/AttackResponse.h"
#include "server/messages/BuildResponse.h"
#include "server/messages/BuyIAPResponse.h"
#include "server/messages/BuyIGCResponse.h"
#include "server/messages/CampaignBonusResponse.h"
#include "server/messages/ClaimRewardsResponse.h"
#include "server/messages/CollectDailyGiftsResponse.h"
#include "server/messages/CollectGiftsResponse.h"
#include "server/messages/EditUserProfileResponse.h"
#include "server/messages/LinkReferrerResponse.h"
#include "server/messages/LinkRegistrationTokenResponse.h"
#include "server/messages/LinkWithFacebookResponse.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/LootResponse.h"
#include "server/messages/MapCollectResponse.h"
#include "server/messages/PackUnpackResponse.h"
#include "server/messages/ReferentCollectResponse.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/messages/RewardsResponse.h"
#include "server/messages/SellCardResponse.h"
#include "server/messages/SendGiftsResponse.h"
#include "server/messages/SpinResponseData.h"
#include "server/messages/UpdateNotificationSettingsResponse.h"
#include "server/messages/UserDataResponse.h"

namespace Tovu::Services {

using Core::Logger::TovuLogger;

namespace {

// Replace silently when the reply carries the block.
template <class M, class V>
void SilentWhenPresent(M& model, const std::optional<V>& v) {
    // An empty optional means the reply said nothing about this model, so the old value stays.
    // Writing a default here instead would wipe state on every partial reply.
    if (v) {
        model->SetValue(*v);
    }
}
template <class M, class V>
void NotifyWhenPresent(M& model, const std::optional<V>& v) {
    // The same guard covers the notification: without a block in the reply, listeners are not
    // called for an unchanged value.
    if (v) {
        model->SetAndNotify(*v);
    }
}

// Converts the spin block of the reward-style replies, used by OnSellCard and UpdateUserData, into
// the record held by spinConfig. The amounts are totals, not gains: an amount of 40 with a
// maxAmount of 50 becomes balance 40 of maxBalance 50, whatever the balance was before. The result
// replaces the whole stored record, so a field added to User::SpinData has to be copied here too
// or it falls back to its default after such a reply.
User::SpinData SpinRecordFrom(const Data::SpinData& s) {
    User::SpinData spin;
    spin.balance = s.amount;
    spin.maxBalance = s.maxAmount;
    spin.nextFillAmount = s.nextFillAmount;
    spin.nextFillTime = s.nextFillTime;
    spin.fillInterval = s.fillInterval;
    return spin;
}

}  // namespace

// Keeps the owning object across scene loads, so the handlers and their model references outlive
// the scene that created them.
void StateManager::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
}

// Each entry pairs a name with a check already evaluated, so building the table touches no model.
// A new model reference needs its own entry, otherwise OnLogin would go on to use it while null.
bool StateManager::Validate() const {
    const std::pair<const char*, bool> fields[] = {
        {"apiService", apiService != nullptr},
        {"userModel", userModel != nullptr},
        {"storeModel", storeModel != nullptr},
        {"specialOffersModel", specialOffersModel != nullptr},
        {"covelReportModel", covelReportModel != nullptr},
        {"covelStoryModel", covelStoryModel != nullptr},
        {"viewedStoriesModel", viewedStoriesModel != nullptr},
        {"userGiftsModel", userGiftsModel != nullptr},
        {"leaderboardsModel", leaderboardsModel != nullptr},
        {"friendRewardsModel", friendRewardsModel != nullptr},
        {"claimedRewardsModel", claimedRewardsModel != nullptr},
        {"rewardsModel", rewardsModel != nullptr},
        {"claimableRewardsListModel", claimableRewardsListModel != nullptr},
        {"fbConnectRewardsModel", fbConnectRewardsModel != nullptr},
        {"nextAttackModel", nextAttackModel != nullptr},
        {"nextLootModel", nextLootModel != nullptr},
        {"dailyGiftsModel", dailyGiftsModel != nullptr},
        {"albumModel", albumModel != nullptr},
        {"packsModel", packsModel != nullptr},
        {"tokensModel", tokensModel != nullptr},
        {"challengesConfigModel", challengesConfigModel != nullptr},
        {"challengesStateModel", challengesStateModel != nullptr},
        {"packagesMapModel", packagesMapModel != nullptr},
    };
    // Stops at the first unset field in table order, so when several are missing, only one is
    // logged per call.
    for (const auto& [name, set] : fields) {
        if (!set) {
            TovuLogger::Error(std::string("field ") + name + " is null!");
            return false;
        }
    }
    return true;
}

void StateManager::Subscribe() {
    // Enabling twice must not add the handlers twice, since each reply would then be processed
    // twice. Without a client nothing is added and the list stays empty, so a later call can still
    // subscribe.
    if (!subscriptions_.Empty() || !apiService) {
        return;
    }
    // The handlers are bound to the client held at this moment. Assigning another one to
    // apiService has no effect on them until Unsubscribe and Subscribe run again.
    auto& api = *apiService;
    subscriptions_.Add(api.LoginResponseEvent, this, &StateManager::OnLogin);
    subscriptions_.Add(api.SpinResponseEvent, this, &StateManager::OnSpin);
    subscriptions_.Add(api.BuildResponseEvent, this, &StateManager::OnBuild);
    subscriptions_.Add(api.AttackResponseEvent, this, &StateManager::OnAttack);
    subscriptions_.Add(api.LootResponseEvent, this, &StateManager::OnLoot);
    subscriptions_.Add(api.AttackChangeResponseEvent, this, &StateManager::OnAttackChange);
    subscriptions_.Add(api.MapCollectResponseEvent, this, &StateManager::OnMapCollect);
    subscriptions_.Add(api.RefreshPlayerResponseEvent, this, &StateManager::OnRefreshPlayer);
    subscriptions_.Add(api.GetPlayerResponseEvent, this, &StateManager::OnGetPlayer);
    subscriptions_.Add(api.LinkWithFacebookResponseEvent, this, &StateManager::OnLinkWithFacebook);
    subscriptions_.Add(api.OnBuyResponseEvent, this, &StateManager::OnBuy);
    subscriptions_.Add(api.BuyCardPackResponseEvent, this, &StateManager::OnBuyCardPack);
    subscriptions_.Add(api.PackUnpackResponseEvent, this, &StateManager::OnPackUnpack);
    subscriptions_.Add(api.SellCardResponseEvent, this, &StateManager::OnSellCard);
    subscriptions_.Add(api.ClaimRewardsResponseEvent, this, &StateManager::OnClaimRewards);
    subscriptions_.Add(api.CollectGiftsResponseEvent, this, &StateManager::OnCollectGifts);
    subscriptions_.Add(api.SendGiftsResponseEvent, this, &StateManager::OnSendGifts);
    subscriptions_.Add(api.CollectDailyGiftsResponseEvent, this, &StateManager::OnCollectDailyGifts);
    subscriptions_.Add(api.ReferentCollectResponseEvent, this, &StateManager::OnReferentCollect);
    subscriptions_.Add(api.CampaignBonusClaimEvent, this, &StateManager::OnCampaignBonus);
    subscriptions_.Add(api.EditUserProfileResponseEvent, this, &StateManager::OnEditUserProfile);
}

void StateManager::Unsubscribe() {
    subscriptions_.Clear();
}

void StateManager::ParseUserData(const std::optional<API::Response::UserDataResponse>& obj) {
    // Turns an empty optional into a null pointer, so handlers can pass the reply's member
    // directly and the missing case is dealt with in one place.
    ParseUserData(obj ? &*obj : nullptr);
}

void StateManager::ParseUserData(const API::Response::UserDataResponse* obj) {
    // A missing player block is logged, not thrown, so the calling handler carries on with its
    // remaining blocks.
    if (!obj) {
        TovuLogger::Error("Parse User Data, response is null");
        return;
    }
    auto& user = *userModel;
    // Currencies are optional at two levels: the block may be there without gold or without spins,
    // and each is then left alone. Both are stored without notifying; OnLogin and OnRefreshPlayer
    // announce them afterwards with NotifyAll, and OnLinkWithFacebook with two explicit calls.
    if (obj->currencies) {
        if (obj->currencies->gold) {
            user.gold->SetValue(obj->currencies->gold->balance);
        }
        SilentWhenPresent(user.spinConfig, obj->currencies->spin);
    }
    if (obj->experience) {
        user.xp->SetValue(obj->experience->amount);
    }
    // This record is written in place and mirrors the latest player block, so a missing text
    // becomes an empty string here. The separate profileImageUrl and displayName models below keep
    // their old value instead: with no profileImageUrl in the block, state.profileImageUrl is
    // empty while user.profileImageUrl is unchanged.
    auto& state = user.userStateConfig->value;
    state.uid = obj->uid;
    state.email = obj->email.value_or(std::string());
    state.firsName = obj->firstName.value_or(std::string());
    state.lastName = obj->lastName.value_or(std::string());
    state.profileImageUrl = obj->profileImageUrl.value_or(std::string());
    state.inviteToken = obj->inviteToken;
    state.sessionsCountLifetime = obj->sessionsCountLifetime;
    state.purchasesCountLifetime = obj->purchasesCountLifetime;
    state.createDate = obj->createDate;
    NotifyWhenPresent(user.profileImageUrl, obj->profileImageUrl);
    NotifyWhenPresent(user.displayName, obj->displayName);
    SilentWhenPresent(user.shieldModel, obj->shield);
    NotifyWhenPresent(user.covelConfig, obj->covel);
    user.hasFinishedAllCovels = obj->hasFinishedAllCovels;
    // Has no presence check, so listeners of betMaxStep are called for every player block, even
    // when the step is the same.
    user.betMaxStep->SetAndNotify(obj->betMaxStep);
    NotifyWhenPresent(user.attackerProgressModel, obj->attackerData);
    NotifyWhenPresent(user.defenderProgressModel, obj->defenderData);
    NotifyWhenPresent(user.looterProgressModel, obj->looterData);
}

void StateManager::ParseCovelReports(const std::optional<std::vector<Covel::CovelReportData>>& reports) {
    if (!reports) {
        return;
    }
    // The list is stored even if nobody is told, so read flags stay current. Listeners hear of it
    // only if at least one report is unread; an empty list replaces the old one silently.
    covelReportModel->SetValue(*reports);
    if (std::any_of(reports->begin(), reports->end(), [](const auto& r) { return !r.isRead; })) {
        covelReportModel->Notify();
    }
}

void StateManager::ParseCovelStories(const std::optional<std::vector<Covel::UserStoryData>>& stories) {
    if (!stories) {
        return;
    }
    covelStoryModel->SetValue(*stories);
    // Stories are grouped per user, so one unread story in any group is enough. A null entry
    // counts as read: groups of [read, null] and [unread] notify, while [read, null] alone does
    // not.
    const bool unread = std::any_of(stories->begin(), stories->end(), [](const Covel::UserStoryData& u) {
        return std::any_of(u.stories.begin(), u.stories.end(), [](const auto& s) { return s && !s->isRead; });
    });
    if (unread) {
        covelStoryModel->Notify();
    }
}

void StateManager::OnLogin(const API::Response::LoginResponse& r) {
    // Checked before the first write, so a wrongly set up manager throws without leaving the
    // models half filled.
    if (!Validate()) {
        throw Core::Error::TovuException("api service has missing fields");
    }
    auto& user = *userModel;
    SilentWhenPresent(user.mapConfig, r.covelMapData);
    // A sign-in reply describes the full state, so several blocks here are stored even when
    // absent. A missing daily income, gifts, leaderboards, challenges or daily gifts block clears
    // the value left by an earlier session.
    user.dailyIncome->SetValue(r.dailyIncome);
    userGiftsModel->SetValue(r.userGiftsData);
    leaderboardsModel->SetValue(r.leaderboards);
    nextLootModel->SetAndNotify(r.nextLootTarget.value_or(User::NextLootTargetData{}));
    ParseCovelReports(r.covelReportData);
    ParseCovelStories(r.covelStoryData);
    ParseUserData(r.userData);
    // An empty map is treated like a missing one, so the known packages are kept.
    if (r.packagesMap && !r.packagesMap->empty()) {
        packagesMapModel->SetAndNotify(*r.packagesMap);
    }
    if (r.friendsData) {
        // The reply is const, so the sort works on a copy. Highest experience comes first, and the
        // stable sort keeps the server's order among equals: a 5, b 9, c 9 becomes b, c, a.
        auto friends = *r.friendsData;
        std::stable_sort(friends.begin(), friends.end(),
                         [](const auto& a, const auto& b) { return a.experience > b.experience; });
        user.friendsData->items = std::move(friends);
    }
    NotifyWhenPresent(nextAttackModel, r.nextAttackTarget);
    SilentWhenPresent(friendRewardsModel, r.friendRewards);
    SilentWhenPresent(claimedRewardsModel, r.claimedRewards);
    SilentWhenPresent(fbConnectRewardsModel, r.fbLinkRewards);
    SilentWhenPresent(claimableRewardsListModel, r.claimableRewards);
    SilentWhenPresent(albumModel, r.albumData);
    SilentWhenPresent(packsModel, r.packsData);
    NotifyWhenPresent(tokensModel, r.tokensData);
    challengesConfigModel->SetAndNotify(r.challengesConfigData);
    challengesStateModel->SetAndNotify(r.challengesStateData);
    viewedStoriesModel->Load();
    NotifyWhenPresent(storeModel, r.storeData);
    // Without offers the list is emptied and listeners are told, unlike in OnBuild and OnBuy,
    // where a missing block keeps the current offers.
    specialOffersModel->SetAndNotify(r.specialOffers.value_or(std::vector<Store::SpecialOfferData>{}));
    dailyGiftsModel->SetValue(r.dailyGifts);
    // Has to stay last: gold, spins and experience were stored silently above, and this call
    // announces them once the other models are filled.
    user.NotifyAll();
}

void StateManager::OnSpin(const Slot::Response::SpinResponseData& r) {
    ParseCovelReports(r.covelReportData);
    ParseCovelStories(r.covelStoryData);
    // The model itself holds an optional, so passing an empty one would erase the challenges; the
    // check prevents that. The new state is stored silently here, whereas OnAttack and OnLoot
    // notify it.
    if (r.challengesStateData) {
        challengesStateModel->SetValue(r.challengesStateData);
    }
    SilentWhenPresent(claimableRewardsListModel, r.claimableRewards);
    ParseUserData(r.userData);
}

void StateManager::OnBuild(const Covel::BuildResponse& r) {
    ParseUserData(r.userData);
    ParseCovelReports(r.covelReportData);
    ParseCovelStories(r.covelStoryData);
    // Unlike OnMapCollect and OnLogin, a build reply without a daily income keeps the current one.
    if (r.dailyIncome) {
        userModel->dailyIncome->SetValue(r.dailyIncome);
    }
    SilentWhenPresent(userModel->mapConfig, r.covelMapData);
    SilentWhenPresent(claimableRewardsListModel, r.claimableRewards);
    NotifyWhenPresent(storeModel, r.storeData);
    NotifyWhenPresent(specialOffersModel, r.specialOffers);
    SilentWhenPresent(albumModel, r.albumData);
    SilentWhenPresent(packsModel, r.packsData);
    SilentWhenPresent(tokensModel, r.tokensData);
}

void StateManager::OnAttack(const API::Response::AttackResponse& r) {
    NotifyWhenPresent(nextAttackModel, r.nextAttackTarget);
    if (r.challengesStateData) {
        challengesStateModel->SetAndNotify(r.challengesStateData);
    }
    SilentWhenPresent(claimableRewardsListModel, r.claimableRewards);
    ParseUserData(r.userData);
}

void StateManager::OnLoot(const API::Response::LootResponse& r) {
    NotifyWhenPresent(nextLootModel, r.nextLootTarget);
    if (r.challengesStateData) {
        challengesStateModel->SetAndNotify(r.challengesStateData);
    }
    SilentWhenPresent(claimableRewardsListModel, r.claimableRewards);
    ParseUserData(r.userData);
}

void StateManager::OnAttackChange(const API::Response::AttackChangeResponse& r) {
    ParseUserData(r.userData);
}

void StateManager::OnMapCollect(const API::Response::MapCollectResponse& r) {
    // A reply without a daily income means there is none now.
    userModel->dailyIncome->SetValue(r.dailyIncome);
    ParseUserData(r.userData);
}

void StateManager::OnRefreshPlayer(const API::Response::RefreshPlayerResponse& r) {
    ParseUserData(r.userData);
    NotifyWhenPresent(tokensModel, r.tokensData);
    // Announces the player values that ParseUserData stored silently. OnGetPlayer receives the
    // same reply type but leaves out both this call and the tokens.
    userModel->NotifyAll();
}

void StateManager::OnGetPlayer(const API::Response::RefreshPlayerResponse& r) {
    ParseUserData(r.userData);
}

void StateManager::OnLinkWithFacebook(const API::Response::LinkWithFacebookResponse& r) {
    ParseUserData(r.UserData);
    if (r.FriendsData) {
        // Stored in the order received; sorting by experience is done only in OnLogin.
        userModel->friendsData->items = *r.FriendsData;
    }
    if (r.leaderboardsData) {
        leaderboardsModel->SetAndNotify(r.leaderboardsData);
    }
    SilentWhenPresent(friendRewardsModel, r.friendRewards);
    // Linking may change both balances, and ParseUserData stored them silently, so they are
    // announced here one by one instead of through NotifyAll.
    userModel->gold->Notify();
    userModel->spinConfig->Notify();
}

void StateManager::OnBuy(const API::Response::BuyIAPResponse& r) {
    ParseUserData(r.userData);
    NotifyWhenPresent(storeModel, r.storeData);
    NotifyWhenPresent(specialOffersModel, r.specialOffers);
}

void StateManager::OnBuyCardPack(const API::Response::BuyIGCResponse& r) {
    // Falls back to an empty list so that rewards from an earlier reply are not taken for the
    // result of this purchase. OnPackUnpack and OnSellCard do the same.
    rewardsModel->SetValue(r.rewards.value_or(Rewards::RewardItemList{}));
    if (r.goldData) {
        // The amount is the new balance, not a difference: 300 makes the balance 300.
        userModel->gold->SetValue(r.goldData->amount);
    }
    SilentWhenPresent(packsModel, r.packsData);
}

void StateManager::OnPackUnpack(const TOVU_API_REPLY(PackUnpack) & r) {
    rewardsModel->SetValue(r.rewards.value_or(Rewards::RewardItemList{}));
    SilentWhenPresent(albumModel, r.albumData);
    SilentWhenPresent(packsModel, r.packsData);
    NotifyWhenPresent(tokensModel, r.tokensData);
    SilentWhenPresent(claimableRewardsListModel, r.claimableRewards);
}

void StateManager::OnSellCard(const TOVU_API_REPLY(SellCard) & r) {
    if (r.spinData) {
        userModel->spinConfig->SetValue(SpinRecordFrom(*r.spinData));
    }
    rewardsModel->SetValue(r.rewards.value_or(Rewards::RewardItemList{}));
    SilentWhenPresent(albumModel, r.albumData);
}

void StateManager::OnClaimRewards(const TOVU_API_REPLY(ClaimRewards) & r) {
    ParseUserData(r.userData);
    SilentWhenPresent(claimableRewardsListModel, r.claimableRewards);
    // The claimed list belongs to this one reply, so a missing block empties it. It is notified
    // after the player block is stored, so listeners can read the new balances.
    claimedRewardsModel->SetAndNotify(r.claimedRewards.value_or(std::vector<Rewards::ClaimedReward>{}));
    SilentWhenPresent(packsModel, r.packsData);
    NotifyWhenPresent(tokensModel, r.tokensData);
    if (r.challengesStateData) {
        challengesStateModel->SetAndNotify(r.challengesStateData);
    }
}

void StateManager::OnCollectGifts(const TOVU_API_REPLY(CollectGifts) & r) {
    ParseUserData(r.userData);
    if (r.userGiftsData) {
        userGiftsModel->SetValue(r.userGiftsData);
    }
}

void StateManager::OnSendGifts(const TOVU_API_REPLY(SendGifts) & r) {
    if (r.userGiftsData) {
        userGiftsModel->SetValue(r.userGiftsData);
    }
}

void StateManager::OnCollectDailyGifts(const TOVU_API_REPLY(CollectDailyGifts) & r) {
    ParseUserData(r.userData);
    // No presence check: a reply without daily gifts clears them. The claimed rewards below are
    // stored silently, unlike in OnClaimRewards.
    dailyGiftsModel->SetValue(r.dailyGifts);
    claimedRewardsModel->SetValue(r.claimedRewards.value_or(std::vector<Rewards::ClaimedReward>{}));
}

void StateManager::OnReferentCollect(const TOVU_API_REPLY(CollectReferentReward) & r) {
    ParseUserData(r.userData);
    SilentWhenPresent(friendRewardsModel, r.friendRewards);
}

// Applies the reward-style reply, which carries separate spin, gold and experience blocks instead
// of a player block. Each is a new total that replaces the old one, and none is notified.
void StateManager::UpdateUserData(const Rewards::Api::RewardsResponse& r) {
    if (r.spinData) {
        userModel->spinConfig->SetValue(SpinRecordFrom(*r.spinData));
    }
    if (r.goldData) {
        userModel->gold->SetValue(r.goldData->amount);
    }
    if (r.experience) {
        userModel->xp->SetValue(r.experience->amount);
    }
}

void StateManager::OnCampaignBonus(const API::Response::CampaignBonusResponse& r) {
    UpdateUserData(r);
}

void StateManager::OnEditUserProfile(const TOVU_API_REPLY(EditUserProfile) & r) {
    // Takes just the picture and the name; going through ParseUserData would also overwrite
    // balances and the rest of the player state.
    if (r.userData) {
        NotifyWhenPresent(userModel->profileImageUrl, r.userData->profileImageUrl);
        NotifyWhenPresent(userModel->displayName, r.userData->displayName);
    }
    // Runs even when the reply has no player block. Saving right after clearing keeps the stored
    // guest name from coming back on a later load.
    userModel->guestName->SetValue(std::string());
    userModel->guestName->Save();
}

}  // namespace Tovu::Services

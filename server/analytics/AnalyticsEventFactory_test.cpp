#include "server/analytics/AnalyticsEventFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/user/ISignInState.h"

namespace Tovu::Analytics::Events {
namespace {

using namespace std::chrono_literals;
using Entries = std::vector<AnalyticEvent::Entry>;
using F = AnalyticsEventFactory;
using E = AnalyticsEventFactory::Events;

std::shared_ptr<Rewards::RewardItem> Reward(const std::string& type, std::int64_t quantity,
                                            std::int64_t base) {
    auto reward = std::make_shared<Rewards::RewardItem>();
    reward->type = type;
    reward->quantity = quantity;
    reward->baseQuantity = base;
    return reward;
}

std::shared_ptr<Rewards::RewardItem> Pack(const std::string& packType, std::int64_t quantity,
                                          std::int64_t base) {
    auto pack = std::make_shared<Collectibles::PackRewardItem>();
    pack->type = "cardPack";
    pack->packType = packType;
    pack->quantity = quantity;
    pack->baseQuantity = base;
    return pack;
}

Store::PurchaseItemData Item() {
    Store::PurchaseItemData item;
    item.purchaseType = Store::PurchaseType::IAP;
    item.localizedPrice = Store::DecimalAmount{499, 2};
    item.isoCurrencyCode = "USD";
    item.packageId = "package_gold_1";
    item.storeProductId = "com.tovu.gold1";
    item.offerName = "Summer";
    item.rewards = {Reward("gold", 100, 80), Pack("small", 1, 1), Reward("xp", 5, 5)};
    item.source = "store";
    return item;
}

// The purchase properties of Item(), in their order.
const Entries kItemProperties = {
    {"purchase_type", "IAP"},         {"purchase_amount_local", "4.99"},
    {"currency_local", "USD"},        {"purchase_item_id", "package_gold_1"},
    {"iap_id", "com.tovu.gold1"},     {"purchase_offer_name", "Summer"},
    {"purchase_gold_quantity", "80"}, {"purchase_small_pack_quantity", "1"},
    {"purchase_source", "store"},
};

Entries With(Entries entries, const Entries& more) {
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

class FakeSignIn : public Managers::ISignInState {
public:
    bool guest = false;
    bool facebook = false;
    bool apple = false;
    bool IsGuestLoggedIn() const override { return guest; }
    bool IsFacebookLoggedIn() const override { return facebook; }
    bool IsAppleLoggedIn() const override { return apple; }
};

class AnalyticsEventFactoryTest : public ::testing::Test {
protected:
    Testing::TestLogCapture log;  // a fresh service locator, put away at the end
};

TEST_F(AnalyticsEventFactoryTest, TheCatalogueNamesAreExactlyTheTextsTheServicesReceive) {
    struct Row {
        const char* constant;
        const char* text;
    };
    const Row rows[] = {
        {E::AppOpen, "app_open"},
        {E::AppBg, "app_bg"},
        {E::AppFg, "app_fg"},
        {E::Signup, "signup"},
        {E::Login, "login"},
        {E::RetentionEventPrefix, "retention_d_"},
        {E::ScreenOpenEvent, "screen_open"},
        {E::TechStepEvent, "tech_step"},
        {E::ErrorEvent, "error_event"},
        {E::Unset, "unset_event_name"},
        {E::SpinPressed, "spin_pressed"},
        {E::SpinResult, "spin_result"},
        {E::MusicToggled, "music_toggled"},
        {E::SoundToggled, "sound_toggled"},
        {E::BuildMenuPressed, "build_menu_pressed"},
        {E::ItemMenuUpgradePressed, "item_menu_upgrade_pressed"},
        {E::ItemUpgradePressed, "item_upgrade_pressed"},
        {E::ItemBuildSuccess, "item_build_success"},
        {E::ItemBuildComplete, "item_build_complete"},
        {E::CovelComplete, "covel_complete"},
        {E::CompletedCovelEventPrefix, "complete_covel_"},
        {E::IncomeCollectPressed, "income_collect_pressed"},
        {E::CovelRewardsCollectPressed, "covel_rewards_pressed"},
        {E::AttackTargetPressed, "attack_target_pressed"},
        {E::AttackSelectFriendsPressed, "attack_select_friends_pressed"},
        {E::AttackRevengePressed, "attack_revenge_pressed"},
        {E::AttackRevengeTargetSelected, "attack_revenge_target_selected"},
        {E::AttackFriendTargetSelected, "attack_friend_target_selected"},
        {E::LootSpinPressed, "loot_spin_pressed"},
        {E::LootSpinResult, "loot_spin_result"},
        {E::LootCompleted, "loot_completed"},
        {E::StoryChangePressed, "story_change_pressed"},
        {E::PlayerSwipe, "player_swipe"},
        {E::PlayerIconPressed, "player_icon_pressed"},
        {E::CovelStoriesClosed, "covel_stories_closed"},
        {E::StoreItemSeen, "store_item_seen"},
        {E::PurchaseStart, "purchase_start"},
        {E::PurchaseFailed, "purchase_failed"},
        {E::PurchaseSuccess, "purchase_success"},
        {E::FirstTimeDeposit, "first_time_deposit"},
        {E::PurchaseRewarded, "purchase_rewarded"},
        {E::SpecialOfferShownEvent, "special_offer_shown"},
        {E::PackReceivedEvent, "pack_received"},
        {E::BuyPressed, "buy_pressed"},
        {E::FBLink, "facebook_link"},
        {E::BragPressed, "brag_pressed"},
        {E::BragPosted, "brag_posted"},
        {E::FollowUsPressed, "follow_us_pressed"},
        {E::InvitePressed, "invite_pressed"},
        {E::FBConnectButtonPressed, "fb_connect_button_pressed"},
        {E::GuestConnectButtonPressed, "guest_connect_button_pressed"},
        {E::AvatarChosen, "avatar_chosen"},
        {E::BonusLinkCollectedEvent, "bonus_link_collected"},
        {E::BonusLinkExpiredEvent, "bonus_link_expired"},
        {E::BonusLinkAlreadyCollectedEvent, "bonus_link_already_collected"},
        {E::DailyGiftsAppeared, "daily_gifts_appeared"},
        {E::DailyGiftsCollect, "daily_gifts_collect"},
        {E::RateUsPopupAppeared, "rateus_popup_appeared"},
        {E::RateUsYes, "rateus_yes"},
        {E::RateUsNo, "rateus_no"},
        {E::ReelsCollectiblesButtonPressedEvent, "reels_collectibles_button_pressed"},
        {E::ReelsCollectiblesButtonFirstTimeShownEvent, "reels_collectibles_button_first_time_shown"},
        {E::AlbumInventoryButtonPressedEvent, "album_inventory_button_pressed"},
        {E::AlbumSetPressedEvent, "album_set_pressed"},
        {E::SetShownEvent, "set_shown"},
        {E::SetCardPressedEvent, "set_card_pressed"},
        {E::CardShownEvent, "card_shown"},
        {E::InventoryUnpackPressedEvent, "inventory_unpack_pressed"},
        {E::CardsReceivedEvent, "cards_received"},
        {E::AlbumStoreButtonPressedEvent, "album_store_button_pressed"},
        {E::TokenReceivedEvent, "token_received"},
        {E::TokenSequenceCompletedEvent, "token_sequence_completed"},
        {E::TokenWordExpiredEvent, "token_word_expired"},
        {E::TokenGiftPressed, "token_gift_pressed"},
        {E::ChallengesStartedEvent, "challenges_started"},
        {E::ChallengesEndedEvent, "challenges_ended"},
        {E::GoalStartedEvent, "goal_started"},
        {E::GoalProgressEvent, "goal_progress"},
        {E::GoalCompletedEvent, "goal_completed"},
        {E::GoalRewardClaimedEvent, "goal_reward_claimed"},
        {E::ChallengesPopupShownEvent, "challenges_popup_shown"},
        {E::ChallengesIconPressedEvent, "challenges_icon_pressed"},
        {E::TutorialStarted, "tutorial_started"},
        {E::TutorialCompleted, "tutorial_completed"},
        {E::TutorialStep, "tutorial_step"},
        {E::HandGuideShown, "hand_guide_shown"},
        {E::AttRequestEvent, "att_request"},
        {E::AttAuthorizedEvent, "att_authorized"},
        {E::AttDeclinedEvent, "att_declined"},
    };
    std::set<std::string> distinct;
    for (const Row& row : rows) {
        EXPECT_STREQ(row.constant, row.text);
        distinct.insert(row.constant);
    }
    EXPECT_EQ(std::size(rows), 89u);
    EXPECT_EQ(distinct.size(), 89u) << "every name is its own";
}

TEST_F(AnalyticsEventFactoryTest, EveryFamilyAddsItsKeysInOrder) {
    using std::chrono::sys_days;
    const Engine::UtcTime start = Engine::UtcTime(sys_days(std::chrono::year(2026) / 5 / 6)) + 7h;
    const Engine::UtcTime end = start + 8h + 250ms;
    Data::BuildingData building;
    building.type = "tower";
    building.progress = 2;
    const Rewards::RewardItemList rewards = {Reward("gold", 500, 250), Reward("spins", 10, 10),
                                             Pack("big", 2, 2), Reward("xp", 1, 1)};
    const Entries rewardProperties = {
        {"reward_gold_amount", "250"}, {"reward_spins_amount", "10"}, {"reward_big_pack_amount", "2"}};
    const Entries challengeProperties = {
        {"challenges_id", "c7"},       {"goals_amount", "5"},          {"challenges_time_left", "2"},
        {"goal_index", "1"},           {"goal_progress_amount", "30"}, {"goal_progress_target_amount", "40"},
        {"reward_gold_amount", "250"}, {"reward_spins_amount", "10"},  {"reward_big_pack_amount", "2"}};
    const Entries targetTwice = {
        {"challenges_id", "c7"},       {"goals_amount", "5"},          {"challenges_time_left", "2"},
        {"goal_index", "1"},           {"goal_progress_amount", "40"}, {"goal_progress_target_amount", "40"},
        {"reward_gold_amount", "250"}, {"reward_spins_amount", "10"},  {"reward_big_pack_amount", "2"}};

    struct Case {
        std::shared_ptr<AnalyticEvent> event;
        std::string name;
        Entries data;
    };
    const Case cases[] = {
        {F::CreateOpenAppEvent(true, "daily"),
         "app_open",
         {{"from_notification", "true"}, {"notification_tag", "daily"}}},
        {F::CreateOpenAppEvent(false, ""), "app_open", {{"from_notification", "false"}}},
        {F::CreateAppBackgroundEvent(), "app_bg", {}},
        {F::CreateAppForegroundEvent(), "app_fg", {}},
        {F::CreateRetentionEvent(3), "retention_d_3", {}},
        {F::CreateScreenOpenEvent("build"), "screen_open", {{"screen_name", "build"}}},
        {F::CreateTechEvent("Tovu.Services.AuthService", "LoginAsGuest"),
         "tech_step",
         {{"tech_step_class", "Tovu.Services.AuthService"}, {"tech_step_name", "LoginAsGuest"}}},
        {F::CreateSpinEvent(true), "spin_pressed", {{"is_auto", "true"}}},
        {F::CreateSpinEvent(false), "spin_pressed", {{"is_auto", "false"}}},
        {F::CreateSpinResultEvent("gold", 1200, {"gold", "gold", "gold"}),
         "spin_result",
         {{"win_type", "gold"},
          {"win_amount", "1200"},
          {"reel_1", "gold"},
          {"reel_2", "gold"},
          {"reel_3", "gold"}}},
        {F::CreateSpinResultEvent("none", 0, {"a"}),
         "spin_result",
         {{"win_type", "none"}, {"win_amount", "0"}, {"reel_1", "a"}}},
        {F::CreateMusicToggled(false), "music_toggled", {{"value", "false"}}},
        {F::CreateSoundToggled(true), "sound_toggled", {{"value", "true"}}},
        {F::CreateBuildMenuPressedEvent(true), "build_menu_pressed", {{"is_on", "true"}}},
        {F::CreateBuildItemMenuUpgradePressed(building, 3),
         "item_menu_upgrade_pressed",
         {{"building_name", "tower"}, {"building_level", "3"}}},
        {F::CreateBuildItemUpgradePressed(building, 3),
         "item_upgrade_pressed",
         {{"building_name", "tower"}, {"building_level", "3"}}},
        {F::CreateBuildSuccessEvent(building, 4),
         "item_build_success",
         {{"building_name", "tower"}, {"building_level", "4"}}},
        {F::CreateBuildItemCompleteEvent(building, 5),
         "item_build_complete",
         {{"building_name", "tower"}, {"building_level", "5"}}},
        {F::CreateCovelCompleteEvent(false, "12"),
         "covel_complete",
         {{"is_last_covel", "false"}, {"completed_covel_id", "12"}}},
        {F::CreateCovelFinishedEvent("12"), "complete_covel_12", {}},
        {F::CreateIncomeCollectPressedEvent(-5, start, end),
         "income_collect_pressed",
         {{"income_collect_amount", "-5"},
          {"start_collect_time", "2026-05-06T07:00:00.0000000Z"},
          {"end_collect_time", "2026-05-06T15:00:00.2500000Z"}}},
        {F::CreateAttackEvent("castle", 2),
         "attack_target_pressed",
         {{"building_name", "castle"}, {"building_level", "2"}}},
        {F::CreateLootSpinPressedEvent(2), "loot_spin_pressed", {{"spins_left", "2"}}},
        {F::CreateLootSpinResultEvent(1, 1.5f),
         "loot_spin_result",
         {{"spins_left", "1"}, {"wheel_result", "1.5"}}},
        {F::CreateLootCompletedEvent(9000000000LL), "loot_completed", {{"win_amount", "9000000000"}}},
        {F::CreateStoryChangePressedEvent("left"), "story_change_pressed", {{"direction", "left"}}},
        {F::CreatePlayerSwipeEvent("right"), "player_swipe", {{"direction", "right"}}},
        {F::CreatePlayerIconPressedEvent(true), "player_icon_pressed", {{"is_facebook_friend", "true"}}},
        {F::CreateCovelStoriesClosedEvent(false),
         "covel_stories_closed",
         {{"is_by_user_interaction", "false"}}},
        {F::CreateStoreItemVisibleEvent(Item(), 3, "best_value"), "store_item_seen",
         With(kItemProperties, {{"store_item_index", "3"}, {"store_item_tag_type", "best_value"}})},
        {F::CreatePurchaseStartEvent(Item()), "purchase_start", kItemProperties},
        {F::CreatePurchaseFailedEvent(Item(), "UserCancelled"), "purchase_failed",
         With(kItemProperties, {{"purchase_failure_reason", "UserCancelled"}})},
        {F::CreatePurchaseSuccessEvent(Item()), "purchase_success", kItemProperties},
        {F::CreateFirstTimeDepositEvent(Item()), "first_time_deposit", kItemProperties},
        {F::CreatePurchaseRewardedEvent(Item()), "purchase_rewarded", kItemProperties},
        {F::CreateSpecialOfferShownEvent(Item()), "special_offer_shown", kItemProperties},
        {F::CreateSpecialOfferShownEvent(24h + 2h + 3min + 4s, Item()), "special_offer_shown",
         With(kItemProperties, {{"offer_time_left", "1:2:03:04"}})},
        {F::CreatePackReceivedEvent("small", "store"),
         "pack_received",
         {{"pack_type", "small"}, {"pack_source", "store"}}},
        {F::CreateFacebookLinkEvent("gold", 1000),
         "facebook_link",
         {{"reward_type", "gold"}, {"reward_amount", "1000"}}},
        {F::CreateBragPressedEvent("Loot"), "brag_pressed", {{"about", "Loot"}}},
        {F::CreateBragPostedEvent("Attack", "shared", "com.whatsapp"),
         "brag_posted",
         {{"about", "Attack"}, {"brag_result", "shared"}, {"brag_target", "com.whatsapp"}}},
        {F::CreateFollowUsEvent("Instagram"), "follow_us_pressed", {{"method", "Instagram"}}},
        {F::CreateBonusLinkCollectedEvent("spring", rewards),
         "bonus_link_collected",
         {{"campaign", "spring"},
          {"reward_gold_amount", "500"},
          {"reward_spins_amount", "10"},
          {"reward_cardPack_amount", "2"},
          {"reward_xp_amount", "1"}}},
        {F::CreateBonusLinkExpiredEvent("spring"), "bonus_link_expired", {{"campaign", "spring"}}},
        {F::CreateBonusLinkAlreadyCollectedEvent("spring"),
         "bonus_link_already_collected",
         {{"campaign", "spring"}}},
        {F::CreateDailyGiftEvent(E::DailyGiftsCollect, 2, rewards),
         "daily_gifts_collect",
         {{"daily_gift_day_index", "2"},
          {"daily_gift_gold_quantity", "500"},
          {"daily_gift_spins_quantity", "10"},
          {"daily_gift_cardPack_quantity", "2"},
          {"daily_gift_xp_quantity", "1"}}},
        {F::CreateRateUsEvent(E::RateUsYes, 2), "rateus_yes", {{"rateus_times_appeared", "2"}}},
        {F::CreateReelsCollectiblesButtonPressedEvent(true),
         "reels_collectibles_button_pressed",
         {{"is_collectibles_button_locked", "true"}}},
        {F::CreateReelsCollectiblesButtonFirstTimeShownEvent(false),
         "reels_collectibles_button_first_time_shown",
         {{"is_collectibles_button_locked", "false"}}},
        {F::CreateAlbumInventoryButtonPressedEvent({{"small", 2}, {"big", 0}}),
         "album_inventory_button_pressed",
         {{"small_pack_amount", "2"}, {"big_pack_amount", "0"}}},
        {F::CreateAlbumSetPressedEvent("s1", "Pets"),
         "album_set_pressed",
         {{"set_id", "s1"}, {"set_name", "Pets"}}},
        {F::CreateSetShownEvent("s1", "Pets"), "set_shown", {{"set_id", "s1"}, {"set_name", "Pets"}}},
        {F::CreateSetCardPressedEvent("s1", "Pets", "c1", "Cat", 3),
         "set_card_pressed",
         {{"set_id", "s1"},
          {"set_name", "Pets"},
          {"card_id", "c1"},
          {"card_name", "Cat"},
          {"card_amount", "3"}}},
        {F::CreateCardShownEvent("s1", "Pets", "c1", "Cat", 0),
         "card_shown",
         {{"set_id", "s1"},
          {"set_name", "Pets"},
          {"card_id", "c1"},
          {"card_name", "Cat"},
          {"card_amount", "0"}}},
        {F::CreateInventoryUnpackPressedEvent("small", {{"small", 1}}),
         "inventory_unpack_pressed",
         {{"pack_type", "small"}, {"small_pack_amount", "1"}}},
        {F::CreateCardsReceivedEvent("small", {{"common", 2}, {"rare", 1}}, {"a", "b", "c"}),
         "cards_received",
         {{"pack_type", "small"},
          {"card_rarity_common_amount", "2"},
          {"card_rarity_rare_amount", "1"},
          {"cards_ids", "a,b,c"}}},
        {F::CreateCardsReceivedEvent("small", {}, {}), "cards_received", {{"pack_type", "small"}}},
        {F::CreateTokenReceivedEvent("T", "TOVU", 2),
         "token_received",
         {{"token_id", "T"}, {"token_sequence", "TOVU"}, {"token_id_amount", "2"}}},
        {F::CreateTokenSequenceCompletedEvent(rewards, "TOVU", Engine::UtcTime(1767225600123ms)),
         "token_sequence_completed",
         With(rewardProperties,
              {{"token_sequence", "TOVU"}, {"token_sequence_expiration", "1767225600123"}})},
        {F::CreateTokenSequenceExpiredEvent({}, "TOVU", Engine::UtcTime(1767225600123ms)),
         "token_word_expired",
         {{"token_sequence", "TOVU"}, {"token_sequence_expiration", "1767225600123"}}},
        {F::CreateChallengesStartedEvent("c7", 5, 24h),
         "challenges_started",
         {{"challenges_id", "c7"}, {"goals_amount", "5"}, {"challenges_time_left", "86400000"}}},
        {F::CreateChallengesEndedEvent("c7", 5, 1, 2500us, 30, 40, rewards, true), "challenges_ended",
         With(challengeProperties, {{"challenges_completed", "true"}})},
        {F::CreateGoalStartEvent("c7", 5, 1, 1500us, 30, 40, rewards), "goal_started", challengeProperties},
        {F::CreateGoalProgressEvent("c7", 5, 1, 2ms, 6, 30, 40, rewards), "goal_progress",
         With(challengeProperties, {{"goal_gained_progress", "6"}})},
        {F::CreateGoalCompletedEvent("c7", 5, 1, 2ms, 40, rewards), "goal_completed", targetTwice},
        {F::CreateGoalRewardClaimed("c7", 5, 1, 2ms, 40, rewards), "goal_reward_claimed", targetTwice},
        {F::CreateChallengesPopupShownEvent("c7", 1500us),
         "challenges_popup_shown",
         {{"challenges_id", "c7"}, {"challenges_time_left", "2"}}},
        {F::CreateTutorialStartedEvent(), "tutorial_started", {}},
        {F::CreateTutorialCompletedEvent(), "tutorial_completed", {}},
        {F::CreateTutorialStep(4, "first_build"),
         "tutorial_step",
         {{"step_num", "4"}, {"step_name", "first_build"}}},
        {F::CreateHandGuideShownEvent(), "hand_guide_shown", {}},
        {F::CreateAttRequestEvent("PreLogin"), "att_request", {{"att_location", "PreLogin"}}},
        {F::CreateAttAuthorizedEvent("PostLogin"), "att_authorized", {{"att_location", "PostLogin"}}},
        {F::CreateAttDeclinedEvent("PreLogin"), "att_declined", {{"att_location", "PreLogin"}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.event) << c.name;
        EXPECT_EQ(c.event->Name(), c.name);
        EXPECT_EQ(c.event->EventData(), c.data) << c.name;
    }
}

TEST_F(AnalyticsEventFactoryTest, PurchasePropertiesReadTheBaseQuantitiesAndThePackType) {
    Store::PurchaseItemData item;
    item.purchaseType = Store::PurchaseType::IGC;
    item.packageId = "coins_pack";
    item.rewards = {Reward("gold", 100, 80), Pack("small", 3, 1), nullptr, Reward("shield", 1, 1)};
    item.source = "store";
    auto event = F::CreateBasePurchaseItemEventData("custom", item);
    EXPECT_EQ(event->Name(), "custom");
    EXPECT_EQ(event->EventData(), (Entries{{"purchase_type", "IGC"},
                                           {"purchase_amount_local", "0"},
                                           {"purchase_item_id", "coins_pack"},
                                           {"purchase_gold_quantity", "80"},
                                           {"purchase_small_pack_quantity", "1"},
                                           {"purchase_source", "store"}}))
        << "empty texts leave their keys out; other reward kinds add nothing";

    item.purchaseType = static_cast<Store::PurchaseType>(9);
    EXPECT_EQ(F::CreatePurchaseStartEvent(item)->Find("purchase_type"), nullptr);
    EXPECT_EQ(log.CrashLines(), std::vector<std::string>{"Missing purchase type string"});
}

TEST_F(AnalyticsEventFactoryTest, OfTwoRewardsUnderOneKeyTheLaterStays) {
    AnalyticEvent event("e");
    F::FillRewardsProperties(
        event, {Reward("gold", 1, 1), Pack("small", 1, 2), Reward("gold", 7, 7), Pack("small", 1, 3)});
    EXPECT_EQ(event.EventData(), (Entries{{"reward_gold_amount", "7"}, {"reward_small_pack_amount", "3"}}));
    AnalyticEvent none("e");
    F::FillRewardsProperties(none, {});
    EXPECT_TRUE(none.EventData().empty());
}

TEST_F(AnalyticsEventFactoryTest, LoginMethodNamesTheSignIn) {
    EXPECT_EQ(F::GetLoginMethodString(), std::nullopt) << "no user manager";
    EXPECT_EQ(F::CreateLoginEvent()->EventData(), Entries{});

    auto signIn = std::make_shared<FakeSignIn>();
    ::Tovu::Services::ServiceLocator::Current()->Register<Managers::ISignInState>(signIn);
    struct Case {
        bool guest, facebook, apple;
        std::optional<std::string> method;
    };
    const Case cases[] = {
        {true, false, false, "guest"}, {false, true, false, "facebook"},
        {false, false, true, "apple"}, {false, false, false, std::nullopt},
        {true, true, false, "guest"},  {false, true, true, "facebook"},
    };
    for (const Case& c : cases) {
        signIn->guest = c.guest;
        signIn->facebook = c.facebook;
        signIn->apple = c.apple;
        EXPECT_EQ(F::GetLoginMethodString(), c.method);
        const Entries expected = c.method ? Entries{{"login_method", *c.method}} : Entries{};
        EXPECT_EQ(F::CreateLoginEvent()->Name(), "login");
        EXPECT_EQ(F::CreateLoginEvent()->EventData(), expected);
        EXPECT_EQ(F::CreateSignupAnalyticsEvent()->Name(), "signup");
        EXPECT_EQ(F::CreateSignupAnalyticsEvent()->EventData(), expected);
    }

    ::Tovu::Services::ServiceLocator::set_Current(nullptr);
    EXPECT_EQ(F::GetLoginMethodString(), std::nullopt) << "no service locator";
}

TEST_F(AnalyticsEventFactoryTest, ErrorEventCarriesTheMessageWithTokensMasked) {
    auto plain =
        F::CreateErrorEvent(std::make_exception_ptr(Engine::InvalidOperationException("Server error 500")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Name(), "error_event");
    EXPECT_EQ(plain->EventData(), (Entries{{"error_message", "Server error 500"}}));

    const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1c2VyLTEifQ.c2lnbmF0dXJlLXNpZ25hdHVyZQ";
    auto secret = F::CreateErrorEvent(std::make_exception_ptr(std::runtime_error("refused Bearer " + jwt)));
    ASSERT_EQ(secret->EventData().size(), 1u);
    EXPECT_EQ(secret->EventData()[0].second.find(jwt), std::string::npos) << secret->EventData()[0].second;

    EXPECT_TRUE(F::CreateErrorEvent(nullptr)->EventData().empty());
}

TEST_F(AnalyticsEventFactoryTest, TextsFromOutsideNeverCarryAToken) {
    const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1c2VyLTEifQ.c2lnbmF0dXJlLXNpZ25hdHVyZQ";
    const std::shared_ptr<AnalyticEvent> events[] = {
        F::CreateBonusLinkCollectedEvent(jwt, {}),
        F::CreateBonusLinkExpiredEvent("Bearer " + jwt),
        F::CreateBonusLinkAlreadyCollectedEvent(jwt),
        F::CreateOpenAppEvent(true, jwt),
        F::CreatePurchaseFailedEvent(Item(), "declined " + jwt),
        F::CreateBragPostedEvent("Loot", "shared", jwt),
    };
    for (const auto& event : events) {
        EXPECT_EQ(event->ToString().find(jwt), std::string::npos) << event->ToString();
    }
}

}  // namespace
}  // namespace Tovu::Analytics::Events

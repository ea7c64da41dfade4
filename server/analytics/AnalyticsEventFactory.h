#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "engine/time/Clock.h"
#include "server/analytics/AnalyticsValues.h"
#include "server/data/BuildingData.h"
#include "server/data/RewardItem.h"
#include "server/records/store/PurchaseItemData.h"

namespace Tovu::Analytics::Events {

// Makes every analytics event of the game. Stateless; every creator returns a new event whose parameters are
// added in the order the analytics dashboards expect. The event names and parameter keys are what the
// analytics services receive and are kept exactly as written here. Values are written by AnalyticsValues
// (never in the device's number or date format); an empty value leaves its key out.
//
// Secrets never reach an event: texts that come from outside the game's own code (a failure's message, a
// bonus link's campaign, a notification's tag, a store's failure reason, a share target) have anything shaped
// like a token masked, and no creator takes a token or key.
class AnalyticsEventFactory {
public:
    using TimeSpan = AnalyticsValues::TimeSpan;
    // (pack type or card rarity, count) pairs, in the order they are reported.
    using CountList = std::vector<std::pair<std::string, std::int64_t>>;

    AnalyticsEventFactory() = delete;

    // Event names, one per event of the catalogue; two of them are prefixes completed at run time. The names
    // without a creator reach the services only as the event name set on an analytics button.
    struct Events {
        // App and technical events.
        static constexpr const char* AppOpen = "app_open";
        static constexpr const char* AppBg = "app_bg";
        static constexpr const char* AppFg = "app_fg";
        static constexpr const char* Signup = "signup";
        static constexpr const char* Login = "login";
        static constexpr const char* RetentionEventPrefix = "retention_d_";
        static constexpr const char* ScreenOpenEvent = "screen_open";
        static constexpr const char* TechStepEvent = "tech_step";
        static constexpr const char* ErrorEvent = "error_event";
        static constexpr const char* Unset = "unset_event_name";
        // Slot and settings.
        static constexpr const char* SpinPressed = "spin_pressed";
        static constexpr const char* SpinResult = "spin_result";
        static constexpr const char* MusicToggled = "music_toggled";
        static constexpr const char* SoundToggled = "sound_toggled";
        // Covel, build and map.
        static constexpr const char* BuildMenuPressed = "build_menu_pressed";
        static constexpr const char* ItemMenuUpgradePressed = "item_menu_upgrade_pressed";
        static constexpr const char* ItemUpgradePressed = "item_upgrade_pressed";
        static constexpr const char* ItemBuildSuccess = "item_build_success";
        static constexpr const char* ItemBuildComplete = "item_build_complete";
        static constexpr const char* CovelComplete = "covel_complete";
        static constexpr const char* CompletedCovelEventPrefix = "complete_covel_";
        static constexpr const char* IncomeCollectPressed = "income_collect_pressed";
        static constexpr const char* CovelRewardsCollectPressed = "covel_rewards_pressed";
        // Attack and loot.
        static constexpr const char* AttackTargetPressed = "attack_target_pressed";
        static constexpr const char* AttackSelectFriendsPressed = "attack_select_friends_pressed";
        static constexpr const char* AttackRevengePressed = "attack_revenge_pressed";
        static constexpr const char* AttackRevengeTargetSelected = "attack_revenge_target_selected";
        static constexpr const char* AttackFriendTargetSelected = "attack_friend_target_selected";
        static constexpr const char* LootSpinPressed = "loot_spin_pressed";
        static constexpr const char* LootSpinResult = "loot_spin_result";
        static constexpr const char* LootCompleted = "loot_completed";
        // Covel stories.
        static constexpr const char* StoryChangePressed = "story_change_pressed";
        static constexpr const char* PlayerSwipe = "player_swipe";
        static constexpr const char* PlayerIconPressed = "player_icon_pressed";
        static constexpr const char* CovelStoriesClosed = "covel_stories_closed";
        // Store and purchases.
        static constexpr const char* StoreItemSeen = "store_item_seen";
        static constexpr const char* PurchaseStart = "purchase_start";
        static constexpr const char* PurchaseFailed = "purchase_failed";
        static constexpr const char* PurchaseSuccess = "purchase_success";
        static constexpr const char* FirstTimeDeposit = "first_time_deposit";
        static constexpr const char* PurchaseRewarded = "purchase_rewarded";
        static constexpr const char* SpecialOfferShownEvent = "special_offer_shown";
        static constexpr const char* PackReceivedEvent = "pack_received";
        static constexpr const char* BuyPressed = "buy_pressed";
        // Social features, links, daily gifts and rate-us.
        static constexpr const char* FBLink = "facebook_link";
        static constexpr const char* BragPressed = "brag_pressed";
        static constexpr const char* BragPosted = "brag_posted";
        static constexpr const char* FollowUsPressed = "follow_us_pressed";
        static constexpr const char* InvitePressed = "invite_pressed";
        static constexpr const char* FBConnectButtonPressed = "fb_connect_button_pressed";
        static constexpr const char* GuestConnectButtonPressed = "guest_connect_button_pressed";
        static constexpr const char* AvatarChosen = "avatar_chosen";
        static constexpr const char* BonusLinkCollectedEvent = "bonus_link_collected";
        static constexpr const char* BonusLinkExpiredEvent = "bonus_link_expired";
        static constexpr const char* BonusLinkAlreadyCollectedEvent = "bonus_link_already_collected";
        static constexpr const char* DailyGiftsAppeared = "daily_gifts_appeared";
        static constexpr const char* DailyGiftsCollect = "daily_gifts_collect";
        static constexpr const char* RateUsPopupAppeared = "rateus_popup_appeared";
        static constexpr const char* RateUsYes = "rateus_yes";
        static constexpr const char* RateUsNo = "rateus_no";
        // Album.
        static constexpr const char* ReelsCollectiblesButtonPressedEvent =
            "reels_collectibles_button_pressed";
        static constexpr const char* ReelsCollectiblesButtonFirstTimeShownEvent =
            "reels_collectibles_button_first_time_shown";
        static constexpr const char* AlbumInventoryButtonPressedEvent = "album_inventory_button_pressed";
        static constexpr const char* AlbumSetPressedEvent = "album_set_pressed";
        static constexpr const char* SetShownEvent = "set_shown";
        static constexpr const char* SetCardPressedEvent = "set_card_pressed";
        static constexpr const char* CardShownEvent = "card_shown";
        static constexpr const char* InventoryUnpackPressedEvent = "inventory_unpack_pressed";
        static constexpr const char* CardsReceivedEvent = "cards_received";
        static constexpr const char* AlbumStoreButtonPressedEvent = "album_store_button_pressed";
        // Letter tokens.
        static constexpr const char* TokenReceivedEvent = "token_received";
        static constexpr const char* TokenSequenceCompletedEvent = "token_sequence_completed";
        static constexpr const char* TokenWordExpiredEvent = "token_word_expired";
        static constexpr const char* TokenGiftPressed = "token_gift_pressed";
        // Challenges.
        static constexpr const char* ChallengesStartedEvent = "challenges_started";
        static constexpr const char* ChallengesEndedEvent = "challenges_ended";
        static constexpr const char* GoalStartedEvent = "goal_started";
        static constexpr const char* GoalProgressEvent = "goal_progress";
        static constexpr const char* GoalCompletedEvent = "goal_completed";
        static constexpr const char* GoalRewardClaimedEvent = "goal_reward_claimed";
        static constexpr const char* ChallengesPopupShownEvent = "challenges_popup_shown";
        static constexpr const char* ChallengesIconPressedEvent = "challenges_icon_pressed";
        // Tutorial and app-tracking consent.
        static constexpr const char* TutorialStarted = "tutorial_started";
        static constexpr const char* TutorialCompleted = "tutorial_completed";
        static constexpr const char* TutorialStep = "tutorial_step";
        static constexpr const char* HandGuideShown = "hand_guide_shown";
        static constexpr const char* AttRequestEvent = "att_request";
        static constexpr const char* AttAuthorizedEvent = "att_authorized";
        static constexpr const char* AttDeclinedEvent = "att_declined";
    };

    // Parameter keys of fixed text (keys built per item are described at their creators).
    static constexpr const char* FromNotificationKey = "from_notification";
    static constexpr const char* NotificationTagKey = "notification_tag";
    static constexpr const char* LoginMethodKey = "login_method";
    static constexpr const char* ScreenNameKey = "screen_name";
    static constexpr const char* TechStepClassKey = "tech_step_class";
    static constexpr const char* TechStepNameKey = "tech_step_name";
    static constexpr const char* ErrorMessageKey = "error_message";
    static constexpr const char* IsAutoKey = "is_auto";
    static constexpr const char* WinTypeKey = "win_type";
    static constexpr const char* WinAmountKey = "win_amount";
    static constexpr const char* ValueKey = "value";
    static constexpr const char* IsOnKey = "is_on";
    static constexpr const char* BuildingNameKey = "building_name";
    static constexpr const char* BuildingLevelKey = "building_level";
    static constexpr const char* IsLastCovelKey = "is_last_covel";
    static constexpr const char* CompletedCovelIdKey = "completed_covel_id";
    static constexpr const char* IncomeCollectAmountKey = "income_collect_amount";
    static constexpr const char* StartCollectTimeKey = "start_collect_time";
    static constexpr const char* EndCollectTimeKey = "end_collect_time";
    static constexpr const char* SpinsLeftKey = "spins_left";
    static constexpr const char* WheelResultKey = "wheel_result";
    static constexpr const char* DirectionKey = "direction";
    static constexpr const char* IsFacebookFriendKey = "is_facebook_friend";
    static constexpr const char* IsByUserInteractionKey = "is_by_user_interaction";
    static constexpr const char* PurchaseTypeKey = "purchase_type";
    static constexpr const char* PurchaseAmountLocalKey = "purchase_amount_local";
    static constexpr const char* CurrencyLocalKey = "currency_local";
    static constexpr const char* PurchaseItemIdKey = "purchase_item_id";
    static constexpr const char* IapIdKey = "iap_id";
    static constexpr const char* PurchaseOfferNameKey = "purchase_offer_name";
    static constexpr const char* PurchaseSourceKey = "purchase_source";
    static constexpr const char* StoreItemIndexKey = "store_item_index";
    static constexpr const char* StoreItemTagTypeKey = "store_item_tag_type";
    static constexpr const char* PurchaseFailureReasonKey = "purchase_failure_reason";
    static constexpr const char* OfferTimeLeftKey = "offer_time_left";
    static constexpr const char* PackTypeKey = "pack_type";
    static constexpr const char* PackSourceKey = "pack_source";
    static constexpr const char* RewardTypeKey = "reward_type";
    static constexpr const char* RewardAmountKey = "reward_amount";
    static constexpr const char* AboutKey = "about";
    static constexpr const char* BragResultKey = "brag_result";
    static constexpr const char* BragTargetKey = "brag_target";
    static constexpr const char* MethodKey = "method";
    static constexpr const char* CampaignKey = "campaign";
    static constexpr const char* DailyGiftDayIndexKey = "daily_gift_day_index";
    static constexpr const char* RateUsTimesAppearedKey = "rateus_times_appeared";
    static constexpr const char* IsCollectiblesButtonLockedKey = "is_collectibles_button_locked";
    static constexpr const char* SetIdKey = "set_id";
    static constexpr const char* SetNameKey = "set_name";
    static constexpr const char* CardIdKey = "card_id";
    static constexpr const char* CardNameKey = "card_name";
    static constexpr const char* CardAmountKey = "card_amount";
    static constexpr const char* CardsIdsKey = "cards_ids";
    static constexpr const char* TokenIdKey = "token_id";
    static constexpr const char* TokenSequenceKey = "token_sequence";
    static constexpr const char* TokenIdAmountKey = "token_id_amount";
    static constexpr const char* TokenSequenceExpirationKey = "token_sequence_expiration";
    static constexpr const char* ChallengesIdKey = "challenges_id";
    static constexpr const char* GoalsAmountKey = "goals_amount";
    static constexpr const char* ChallengesTimeLeftKey = "challenges_time_left";
    static constexpr const char* GoalIndexKey = "goal_index";
    static constexpr const char* GoalProgressAmountKey = "goal_progress_amount";
    static constexpr const char* GoalProgressTargetAmountKey = "goal_progress_target_amount";
    static constexpr const char* ChallengesCompletedKey = "challenges_completed";
    static constexpr const char* GoalGainedProgressKey = "goal_gained_progress";
    static constexpr const char* StepNumKey = "step_num";
    static constexpr const char* StepNameKey = "step_name";
    static constexpr const char* AttLocationKey = "att_location";

    // ---- Shared operations.

    // "guest", "facebook" or "apple" by how the player is signed in (the user manager, filed in the service
    // locator as Managers::ISignInState, is asked in that order); none without a recognised sign-in or
    // without a user manager, so that the key is left out.
    static std::optional<std::string> GetLoginMethodString();
    // An event named eventName with the purchase properties of the item, in this order: "purchase_type"
    // ("IAP"/"IGC"), "purchase_amount_local" (the price as an exact decimal), "currency_local",
    // "purchase_item_id" (the package id), "iap_id" (the store product id), "purchase_offer_name", then
    // "purchase_<type>_quantity" = base quantity for each "gold" and "spins" reward, then
    // "purchase_<pack type>_pack_quantity" = base quantity for each "cardPack" reward, then
    // "purchase_source".
    static std::shared_ptr<AnalyticEvent> CreateBasePurchaseItemEventData(
        const std::string& eventName, const Store::PurchaseItemData& itemData);
    // "reward_<type>_amount" = base quantity for each "gold" and "spins" reward, then
    // "reward_<pack type>_pack_amount" = base quantity for each "cardPack" reward; other rewards add nothing,
    // and of two rewards under one key the later stays.
    static void FillRewardsProperties(AnalyticEvent& event, const Rewards::RewardItemList& rewards);
    // "challenges_id", "goals_amount", "challenges_time_left" (whole milliseconds, ties to even),
    // "goal_index", "goal_progress_amount", "goal_progress_target_amount", then the reward properties.
    static void FillChallengeDataEvent(AnalyticEvent& event, const std::string& challengesId, int goalsAmount,
                                       int goalIndex, TimeSpan timeLeft, std::int64_t goalProgress,
                                       std::int64_t goalProgressTarget,
                                       const Rewards::RewardItemList& rewards);

    // ---- App and technical events.

    // "from_notification", "notification_tag" (the tag of the notification that opened the app).
    static std::shared_ptr<AnalyticEvent> CreateOpenAppEvent(bool isOpenFromNotification,
                                                             const std::string& analyticTag);
    static std::shared_ptr<AnalyticEvent> CreateAppBackgroundEvent();
    static std::shared_ptr<AnalyticEvent> CreateAppForegroundEvent();
    // "login_method".
    static std::shared_ptr<AnalyticEvent> CreateSignupAnalyticsEvent();
    static std::shared_ptr<AnalyticEvent> CreateLoginEvent();
    // "retention_d_<day>", no parameters.
    static std::shared_ptr<AnalyticEvent> CreateRetentionEvent(int day);
    // "screen_name".
    static std::shared_ptr<AnalyticEvent> CreateScreenOpenEvent(const std::string& screenName);
    // "tech_step_class" (the sender's full type name, or a fixed class name), "tech_step_name". Step names
    // never carry secrets: they are fixed texts of the senders.
    static std::shared_ptr<AnalyticEvent> CreateTechEvent(const std::string& className,
                                                          const std::string& stepName);
    // "error_message" = the failure's own message (left out without one), tokens masked.
    static std::shared_ptr<AnalyticEvent> CreateErrorEvent(const std::exception_ptr& exception);

    // ---- Slot and settings.

    // "is_auto".
    static std::shared_ptr<AnalyticEvent> CreateSpinEvent(bool isAutoSpin);
    // "win_type", "win_amount", "reel_1", "reel_2", "reel_3" (missing reels leave their keys out).
    static std::shared_ptr<AnalyticEvent> CreateSpinResultEvent(const std::string& winType,
                                                                std::int64_t winAmount,
                                                                const std::vector<std::string>& reels);
    // "value".
    static std::shared_ptr<AnalyticEvent> CreateMusicToggled(bool value);
    static std::shared_ptr<AnalyticEvent> CreateSoundToggled(bool value);

    // ---- Covel, build and map. "building_name" is the building's type, "building_level" the progress given.

    // "is_on".
    static std::shared_ptr<AnalyticEvent> CreateBuildMenuPressedEvent(bool on);
    static std::shared_ptr<AnalyticEvent> CreateBuildItemMenuUpgradePressed(
        const Data::BuildingData& building, int progress);
    static std::shared_ptr<AnalyticEvent> CreateBuildItemUpgradePressed(const Data::BuildingData& building,
                                                                        int progress);
    static std::shared_ptr<AnalyticEvent> CreateBuildSuccessEvent(const Data::BuildingData& building,
                                                                  int progress);
    static std::shared_ptr<AnalyticEvent> CreateBuildItemCompleteEvent(const Data::BuildingData& building,
                                                                       int progress);
    // "is_last_covel", "completed_covel_id".
    static std::shared_ptr<AnalyticEvent> CreateCovelCompleteEvent(bool isLastCovelInMap,
                                                                   const std::string& completedCovelId);
    // "complete_covel_<id>", no parameters.
    static std::shared_ptr<AnalyticEvent> CreateCovelFinishedEvent(const std::string& completedCovelId);
    // "income_collect_amount", "start_collect_time", "end_collect_time" (ISO dates).
    static std::shared_ptr<AnalyticEvent> CreateIncomeCollectPressedEvent(std::int64_t amount,
                                                                          Engine::UtcTime startCountdownTime,
                                                                          Engine::UtcTime nextCollectTime);

    // ---- Attack and loot.

    // "building_name", "building_level".
    static std::shared_ptr<AnalyticEvent> CreateAttackEvent(const std::string& buildingName,
                                                            int buildingProgress);
    // "spins_left".
    static std::shared_ptr<AnalyticEvent> CreateLootSpinPressedEvent(int spinsLeft);
    // "spins_left", "wheel_result".
    static std::shared_ptr<AnalyticEvent> CreateLootSpinResultEvent(int spinsLeft, float result);
    // "win_amount".
    static std::shared_ptr<AnalyticEvent> CreateLootCompletedEvent(std::int64_t winAmount);

    // ---- Covel stories.

    // "direction" ("left" or "right").
    static std::shared_ptr<AnalyticEvent> CreateStoryChangePressedEvent(const std::string& direction);
    static std::shared_ptr<AnalyticEvent> CreatePlayerSwipeEvent(const std::string& direction);
    // "is_facebook_friend".
    static std::shared_ptr<AnalyticEvent> CreatePlayerIconPressedEvent(bool isFacebookFriend);
    // "is_by_user_interaction".
    static std::shared_ptr<AnalyticEvent> CreateCovelStoriesClosedEvent(bool isByUserInteraction);

    // ---- Store and purchases: the purchase properties, then the keys named.

    // + "store_item_index", "store_item_tag_type".
    static std::shared_ptr<AnalyticEvent> CreateStoreItemVisibleEvent(const Store::PurchaseItemData& itemData,
                                                                      int index, const std::string& tagType);
    static std::shared_ptr<AnalyticEvent> CreatePurchaseStartEvent(const Store::PurchaseItemData& itemData);
    // + "purchase_failure_reason" (tokens masked).
    static std::shared_ptr<AnalyticEvent> CreatePurchaseFailedEvent(const Store::PurchaseItemData& itemData,
                                                                    const std::string& reason);
    static std::shared_ptr<AnalyticEvent> CreatePurchaseSuccessEvent(const Store::PurchaseItemData& itemData);
    static std::shared_ptr<AnalyticEvent> CreateFirstTimeDepositEvent(
        const Store::PurchaseItemData& itemData);
    static std::shared_ptr<AnalyticEvent> CreatePurchaseRewardedEvent(
        const Store::PurchaseItemData& itemData);
    static std::shared_ptr<AnalyticEvent> CreateSpecialOfferShownEvent(
        const Store::PurchaseItemData& itemData);
    // + "offer_time_left" ([-][d:]h:mm:ss[.FFFFFFF]).
    static std::shared_ptr<AnalyticEvent> CreateSpecialOfferShownEvent(
        TimeSpan timeLeft, const Store::PurchaseItemData& itemData);
    // "pack_type", "pack_source".
    static std::shared_ptr<AnalyticEvent> CreatePackReceivedEvent(const std::string& packType,
                                                                  const std::string& source);

    // ---- Social features, links, daily gifts and rate-us.

    // "reward_type", "reward_amount".
    static std::shared_ptr<AnalyticEvent> CreateFacebookLinkEvent(const std::string& rewardType,
                                                                  std::int64_t amount);
    // "about".
    static std::shared_ptr<AnalyticEvent> CreateBragPressedEvent(const std::string& about);
    // "about" (the brag type), "brag_result", "brag_target" (the app shared to; tokens masked).
    static std::shared_ptr<AnalyticEvent> CreateBragPostedEvent(const std::string& about,
                                                                const std::string& result,
                                                                const std::string& target);
    // "method" (the social network).
    static std::shared_ptr<AnalyticEvent> CreateFollowUsEvent(const std::string& method);
    // "campaign" (tokens masked), then "reward_<type>_amount" = the granted quantity of every reward,
    // whatever its type (null entries skipped).
    static std::shared_ptr<AnalyticEvent> CreateBonusLinkCollectedEvent(
        const std::string& campaign, const Rewards::RewardItemList& rewards);
    // "campaign".
    static std::shared_ptr<AnalyticEvent> CreateBonusLinkExpiredEvent(const std::string& campaign);
    static std::shared_ptr<AnalyticEvent> CreateBonusLinkAlreadyCollectedEvent(const std::string& campaign);
    // An event named eventName (DailyGiftsAppeared or DailyGiftsCollect): "daily_gift_day_index", then
    // "daily_gift_<type>_quantity" = the quantity of every reward.
    static std::shared_ptr<AnalyticEvent> CreateDailyGiftEvent(const std::string& eventName, int dayIndex,
                                                               const Rewards::RewardItemList& rewards);
    // An event named eventName (RateUsPopupAppeared, RateUsYes or RateUsNo): "rateus_times_appeared".
    static std::shared_ptr<AnalyticEvent> CreateRateUsEvent(const std::string& eventName, int timesAppeared);

    // ---- Album.

    // "is_collectibles_button_locked".
    static std::shared_ptr<AnalyticEvent> CreateReelsCollectiblesButtonPressedEvent(bool isLocked);
    static std::shared_ptr<AnalyticEvent> CreateReelsCollectiblesButtonFirstTimeShownEvent(bool isLocked);
    // "<pack type>_pack_amount" = count for each pair.
    static std::shared_ptr<AnalyticEvent> CreateAlbumInventoryButtonPressedEvent(const CountList& packAmount);
    // "set_id", "set_name".
    static std::shared_ptr<AnalyticEvent> CreateAlbumSetPressedEvent(const std::string& setId,
                                                                     const std::string& setName);
    static std::shared_ptr<AnalyticEvent> CreateSetShownEvent(const std::string& setId,
                                                              const std::string& setName);
    // "set_id", "set_name", "card_id", "card_name", "card_amount".
    static std::shared_ptr<AnalyticEvent> CreateSetCardPressedEvent(const std::string& setId,
                                                                    const std::string& setName,
                                                                    const std::string& cardId,
                                                                    const std::string& cardName,
                                                                    int cardAmount);
    static std::shared_ptr<AnalyticEvent> CreateCardShownEvent(const std::string& setId,
                                                               const std::string& setName,
                                                               const std::string& cardId,
                                                               const std::string& cardName, int cardAmount);
    // "pack_type", then "<pack type>_pack_amount" = count for each pair.
    static std::shared_ptr<AnalyticEvent> CreateInventoryUnpackPressedEvent(const std::string& packType,
                                                                            const CountList& packAmount);
    // "pack_type", "card_rarity_<rarity>_amount" = count for each pair, "cards_ids" ("a,b,c").
    static std::shared_ptr<AnalyticEvent> CreateCardsReceivedEvent(const std::string& packType,
                                                                   const CountList& raritiesAmount,
                                                                   const std::vector<std::string>& cardsIds);

    // ---- Letter tokens.

    // "token_id", "token_sequence", "token_id_amount".
    static std::shared_ptr<AnalyticEvent> CreateTokenReceivedEvent(const std::string& tokenId,
                                                                   const std::string& tokenSequence,
                                                                   int tokenIdAmount);
    // The reward properties, "token_sequence", "token_sequence_expiration" (Unix milliseconds).
    static std::shared_ptr<AnalyticEvent> CreateTokenSequenceCompletedEvent(
        const Rewards::RewardItemList& rewards, const std::string& tokenSequence,
        Engine::UtcTime expirationSequence);
    // As above, named "token_word_expired".
    static std::shared_ptr<AnalyticEvent> CreateTokenSequenceExpiredEvent(
        const Rewards::RewardItemList& rewards, const std::string& tokenSequence,
        Engine::UtcTime expirationSequence);

    // ---- Challenges.

    // "challenges_id", "goals_amount", "challenges_time_left".
    static std::shared_ptr<AnalyticEvent> CreateChallengesStartedEvent(const std::string& challengesId,
                                                                       int goalsAmount, TimeSpan timeLeft);
    // The challenge properties, "challenges_completed".
    static std::shared_ptr<AnalyticEvent> CreateChallengesEndedEvent(
        const std::string& challengesId, int goalsAmount, int goalIndex, TimeSpan timeLeft,
        std::int64_t goalProgress, std::int64_t goalProgressTarget, const Rewards::RewardItemList& rewards,
        bool isCompleted);
    // The challenge properties.
    static std::shared_ptr<AnalyticEvent> CreateGoalStartEvent(const std::string& challengesId,
                                                               int goalsAmount, int goalIndex,
                                                               TimeSpan timeLeft, std::int64_t goalProgress,
                                                               std::int64_t goalProgressTarget,
                                                               const Rewards::RewardItemList& rewards);
    // The challenge properties, "goal_gained_progress".
    static std::shared_ptr<AnalyticEvent> CreateGoalProgressEvent(
        const std::string& challengesId, int goalsAmount, int goalIndex, TimeSpan timeLeft,
        std::int64_t goalGainedAmount, std::int64_t goalProgress, std::int64_t goalProgressTarget,
        const Rewards::RewardItemList& rewards);
    // The challenge properties, the target standing for both progress and target.
    static std::shared_ptr<AnalyticEvent> CreateGoalCompletedEvent(const std::string& challengesId,
                                                                   int goalsAmount, int goalIndex,
                                                                   TimeSpan timeLeft,
                                                                   std::int64_t goalProgressTarget,
                                                                   const Rewards::RewardItemList& rewards);
    static std::shared_ptr<AnalyticEvent> CreateGoalRewardClaimed(const std::string& challengesId,
                                                                  int goalsAmount, int goalIndex,
                                                                  TimeSpan timeLeft,
                                                                  std::int64_t goalProgressTarget,
                                                                  const Rewards::RewardItemList& rewards);
    // "challenges_id", "challenges_time_left".
    static std::shared_ptr<AnalyticEvent> CreateChallengesPopupShownEvent(const std::string& challengesId,
                                                                          TimeSpan timeLeft);

    // ---- Tutorial and app-tracking consent.

    static std::shared_ptr<AnalyticEvent> CreateTutorialStartedEvent();
    static std::shared_ptr<AnalyticEvent> CreateTutorialCompletedEvent();
    // "step_num", "step_name".
    static std::shared_ptr<AnalyticEvent> CreateTutorialStep(int stepNum, const std::string& stepName);
    static std::shared_ptr<AnalyticEvent> CreateHandGuideShownEvent();
    // "att_location": the consent location's member name ("PreLogin" or "PostLogin").
    static std::shared_ptr<AnalyticEvent> CreateAttRequestEvent(const std::string& location);
    static std::shared_ptr<AnalyticEvent> CreateAttAuthorizedEvent(const std::string& location);
    static std::shared_ptr<AnalyticEvent> CreateAttDeclinedEvent(const std::string& location);
};

}  // namespace Tovu::Analytics::Events

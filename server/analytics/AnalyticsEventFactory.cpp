/*
 * Turns game happenings into named analytics events with key and value properties; it builds and
 * returns them but does not send them. A public Create method usually starts from one of the local
 * helpers, which fixes the name and the properties that related events share, and then adds what
 * is special to it. AnalyticsValues formats numbers, flags and times, so the same kind of value
 * looks alike across events. Text that can come from outside, such as error messages and link
 * campaigns, passes through Masked first. The login method is read from the sign-in service when
 * the event is built, while the other builders work from their arguments.
 */
#include "server/analytics/AnalyticsEventFactory.h"

#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"
#include "platform/crashlog/SecretRedactor.h"
#include "server/data/RewardTypes.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/user/ISignInState.h"

namespace Tovu::Analytics::Events {

namespace {

using V = AnalyticsValues;

// Gives an event that has a name and no properties yet. The other builders start here, directly or
// through another helper.
std::shared_ptr<AnalyticEvent> Make(const std::string& name) {
    return std::make_shared<AnalyticEvent>(name);
}

// A text from outside the game's own code, with anything shaped like a token masked.
std::string Masked(const std::string& text) {
    // Must run before the text is added to an event, since the builders below hand their values to
    // AddData as they are.
    return Platform::SecretRedactor::Redact(text);
}

bool IsGoldOrSpins(const std::string& type) {
    return type == Rewards::RewardTypes::Gold || type == Rewards::RewardTypes::Spins;
}

// The pack type of a "cardPack" reward; none for any other reward (or a card pack read without its type).
const std::string* PackTypeOf(const Rewards::RewardItem& reward) {
    // The type text is checked before the cast, so a PackRewardItem labelled as another kind of
    // reward does not count as a card pack.
    if (reward.type != Rewards::RewardTypes::CardPack) {
        return nullptr;
    }
    // On pointers dynamic_cast gives null for another class instead of throwing. The result points
    // into the reward, so it is good only as long as the reward is.
    const auto* pack = dynamic_cast<const Collectibles::PackRewardItem*>(&reward);
    return pack != nullptr ? &pack->packType : nullptr;
}

// "<prefix><type><suffix>" = base quantity for gold and spins, then "<prefix><pack type><packSuffix>" for
// card packs: the shape shared by the purchase and the reward properties.
void FillByRewardKind(AnalyticEvent& event, const Rewards::RewardItemList& rewards, const std::string& prefix,
                      const std::string& suffix, const std::string& packSuffix) {
    // Gold and spins go in first and card packs in a second pass, whatever their order in the
    // list. Rewards of other kinds add nothing, and null entries are skipped in both passes.
    for (const auto& reward : rewards) {
        if (reward && IsGoldOrSpins(reward->type)) {
            // Uses the base quantity, unlike the bonus link and daily gift events, which report
            // quantity. Two rewards of one type are not summed here; the same key is simply added
            // twice.
            event.AddData(prefix + reward->type + suffix, V::Int(reward->baseQuantity));
        }
    }
    for (const auto& reward : rewards) {
        if (!reward) {
            continue;
        }
        // The pack type takes the place of the reward type in the key. With the purchase affixes,
        // a pack type "rare" and a base quantity of 2 give "purchase_rare_pack_quantity" with the
        // value 2.
        if (const std::string* packType = PackTypeOf(*reward)) {
            event.AddData(prefix + *packType + packSuffix, V::Int(reward->baseQuantity));
        }
    }
}

// Shared by the build and attack events, so that a building is described with the same two keys in
// both.
std::shared_ptr<AnalyticEvent> BuildingEvent(const char* name, const std::string& buildingName, int level) {
    auto event = Make(name);
    event->AddData(AnalyticsEventFactory::BuildingNameKey, buildingName);
    event->AddData(AnalyticsEventFactory::BuildingLevelKey, V::Int(level));
    return event;
}

// For events with a single property. The name becomes a std::string on the way into Make, so a
// caller may pass the c_str() of a string that lives through the call.
std::shared_ptr<AnalyticEvent> OneValue(const char* name, const char* key, const std::string& value) {
    auto event = Make(name);
    event->AddData(key, value);
    return event;
}

void AddCounts(AnalyticEvent& event, const AnalyticsEventFactory::CountList& counts,
               const std::string& prefix, const std::string& suffix) {
    // Writes one property for each entry, zero counts included. The entry's name becomes part of
    // the key, so the set of keys depends on the data and not on a fixed list.
    for (const auto& [name, count] : counts) {
        event.AddData(prefix + name + suffix, V::Int(count));
    }
}

// The base for events about a card set; CardEvent extends it with the card itself.
std::shared_ptr<AnalyticEvent> SetEvent(const char* name, const std::string& setId,
                                        const std::string& setName) {
    auto event = Make(name);
    event->AddData(AnalyticsEventFactory::SetIdKey, setId);
    event->AddData(AnalyticsEventFactory::SetNameKey, setName);
    return event;
}

std::shared_ptr<AnalyticEvent> CardEvent(const char* name, const std::string& setId,
                                         const std::string& setName, const std::string& cardId,
                                         const std::string& cardName, int cardAmount) {
    // Starting from SetEvent keeps the set keys the same whether an event is about a set or about
    // one of its cards.
    auto event = SetEvent(name, setId, setName);
    event->AddData(AnalyticsEventFactory::CardIdKey, cardId);
    event->AddData(AnalyticsEventFactory::CardNameKey, cardName);
    event->AddData(AnalyticsEventFactory::CardAmountKey, V::Int(cardAmount));
    return event;
}

// Completed and expired letter sequences share this shape and differ in name alone, so a change
// here reaches both.
std::shared_ptr<AnalyticEvent> TokenSequenceEvent(const char* name, const Rewards::RewardItemList& rewards,
                                                  const std::string& tokenSequence,
                                                  Engine::UtcTime expiration) {
    auto event = Make(name);
    AnalyticsEventFactory::FillRewardsProperties(*event, rewards);
    event->AddData(AnalyticsEventFactory::TokenSequenceKey, tokenSequence);
    // The expiration is written as Unix milliseconds, while the income event writes its times as
    // ISO dates. Whoever compares the two has to convert.
    event->AddData(AnalyticsEventFactory::TokenSequenceExpirationKey, V::UnixMilliseconds(expiration));
    return event;
}

// Creates the event and leaves its properties to the public FillChallengeDataEvent. Keep the
// argument order in mind: goalsAmount and goalIndex are both int, and progress and target are both
// 64-bit, so a swapped pair still compiles.
std::shared_ptr<AnalyticEvent> ChallengeEvent(const char* name, const std::string& challengesId,
                                              int goalsAmount, int goalIndex,
                                              AnalyticsEventFactory::TimeSpan timeLeft,
                                              std::int64_t goalProgress, std::int64_t goalProgressTarget,
                                              const Rewards::RewardItemList& rewards) {
    auto event = Make(name);
    AnalyticsEventFactory::FillChallengeDataEvent(*event, challengesId, goalsAmount, goalIndex, timeLeft,
                                                  goalProgress, goalProgressTarget, rewards);
    return event;
}

}  // namespace

// ---- Shared operations.

std::optional<std::string> AnalyticsEventFactory::GetLoginMethodString() {
    // Looked up on each call, so the answer reflects the sign-in state at the moment the event is
    // built. A missing service is not an error here and simply gives no method.
    const auto signIn = ::Tovu::Services::ServiceLocator::TryGetS<Managers::ISignInState>();
    if (!signIn) {
        return std::nullopt;
    }
    // The order decides when more than one check would be true: guest comes before Facebook, and
    // Facebook before Apple.
    if (signIn->IsGuestLoggedIn()) {
        return "guest";
    }
    if (signIn->IsFacebookLoggedIn()) {
        return "facebook";
    }
    if (signIn->IsAppleLoggedIn()) {
        return "apple";
    }
    // Nobody being logged in gives the same empty result as having no sign-in service.
    return std::nullopt;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBasePurchaseItemEventData(
    const std::string& eventName, const Store::PurchaseItemData& itemData) {
    // The common part of the store events, from an item being seen to its purchase being rewarded.
    // Callers add their own properties to the returned event, so a property added here appears in
    // all of them.
    auto event = Make(eventName);
    event->AddData(PurchaseTypeKey, Store::PurchaseTypeExtenstion::AsString(itemData.purchaseType));
    // The price is sent as text, and its currency follows under a key of its own.
    event->AddData(PurchaseAmountLocalKey, itemData.localizedPrice.ToString());
    event->AddData(CurrencyLocalKey, itemData.isoCurrencyCode);
    event->AddData(PurchaseItemIdKey, itemData.packageId);
    event->AddData(IapIdKey, itemData.storeProductId);
    event->AddData(PurchaseOfferNameKey, itemData.offerName);
    // These affixes keep what was bought apart from rewards: the same item kind reads
    // "purchase_..._quantity" here and "reward_..._amount" in FillRewardsProperties.
    FillByRewardKind(*event, itemData.rewards, "purchase_", "_quantity", "_pack_quantity");
    event->AddData(PurchaseSourceKey, itemData.source);
    return event;
}

void AnalyticsEventFactory::FillRewardsProperties(AnalyticEvent& event,
                                                  const Rewards::RewardItemList& rewards) {
    // Only gold, spins and card packs are reported. A list with none of them, or an empty one,
    // leaves the event unchanged.
    FillByRewardKind(event, rewards, "reward_", "_amount", "_pack_amount");
}

void AnalyticsEventFactory::FillChallengeDataEvent(AnalyticEvent& event, const std::string& challengesId,
                                                   int goalsAmount, int goalIndex, TimeSpan timeLeft,
                                                   std::int64_t goalProgress, std::int64_t goalProgressTarget,
                                                   const Rewards::RewardItemList& rewards) {
    // Adds to an event that the caller has already named, so it can complete any event that needs
    // the full challenge state. The goal index is passed on as received, with no check against the
    // number of goals.
    event.AddData(ChallengesIdKey, challengesId);
    event.AddData(GoalsAmountKey, V::Int(goalsAmount));
    // Time left is written as rounded milliseconds in all the challenge events, including those
    // that don't come through here.
    event.AddData(ChallengesTimeLeftKey, V::RoundedMilliseconds(timeLeft));
    event.AddData(GoalIndexKey, V::Int(goalIndex));
    event.AddData(GoalProgressAmountKey, V::Int(goalProgress));
    event.AddData(GoalProgressTargetAmountKey, V::Int(goalProgressTarget));
    FillRewardsProperties(event, rewards);
}

// ---- App and technical events.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateOpenAppEvent(bool isOpenFromNotification,
                                                                         const std::string& analyticTag) {
    auto event = Make(Events::AppOpen);
    event->AddData(FromNotificationKey, V::Bool(isOpenFromNotification));
    // The tag arrives with the notification and is masked. It is added even when the app was not
    // opened from one, so the flag above tells the two cases apart.
    event->AddData(NotificationTagKey, Masked(analyticTag));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAppBackgroundEvent() {
    return Make(Events::AppBg);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAppForegroundEvent() {
    return Make(Events::AppFg);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSignupAnalyticsEvent() {
    auto event = Make(Events::Signup);
    // The optional goes to AddData as it is; no replacement text such as "unknown" is made up here
    // when there is no login method.
    event->AddData(LoginMethodKey, GetLoginMethodString());
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateLoginEvent() {
    auto event = Make(Events::Login);
    // Same key and source as the signup event, so both name the method in the same words. Build
    // the event after the sign-in state has been updated, or it reports the earlier state.
    event->AddData(LoginMethodKey, GetLoginMethodString());
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateRetentionEvent(int day) {
    // The day is part of the event's name and not a property, so day 7 and day 30 are two
    // different events.
    return Make(Events::RetentionEventPrefix + V::Int(day));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateScreenOpenEvent(const std::string& screenName) {
    return OneValue(Events::ScreenOpenEvent, ScreenNameKey, screenName);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTechEvent(const std::string& className,
                                                                      const std::string& stepName) {
    // Class and step are separate properties under one event name, so a new technical step needs
    // no new event.
    auto event = Make(Events::TechStepEvent);
    event->AddData(TechStepClassKey, className);
    event->AddData(TechStepNameKey, stepName);
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateErrorEvent(const std::exception_ptr& exception) {
    // Stays empty for a null pointer and for a thrown value that is not an exception class. The
    // event is still created then, with an empty message.
    std::string message;
    if (exception) {
        // An exception_ptr can be read only by throwing it again. The engine's own type is caught
        // first, so that its Message() is preferred to what(), and the last handler keeps a
        // foreign type from escaping into the caller.
        try {
            std::rethrow_exception(exception);
        } catch (const Engine::Exception& failure) {
            message = failure.Message();
        } catch (const std::exception& failure) {
            message = failure.what();
        } catch (...) {
        }
    }
    // A message can quote what a server or a sign-in sent.
    return OneValue(Events::ErrorEvent, ErrorMessageKey, Masked(message));
}

// ---- Slot and settings.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSpinEvent(bool isAutoSpin) {
    // The name tells of the press and the flag tells whether it was automatic, so both kinds of
    // spin are counted under one event.
    return OneValue(Events::SpinPressed, IsAutoKey, V::Bool(isAutoSpin));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSpinResultEvent(
    const std::string& winType, std::int64_t winAmount, const std::vector<std::string>& reels) {
    auto event = Make(Events::SpinResult);
    event->AddData(WinTypeKey, winType);
    event->AddData(WinAmountKey, V::Int(winAmount));
    // Keys count from 1 and stop at 3. Two reels give "reel_1" and "reel_2" and no third key, and
    // a fourth reel would be dropped.
    for (std::size_t i = 0; i < reels.size() && i < 3; ++i) {
        event->AddData("reel_" + std::to_string(i + 1), reels[i]);
    }
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateMusicToggled(bool value) {
    // The flag is the value handed in by the caller. The sound event uses the same key, so the
    // event name is what separates the two settings.
    return OneValue(Events::MusicToggled, ValueKey, V::Bool(value));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSoundToggled(bool value) {
    return OneValue(Events::SoundToggled, ValueKey, V::Bool(value));
}

// ---- Covel, build and map.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBuildMenuPressedEvent(bool on) {
    return OneValue(Events::BuildMenuPressed, IsOnKey, V::Bool(on));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBuildItemMenuUpgradePressed(
    const Data::BuildingData& building, int progress) {
    // The building's type is sent under the building name key and its progress under the level
    // key. The three builders that follow do the same, so the stages of one upgrade can be
    // compared by equal properties.
    return BuildingEvent(Events::ItemMenuUpgradePressed, building.type, progress);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBuildItemUpgradePressed(
    const Data::BuildingData& building, int progress) {
    return BuildingEvent(Events::ItemUpgradePressed, building.type, progress);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBuildSuccessEvent(
    const Data::BuildingData& building, int progress) {
    // The progress is reported as the caller passes it. Nothing here adds a step for the finished
    // build, so the caller decides whether it means the level before or after.
    return BuildingEvent(Events::ItemBuildSuccess, building.type, progress);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBuildItemCompleteEvent(
    const Data::BuildingData& building, int progress) {
    return BuildingEvent(Events::ItemBuildComplete, building.type, progress);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateCovelCompleteEvent(
    bool isLastCovelInMap, const std::string& completedCovelId) {
    // One fixed name with the id as a property, which suits counting completions over all covels.
    // CreateCovelFinishedEvent reports the id in the name instead.
    auto event = Make(Events::CovelComplete);
    event->AddData(IsLastCovelKey, V::Bool(isLastCovelInMap));
    event->AddData(CompletedCovelIdKey, completedCovelId);
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateCovelFinishedEvent(
    const std::string& completedCovelId) {
    // The id becomes part of the name, so each covel has its own event and no properties are
    // needed.
    return Make(Events::CompletedCovelEventPrefix + completedCovelId);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateIncomeCollectPressedEvent(
    std::int64_t amount, Engine::UtcTime startCountdownTime, Engine::UtcTime nextCollectTime) {
    auto event = Make(Events::IncomeCollectPressed);
    event->AddData(IncomeCollectAmountKey, V::Int(amount));
    // The start of the countdown goes under the start key and the next collect time under the end
    // key. Both are UtcTime, so exchanging them would compile and reverse the period.
    event->AddData(StartCollectTimeKey, V::IsoDate(startCountdownTime));
    event->AddData(EndCollectTimeKey, V::IsoDate(nextCollectTime));
    return event;
}

// ---- Attack and loot.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAttackEvent(const std::string& buildingName,
                                                                        int buildingProgress) {
    // Takes the name directly, where the build events take it from BuildingData; the resulting
    // properties are the same.
    return BuildingEvent(Events::AttackTargetPressed, buildingName, buildingProgress);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateLootSpinPressedEvent(int spinsLeft) {
    return OneValue(Events::LootSpinPressed, SpinsLeftKey, V::Int(spinsLeft));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateLootSpinResultEvent(int spinsLeft, float result) {
    auto event = Make(Events::LootSpinResult);
    // The same key as in the spin pressed event, so presses and results can be lined up by the
    // number of spins left.
    event->AddData(SpinsLeftKey, V::Int(spinsLeft));
    event->AddData(WheelResultKey, V::Float(result));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateLootCompletedEvent(std::int64_t winAmount) {
    // Shares its amount key with the slot's spin result, so the event name is needed to tell loot
    // from slot wins.
    return OneValue(Events::LootCompleted, WinAmountKey, V::Int(winAmount));
}

// ---- Covel stories.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateStoryChangePressedEvent(
    const std::string& direction) {
    // The direction is free text from the caller. The swipe event below uses the same key, so both
    // should be given the same words for the same direction.
    return OneValue(Events::StoryChangePressed, DirectionKey, direction);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreatePlayerSwipeEvent(const std::string& direction) {
    return OneValue(Events::PlayerSwipe, DirectionKey, direction);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreatePlayerIconPressedEvent(bool isFacebookFriend) {
    return OneValue(Events::PlayerIconPressed, IsFacebookFriendKey, V::Bool(isFacebookFriend));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateCovelStoriesClosedEvent(
    bool isByUserInteraction) {
    // False stands for a close that the player did not cause.
    return OneValue(Events::CovelStoriesClosed, IsByUserInteractionKey, V::Bool(isByUserInteraction));
}

// ---- Store and purchases.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateStoreItemVisibleEvent(
    const Store::PurchaseItemData& itemData, int index, const std::string& tagType) {
    // Index and tag describe the item's place in the store and are added to this event alone; the
    // purchase events that follow carry the item without them.
    auto event = CreateBasePurchaseItemEventData(Events::StoreItemSeen, itemData);
    event->AddData(StoreItemIndexKey, V::Int(index));
    event->AddData(StoreItemTagTypeKey, tagType);
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreatePurchaseStartEvent(
    const Store::PurchaseItemData& itemData) {
    // Carries exactly the shared item properties, like the success, first deposit and rewarded
    // events. The name alone marks the stage, which lets one purchase be followed by its item ids.
    return CreateBasePurchaseItemEventData(Events::PurchaseStart, itemData);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreatePurchaseFailedEvent(
    const Store::PurchaseItemData& itemData, const std::string& reason) {
    auto event = CreateBasePurchaseItemEventData(Events::PurchaseFailed, itemData);
    // The reason can quote text from outside the game, so it is masked like an error message.
    event->AddData(PurchaseFailureReasonKey, Masked(reason));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreatePurchaseSuccessEvent(
    const Store::PurchaseItemData& itemData) {
    return CreateBasePurchaseItemEventData(Events::PurchaseSuccess, itemData);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateFirstTimeDepositEvent(
    const Store::PurchaseItemData& itemData) {
    // A separate event and not a flag on the success event. Whether this is the first purchase is
    // for the caller to decide, as nothing is checked here.
    return CreateBasePurchaseItemEventData(Events::FirstTimeDeposit, itemData);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreatePurchaseRewardedEvent(
    const Store::PurchaseItemData& itemData) {
    return CreateBasePurchaseItemEventData(Events::PurchaseRewarded, itemData);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSpecialOfferShownEvent(
    const Store::PurchaseItemData& itemData) {
    // For an offer without a time limit. The event has the same name as in the overload below but
    // lacks the time left key, so readers must allow for its absence.
    return CreateBasePurchaseItemEventData(Events::SpecialOfferShownEvent, itemData);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSpecialOfferShownEvent(
    TimeSpan timeLeft, const Store::PurchaseItemData& itemData) {
    auto event = CreateBasePurchaseItemEventData(Events::SpecialOfferShownEvent, itemData);
    // The time left is written in the short time span form, unlike the rounded milliseconds of the
    // challenge events.
    event->AddData(OfferTimeLeftKey, V::ShortTimeSpan(timeLeft));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreatePackReceivedEvent(const std::string& packType,
                                                                              const std::string& source) {
    auto event = Make(Events::PackReceivedEvent);
    event->AddData(PackTypeKey, packType);
    event->AddData(PackSourceKey, source);
    return event;
}

// ---- Social features, links, daily gifts and rate-us.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateFacebookLinkEvent(const std::string& rewardType,
                                                                              std::int64_t amount) {
    // The reward type is a value here, with its amount under a fixed key. Reward lists work the
    // other way round and put the type into the key.
    auto event = Make(Events::FBLink);
    event->AddData(RewardTypeKey, rewardType);
    event->AddData(RewardAmountKey, V::Int(amount));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBragPressedEvent(const std::string& about) {
    return OneValue(Events::BragPressed, AboutKey, about);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBragPostedEvent(const std::string& about,
                                                                            const std::string& result,
                                                                            const std::string& target) {
    auto event = Make(Events::BragPosted);
    event->AddData(AboutKey, about);
    event->AddData(BragResultKey, result);
    // Of the three texts only the target is masked, so the other two should stay fixed words
    // chosen by the game.
    event->AddData(BragTargetKey, Masked(target));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateFollowUsEvent(const std::string& method) {
    return OneValue(Events::FollowUsPressed, MethodKey, method);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBonusLinkCollectedEvent(
    const std::string& campaign, const Rewards::RewardItemList& rewards) {
    // The campaign comes in with the link and is outside text, so it is masked here and in the two
    // events for refused links.
    auto event = OneValue(Events::BonusLinkCollectedEvent, CampaignKey, Masked(campaign));
    for (const auto& reward : rewards) {
        if (reward) {
            // Unlike FillRewardsProperties, this loop reports each non-null reward whatever its
            // kind, and uses quantity instead of the base quantity. A card pack therefore appears
            // under its reward type and not under its pack type.
            event->AddData("reward_" + reward->type + "_amount", V::Int(reward->quantity));
        }
    }
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBonusLinkExpiredEvent(
    const std::string& campaign) {
    // An expired link grants nothing, so the event has no reward properties.
    return OneValue(Events::BonusLinkExpiredEvent, CampaignKey, Masked(campaign));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateBonusLinkAlreadyCollectedEvent(
    const std::string& campaign) {
    return OneValue(Events::BonusLinkAlreadyCollectedEvent, CampaignKey, Masked(campaign));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateDailyGiftEvent(
    const std::string& eventName, int dayIndex, const Rewards::RewardItemList& rewards) {
    // The caller chooses the event name, so one builder serves several daily gift events. The day
    // index is sent as given, without turning a zero-based index into a day number.
    auto event = OneValue(eventName.c_str(), DailyGiftDayIndexKey, V::Int(dayIndex));
    for (const auto& reward : rewards) {
        if (reward) {
            // The "daily_gift_" prefix keeps these keys apart from the "reward_" keys. Every kind
            // of reward is included, and null entries are skipped.
            event->AddData("daily_gift_" + reward->type + "_quantity", V::Int(reward->quantity));
        }
    }
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateRateUsEvent(const std::string& eventName,
                                                                        int timesAppeared) {
    // The caller picks the name here too, so the different steps of the rating prompt share the
    // count of its appearances.
    return OneValue(eventName.c_str(), RateUsTimesAppearedKey, V::Int(timesAppeared));
}

// ---- Album.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateReelsCollectiblesButtonPressedEvent(
    bool isLocked) {
    // The first-time-shown event below uses the same lock key, so the button's state can be
    // compared between being shown and being pressed.
    return OneValue(Events::ReelsCollectiblesButtonPressedEvent, IsCollectiblesButtonLockedKey,
                    V::Bool(isLocked));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateReelsCollectiblesButtonFirstTimeShownEvent(
    bool isLocked) {
    return OneValue(Events::ReelsCollectiblesButtonFirstTimeShownEvent, IsCollectiblesButtonLockedKey,
                    V::Bool(isLocked));
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAlbumInventoryButtonPressedEvent(
    const CountList& packAmount) {
    auto event = Make(Events::AlbumInventoryButtonPressedEvent);
    // With an empty prefix the key begins with the entry's own name: an entry "rare" with a count
    // of 3 becomes "rare_pack_amount" with the value 3. An empty list leaves an event without
    // properties.
    AddCounts(*event, packAmount, "", "_pack_amount");
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAlbumSetPressedEvent(const std::string& setId,
                                                                                 const std::string& setName) {
    // Reports the press. CreateSetShownEvent has the same properties for the set being shown, so
    // the two can be matched by set id.
    return SetEvent(Events::AlbumSetPressedEvent, setId, setName);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSetShownEvent(const std::string& setId,
                                                                          const std::string& setName) {
    return SetEvent(Events::SetShownEvent, setId, setName);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSetCardPressedEvent(const std::string& setId,
                                                                                const std::string& setName,
                                                                                const std::string& cardId,
                                                                                const std::string& cardName,
                                                                                int cardAmount) {
    // Four texts in a row are passed on by position, set before card and id before name. A swapped
    // pair compiles and mislabels the data.
    return CardEvent(Events::SetCardPressedEvent, setId, setName, cardId, cardName, cardAmount);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateCardShownEvent(const std::string& setId,
                                                                           const std::string& setName,
                                                                           const std::string& cardId,
                                                                           const std::string& cardName,
                                                                           int cardAmount) {
    return CardEvent(Events::CardShownEvent, setId, setName, cardId, cardName, cardAmount);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateInventoryUnpackPressedEvent(
    const std::string& packType, const CountList& packAmount) {
    auto event = OneValue(Events::InventoryUnpackPressedEvent, PackTypeKey, packType);
    // The opened pack is named by the property above, while these counts describe the inventory
    // list that the caller passes. No pack is subtracted here for the one being opened.
    AddCounts(*event, packAmount, "", "_pack_amount");
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateCardsReceivedEvent(
    const std::string& packType, const CountList& raritiesAmount, const std::vector<std::string>& cardsIds) {
    auto event = OneValue(Events::CardsReceivedEvent, PackTypeKey, packType);
    // The rarity goes into the key: an entry "3" with a count of 2 becomes "card_rarity_3_amount"
    // with the value 2.
    AddCounts(*event, raritiesAmount, "card_rarity_", "_amount");
    // All card ids travel as one joined value, so the number of keys does not grow with the size
    // of the pack.
    event->AddData(CardsIdsKey, V::Join(cardsIds));
    return event;
}

// ---- Letter tokens.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTokenReceivedEvent(
    const std::string& tokenId, const std::string& tokenSequence, int tokenIdAmount) {
    auto event = Make(Events::TokenReceivedEvent);
    event->AddData(TokenIdKey, tokenId);
    // The sequence is sent under the same key as in the completed and expired events, which ties a
    // single token to the outcome of its sequence.
    event->AddData(TokenSequenceKey, tokenSequence);
    event->AddData(TokenIdAmountKey, V::Int(tokenIdAmount));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTokenSequenceCompletedEvent(
    const Rewards::RewardItemList& rewards, const std::string& tokenSequence,
    Engine::UtcTime expirationSequence) {
    return TokenSequenceEvent(Events::TokenSequenceCompletedEvent, rewards, tokenSequence,
                              expirationSequence);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTokenSequenceExpiredEvent(
    const Rewards::RewardItemList& rewards, const std::string& tokenSequence,
    Engine::UtcTime expirationSequence) {
    // The rewards use the same keys as in the completed event although the sequence ran out. The
    // event name decides whether they were won or missed.
    return TokenSequenceEvent(Events::TokenWordExpiredEvent, rewards, tokenSequence, expirationSequence);
}

// ---- Challenges.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateChallengesStartedEvent(
    const std::string& challengesId, int goalsAmount, TimeSpan timeLeft) {
    // Does not go through ChallengeEvent, because at the start there is no goal index, progress or
    // reward to report. Its three keys are the same ones that the fuller challenge events use.
    auto event = Make(Events::ChallengesStartedEvent);
    event->AddData(ChallengesIdKey, challengesId);
    event->AddData(GoalsAmountKey, V::Int(goalsAmount));
    event->AddData(ChallengesTimeLeftKey, V::RoundedMilliseconds(timeLeft));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateChallengesEndedEvent(
    const std::string& challengesId, int goalsAmount, int goalIndex, TimeSpan timeLeft,
    std::int64_t goalProgress, std::int64_t goalProgressTarget, const Rewards::RewardItemList& rewards,
    bool isCompleted) {
    auto event = ChallengeEvent(Events::ChallengesEndedEvent, challengesId, goalsAmount, goalIndex, timeLeft,
                                goalProgress, goalProgressTarget, rewards);
    // An ended challenge may have run out of time or been finished, and this flag tells which. It
    // is taken from the caller and not derived from progress and target.
    event->AddData(ChallengesCompletedKey, V::Bool(isCompleted));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateGoalStartEvent(
    const std::string& challengesId, int goalsAmount, int goalIndex, TimeSpan timeLeft,
    std::int64_t goalProgress, std::int64_t goalProgressTarget, const Rewards::RewardItemList& rewards) {
    return ChallengeEvent(Events::GoalStartedEvent, challengesId, goalsAmount, goalIndex, timeLeft,
                          goalProgress, goalProgressTarget, rewards);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateGoalProgressEvent(
    const std::string& challengesId, int goalsAmount, int goalIndex, TimeSpan timeLeft,
    std::int64_t goalGainedAmount, std::int64_t goalProgress, std::int64_t goalProgressTarget,
    const Rewards::RewardItemList& rewards) {
    auto event = ChallengeEvent(Events::GoalProgressEvent, challengesId, goalsAmount, goalIndex, timeLeft,
                                goalProgress, goalProgressTarget, rewards);
    // The amount gained is separate from the progress total. Neither is worked out from the other
    // here, so the caller must supply a matching pair.
    event->AddData(GoalGainedProgressKey, V::Int(goalGainedAmount));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateGoalCompletedEvent(
    const std::string& challengesId, int goalsAmount, int goalIndex, TimeSpan timeLeft,
    std::int64_t goalProgressTarget, const Rewards::RewardItemList& rewards) {
    // The target is passed twice on purpose: a completed goal reports its progress as equal to its
    // target. With a target of 50 both properties are 50, even if the player overshot.
    return ChallengeEvent(Events::GoalCompletedEvent, challengesId, goalsAmount, goalIndex, timeLeft,
                          goalProgressTarget, goalProgressTarget, rewards);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateGoalRewardClaimed(
    const std::string& challengesId, int goalsAmount, int goalIndex, TimeSpan timeLeft,
    std::int64_t goalProgressTarget, const Rewards::RewardItemList& rewards) {
    // Progress equals the target here as well, since a reward is claimed for a finished goal. The
    // properties therefore match the completed event.
    return ChallengeEvent(Events::GoalRewardClaimedEvent, challengesId, goalsAmount, goalIndex, timeLeft,
                          goalProgressTarget, goalProgressTarget, rewards);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateChallengesPopupShownEvent(
    const std::string& challengesId, TimeSpan timeLeft) {
    auto event = Make(Events::ChallengesPopupShownEvent);
    // Only the id and the time left are sent, so the popup has to be joined to the other challenge
    // events by id to learn about its goals.
    event->AddData(ChallengesIdKey, challengesId);
    event->AddData(ChallengesTimeLeftKey, V::RoundedMilliseconds(timeLeft));
    return event;
}

// ---- Tutorial and app-tracking consent.

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTutorialStartedEvent() {
    return Make(Events::TutorialStarted);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTutorialCompletedEvent() {
    return Make(Events::TutorialCompleted);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTutorialStep(int stepNum,
                                                                         const std::string& stepName) {
    auto event = Make(Events::TutorialStep);
    // Number and name are both sent and are not checked against each other, so the caller has to
    // keep the pairs stable for steps to stay comparable.
    event->AddData(StepNumKey, V::Int(stepNum));
    event->AddData(StepNameKey, stepName);
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateHandGuideShownEvent() {
    return Make(Events::HandGuideShown);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAttRequestEvent(const std::string& location) {
    // The authorized and declined events take the same location key, so a request can be compared
    // with its answer for each place where it is shown.
    return OneValue(Events::AttRequestEvent, AttLocationKey, location);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAttAuthorizedEvent(const std::string& location) {
    return OneValue(Events::AttAuthorizedEvent, AttLocationKey, location);
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateAttDeclinedEvent(const std::string& location) {
    return OneValue(Events::AttDeclinedEvent, AttLocationKey, location);
}

}  // namespace Tovu::Analytics::Events

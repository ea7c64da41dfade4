/*
 * Holds a fixed table of screen-name texts as compile-time constants, so code can refer to a name
 * without repeating its literal. The members are static and constexpr, which makes them inline,
 * and the header can be included in many source files without a separate definition. They are
 * plain character pointers: comparing two of them with == compares addresses, so compare the text,
 * for instance through std::string.
 */
#pragma once

namespace Tovu::Analytics {

// The names screens and popups report themselves under (ScreenBehaviour) and the values of the screen
// shell's screen-state model. The texts are what the analytics services receive and are kept exactly,
// including "Loading" with its capital and the spelling of "purchase_faliure".
struct ScreenNames {
    // The struct is only a scope for the constants, so no object of it can be made.
    ScreenNames() = delete;

    // No screen.
    static constexpr const char* None = "none";

    // A text of its own, distinct from None: code that tests for "none" does not match this one.
    static constexpr const char* unset = "unset_screen_name";
    static constexpr const char* Slot = "slot";
    static constexpr const char* Build = "build";
    static constexpr const char* Map = "map";
    static constexpr const char* Gifts = "gifts";
    static constexpr const char* FriendFrenzy = "friend_frenzy";
    // Comparisons of the text are case-sensitive, so "loading" does not match it.
    static constexpr const char* Loading = "Loading";
    static constexpr const char* Login = "login";
    static constexpr const char* CovelReport = "covel_report";
    static constexpr const char* Store = "store";
    static constexpr const char* OutOfCoins = "out_of_coins";
    static constexpr const char* OutOfSpins = "out_of_spins";
    static constexpr const char* Leaderboard = "leaderboard";
    static constexpr const char* SideMenu = "side_menu";
    static constexpr const char* Settings = "settings";
    static constexpr const char* Attack = "attack";
    static constexpr const char* Loot = "loot";
    static constexpr const char* FbAreYouSure = "fb_are_you_sure";
    static constexpr const char* FbConnect = "fb_connect";
    static constexpr const char* fbRewards = "fb_rewards";
    static constexpr const char* ProfileEdit = "profile_edit";
    static constexpr const char* AttackFriends = "attack_friends";
    static constexpr const char* AttackRevenge = "attack_revenge";
    static constexpr const char* InviteFriendReward = "invite_friend_reward";
    static constexpr const char* AfterParty = "after_party";
    static constexpr const char* LootSummary = "loot_summary";
    static constexpr const char* AttackSummary = "attack_summary";
    static constexpr const char* PurchaseSuccess = "purchase_success";
    // The constant is spelled differently from its text; correcting the text would change the name
    // that is reported.
    static constexpr const char* PurchaseFailure = "purchase_faliure";
    static constexpr const char* Error = "error";
    static constexpr const char* ForceUpdate = "force_update";
    static constexpr const char* SoftUpdate = "soft_update";
    static constexpr const char* ConnectionLost = "connection_lost";
    static constexpr const char* AttackNoTargets = "attack_no_targets";
    static constexpr const char* FbAttackFriendsOffer = "fb_attack_friends_offer";
    static constexpr const char* TargetProtected = "target_protected";
    static constexpr const char* GeneralMessage = "general_message";
    static constexpr const char* GenericBonus = "generic_bonus";
    static constexpr const char* SpecialOfferSale = "special_offer_sale";
    static constexpr const char* CollectiblesLobby = "collectibles_lobby";
    static constexpr const char* CollectiblesWelcomePackCollect = "collectibles_welcome_pack_collect";
    static constexpr const char* CollectiblesInventory = "collectibles_inventory";
    static constexpr const char* CovelStories = "covel_stories";
    static constexpr const char* EconomyChange = "economy_change";
    // The text cannot be derived from the constant's name: this one has an extra word,
    // "description".
    static constexpr const char* ChallengePopup = "challenge_description_popup";
    // Here the text is shorter than the constant's name suggests, with no "only" in it.
    static constexpr const char* FtueOnlyGold = "ftue_gold";
    static constexpr const char* FtueNone = "ftue_none";
    static constexpr const char* FtueGoldXp = "ftue_gold_xp";
    // A constant added to this list also needs a row in the table of ScreenNames_test.cpp, where
    // the expected count goes up by one.
    static constexpr const char* FtueGeneric = "ftue_generic";
};

}  // namespace Tovu::Analytics

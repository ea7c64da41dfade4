/*
 * Pins each ScreenNames constant to a literal copy of its text, so that an edit to a name fails
 * here rather than passing unnoticed into what is reported. One table pairs constants with texts;
 * a loop compares each pair and gathers the names in a set. The table's length and the set's size
 * then show that no row was dropped and no two names are equal.
 */
#include "core/analytics/ScreenNames.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace Tovu::Analytics {
namespace {

TEST(ScreenNamesTest, EveryScreenNameIsTheTextTheServicesReceive) {
    // The text is written out again by hand on purpose: taking it from the constant would compare
    // the constant with itself.
    struct Row {
        const char* constant;
        const char* text;
    };
    // C++ offers no way to walk the struct's members here, so a new constant is covered only once
    // it has a row, and both counts below must then be raised.
    const Row rows[] = {
        {ScreenNames::None, "none"},
        {ScreenNames::unset, "unset_screen_name"},
        {ScreenNames::Slot, "slot"},
        {ScreenNames::Build, "build"},
        {ScreenNames::Map, "map"},
        {ScreenNames::Gifts, "gifts"},
        {ScreenNames::FriendFrenzy, "friend_frenzy"},
        {ScreenNames::Loading, "Loading"},
        {ScreenNames::Login, "login"},
        {ScreenNames::CovelReport, "covel_report"},
        {ScreenNames::Store, "store"},
        {ScreenNames::OutOfCoins, "out_of_coins"},
        {ScreenNames::OutOfSpins, "out_of_spins"},
        {ScreenNames::Leaderboard, "leaderboard"},
        {ScreenNames::SideMenu, "side_menu"},
        {ScreenNames::Settings, "settings"},
        {ScreenNames::Attack, "attack"},
        {ScreenNames::Loot, "loot"},
        {ScreenNames::FbAreYouSure, "fb_are_you_sure"},
        {ScreenNames::FbConnect, "fb_connect"},
        {ScreenNames::fbRewards, "fb_rewards"},
        {ScreenNames::ProfileEdit, "profile_edit"},
        {ScreenNames::AttackFriends, "attack_friends"},
        {ScreenNames::AttackRevenge, "attack_revenge"},
        {ScreenNames::InviteFriendReward, "invite_friend_reward"},
        {ScreenNames::AfterParty, "after_party"},
        {ScreenNames::LootSummary, "loot_summary"},
        {ScreenNames::AttackSummary, "attack_summary"},
        {ScreenNames::PurchaseSuccess, "purchase_success"},
        {ScreenNames::PurchaseFailure, "purchase_faliure"},
        {ScreenNames::Error, "error"},
        {ScreenNames::ForceUpdate, "force_update"},
        {ScreenNames::SoftUpdate, "soft_update"},
        {ScreenNames::ConnectionLost, "connection_lost"},
        {ScreenNames::AttackNoTargets, "attack_no_targets"},
        {ScreenNames::FbAttackFriendsOffer, "fb_attack_friends_offer"},
        {ScreenNames::TargetProtected, "target_protected"},
        {ScreenNames::GeneralMessage, "general_message"},
        {ScreenNames::GenericBonus, "generic_bonus"},
        {ScreenNames::SpecialOfferSale, "special_offer_sale"},
        {ScreenNames::CollectiblesLobby, "collectibles_lobby"},
        {ScreenNames::CollectiblesWelcomePackCollect, "collectibles_welcome_pack_collect"},
        {ScreenNames::CollectiblesInventory, "collectibles_inventory"},
        {ScreenNames::CovelStories, "covel_stories"},
        {ScreenNames::EconomyChange, "economy_change"},
        {ScreenNames::ChallengePopup, "challenge_description_popup"},
        {ScreenNames::FtueOnlyGold, "ftue_gold"},
        {ScreenNames::FtueNone, "ftue_none"},
        {ScreenNames::FtueGoldXp, "ftue_gold_xp"},
        {ScreenNames::FtueGeneric, "ftue_generic"},
    };
    // Holding std::string makes the set compare characters; a set of const char* would compare
    // addresses and could count equal texts twice.
    std::set<std::string> distinct;
    for (const Row& row : rows) {
        // EXPECT_STREQ compares the characters and lets the loop go on after a mismatch, so one
        // run lists all wrong rows.
        EXPECT_STREQ(row.constant, row.text);
        distinct.insert(row.constant);
    }
    EXPECT_EQ(std::size(rows), 50u) << "49 screens and None";
    // If two constants shared a text, the set would hold 49 entries while the table still had 50
    // rows.
    EXPECT_EQ(distinct.size(), 50u) << "every name is its own";
}

}  // namespace
}  // namespace Tovu::Analytics

/*
 * Spells out each reward source text once, as a compile-time constant, and gathers the constants
 * in an array that can be walked in order. The constants are plain C strings, so == between two of
 * them compares addresses and not characters, while the array's string_view entries compare by
 * content. A new constant must also be added to the array and the written size of 26 raised: a
 * constant left off the list still compiles, and so does a size that is too large, which leaves
 * empty views at the end.
 */
#pragma once

#include <array>
#include <string_view>

namespace Tovu::Rewards {

// Where a granted or claimable reward comes from; the texts tag ClaimedReward::source and
// ClaimableRewards::source.
struct ClaimSource {
    static constexpr const char* Build = "build";
    static constexpr const char* Fix = "fix";
    static constexpr const char* CovelComplete = "covelComplete";
    static constexpr const char* Attack = "attack";
    static constexpr const char* SuperAttack = "superAttack";
    static constexpr const char* Loot = "loot";
    // A blocked loot has its own text, so code that looks for "loot" alone does not match it.
    static constexpr const char* LootBlocked = "lootBlocked";
    static constexpr const char* SuperLoot = "superLoot";
    static constexpr const char* SuperLootBlocked = "superLootBlocked";
    static constexpr const char* DailyIncome = "dailyIncome";
    static constexpr const char* Spin = "spin";
    static constexpr const char* Store = "store";
    // Not the same source as the "facebookWelcomeBonus" text below.
    static constexpr const char* FacebookConnect = "facebookConnect";
    static constexpr const char* Gift = "gift";
    static constexpr const char* InviteFriend = "inviteFriend";
    static constexpr const char* Collectibles = "collectibles";
    static constexpr const char* Unpack = "unpack";
    static constexpr const char* SellCard = "sellCard";
    static constexpr const char* AlbumSetComplete = "albumSetComplete";
    static constexpr const char* TokensSequenceComplete = "tokensSequenceComplete";
    static constexpr const char* WelcomePack = "welcomePack";
    static constexpr const char* EconomyChange = "economyChange";
    static constexpr const char* Challenges = "challenges";
    static constexpr const char* WelcomeBonus = "welcomeBonus";
    // The one constant whose name and text differ.
    static constexpr const char* FacebookWelcomeConnect = "facebookWelcomeBonus";
    // Last of the declarations, so it is also the last array entry, at index 25.
    static constexpr const char* SuperCovelComplete = "superCovelComplete";

    // Every source in declaration order, for pick lists.
    static constexpr std::array<std::string_view, 26> All = {
        Build,
        Fix,
        CovelComplete,
        Attack,
        SuperAttack,
        Loot,
        LootBlocked,
        SuperLoot,
        SuperLootBlocked,
        DailyIncome,
        Spin,
        Store,
        FacebookConnect,
        Gift,
        InviteFriend,
        Collectibles,
        Unpack,
        SellCard,
        AlbumSetComplete,
        TokensSequenceComplete,
        WelcomePack,
        EconomyChange,
        Challenges,
        WelcomeBonus,
        FacebookWelcomeConnect,
        SuperCovelComplete,
    };
};

}  // namespace Tovu::Rewards

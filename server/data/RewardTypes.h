#pragma once

namespace Tovu::Rewards {

// The reward kinds of RewardItem::type. Exact, case-sensitive texts ("Gold" is not a reward kind).
struct RewardTypes {
    static constexpr const char* Gold = "gold";
    static constexpr const char* Spins = "spins";
    static constexpr const char* Xp = "xp";
    static constexpr const char* Shield = "shield";
    static constexpr const char* SuperAttackProgress = "superAttackProgress";
    static constexpr const char* SuperLootProgress = "superLootProgress";
    static constexpr const char* SuperDefenseProgress = "superDefenseProgress";
    static constexpr const char* Card = "card";          // CardRewardItem
    static constexpr const char* Token = "token";        // TokenRewardItem
    static constexpr const char* CardPack = "cardPack";  // PackRewardItem
};

}  // namespace Tovu::Rewards

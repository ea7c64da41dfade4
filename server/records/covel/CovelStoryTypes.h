#pragma once

#include <array>
#include <string_view>

namespace Tovu::Covel {

// The story types and which record class each is read into.
struct CovelStoryTypes {
    static constexpr const char* Attack = "attack";
    static constexpr const char* SuperAttack = "superAttack";
    static constexpr const char* AttackBlocked = "attackBlocked";
    static constexpr const char* AttackSuperBlocked = "attackSuperBlocked";
    static constexpr const char* SuperAttackSuperBlocked = "superAttackSuperBlocked";
    static constexpr const char* Loot = "loot";
    static constexpr const char* SuperLoot = "superLoot";
    static constexpr const char* LootSuperBlocked = "lootSuperBlocked";
    static constexpr const char* SuperLootSuperBlocked = "superLootSuperBlocked";
    static constexpr const char* FriendJoined = "friendJoined";
    static constexpr const char* FirstCovelCompleted = "firstCovelCompleted";

    // Read as AttackStoryData.
    static constexpr std::array<std::string_view, 5> AttackStories = {
        Attack, SuperAttack, AttackBlocked, AttackSuperBlocked, SuperAttackSuperBlocked};
    // Read as LootStoryData ("lootBlocked" and "superLootBlocked" are not among them: they read as plain
    // stories).
    static constexpr std::array<std::string_view, 4> LootStories = {Loot, SuperLoot, LootSuperBlocked,
                                                                    SuperLootSuperBlocked};
};

}  // namespace Tovu::Covel

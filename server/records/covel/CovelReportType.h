/*
 * Gives the covel report's entry types their texts, as named constants and as one list to walk
 * through.
 */
#pragma once

#include <array>
#include <string_view>

namespace Tovu::Covel {

// The types of the covel report entries; the story types carry the same texts.
struct CovelReportType {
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

    // A new constant does not appear here by itself: add it and raise the size. With a size of 12
    // and still 11 entries the code would compile and end in an empty string_view, while 12
    // entries in a size of 11 are a compile error. CovelReportTypeTest also checks the order.
    static constexpr std::array<std::string_view, 11> All = {
        Attack,    SuperAttack,      AttackBlocked,         AttackSuperBlocked, SuperAttackSuperBlocked, Loot,
        SuperLoot, LootSuperBlocked, SuperLootSuperBlocked, FriendJoined,       FirstCovelCompleted,
    };
};

}  // namespace Tovu::Covel

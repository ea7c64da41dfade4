#pragma once

#include <array>
#include <string_view>

namespace Tovu::GFX {

// The collect types: the names of the fly destinations (CollectAnimationTarget::type), each constant's value
// equal to its name. A fly effect of a collect type is the template "Effects/Fly/<collect type>".
struct CollectType {
    static constexpr const char* TopBarGold = "TopBarGold";
    static constexpr const char* TopBarXp = "TopBarXp";
    static constexpr const char* Shields = "Shields";
    static constexpr const char* Spins = "Spins";
    static constexpr const char* InnerSpins = "InnerSpins";
    static constexpr const char* AttackerBar = "AttackerBar";
    static constexpr const char* DefenderBar = "DefenderBar";
    static constexpr const char* LooterBar = "LooterBar";
    static constexpr const char* LootBottomBar = "LootBottomBar";
    static constexpr const char* TopBarSpins = "TopBarSpins";
    static constexpr const char* Packs = "Packs";
    static constexpr const char* SpinsBar = "SpinsBar";
    static constexpr const char* Shield1 = "Shield1";
    static constexpr const char* Shield2 = "Shield2";
    static constexpr const char* Shield3 = "Shield3";
    static constexpr const char* ChallengeBarIcon = "ChallengeBarIcon";

    static constexpr std::array<std::string_view, 16> ConstFields() {
        return {TopBarGold,  TopBarXp,  Shields,       Spins,           InnerSpins, AttackerBar,
                DefenderBar, LooterBar, LootBottomBar, TopBarSpins,     Packs,      SpinsBar,
                Shield1,     Shield2,   Shield3,       ChallengeBarIcon};
    }
};

}  // namespace Tovu::GFX

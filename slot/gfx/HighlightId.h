/*
 * Gives screen elements string ids and lists those ids for code that must walk them. Since the
 * constants are plain character pointers, == between two of them compares addresses; compare the
 * text through std::string or std::string_view instead. The list repeats the constants by hand, so
 * a new id has to be added in both places.
 */
#pragma once

#include <array>
#include <string_view>

namespace Tovu::GFX {

// The ids of the screen elements the highlight canvas raises above its dark mask, each constant's value
// equal to its name.
struct HighlightId {
    static constexpr const char* TopBarGold = "TopBarGold";
    static constexpr const char* TopBarXp = "TopBarXp";
    static constexpr const char* Shields = "Shields";
    static constexpr const char* Spins = "Spins";
    static constexpr const char* SpinsBar = "SpinsBar";
    static constexpr const char* AttackerBar = "AttackerBar";
    static constexpr const char* DefenderBar = "DefenderBar";
    static constexpr const char* LooterBar = "LooterBar";
    static constexpr const char* LootBottomBar = "LootBottomBar";
    static constexpr const char* Looter = "Looter";
    static constexpr const char* Defender = "Defender";
    static constexpr const char* Attacker = "Attacker";
    static constexpr const char* NextLoot = "NextLoot";
    static constexpr const char* SpinButton = "SpinButton";
    static constexpr const char* BuildButton = "BuildButton";
    static constexpr const char* MultiBetButton = "MultiBetButton";
    static constexpr const char* PacksInventoryButton = "PacksInventoryButton";
    static constexpr const char* TokensHolder = "TokensHolder";
    static constexpr const char* Packs = "Packs";
    static constexpr const char* ChallengeBar = "ChallengeBar";

    // Returns the ids in declaration order, as views onto literals that live as long as the
    // program, so callers may keep them. The size 20 must grow together with the list: one
    // initialiser too many fails to compile, while one too few compiles and leaves an empty view
    // at the end.
    static constexpr std::array<std::string_view, 20> ConstFields() {
        return {TopBarGold,
                TopBarXp,
                Shields,
                Spins,
                SpinsBar,
                AttackerBar,
                DefenderBar,
                LooterBar,
                LootBottomBar,
                Looter,
                Defender,
                Attacker,
                NextLoot,
                SpinButton,
                BuildButton,
                MultiBetButton,
                PacksInventoryButton,
                TokensHolder,
                Packs,
                ChallengeBar};
    }
};

}  // namespace Tovu::GFX

/*
 * Holds the spin result texts as plain C string pointers. Compared with a std::string they match
 * by characters; two of them compared by == match by address.
 */
#pragma once

namespace Tovu::Slot {

// The result types of a spin (SpinResult::type).
struct SpinResultType {
    static constexpr const char* Attack = "attack";
    static constexpr const char* Defense = "defense";
    static constexpr const char* Gold = "gold";
    static constexpr const char* Loot = "loot";
    static constexpr const char* Spins = "spins";
    static constexpr const char* BigGold = "big_gold";
    static constexpr const char* None = "none";
    static constexpr const char* Challenge = "challenge";
};

}  // namespace Tovu::Slot

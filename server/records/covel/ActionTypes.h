#pragma once

namespace Tovu::Covel {

// The types of the slot actions (ActionResponse::type).
struct ActionTypes {
    static constexpr const char* Attack = "attack";
    static constexpr const char* SuperAttack = "superAttack";
    static constexpr const char* Loot = "loot";
    static constexpr const char* SuperLoot = "superLoot";
};

}  // namespace Tovu::Covel

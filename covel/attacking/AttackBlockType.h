#pragma once

namespace Tovu::Covel {

// What stopped an attack, as the server names it in its outcome.
struct AttackBlockType {
    static constexpr const char* BlockTypeShield = "shield";
    static constexpr const char* BlockTypeSuperDefense = "superDefense";
};

}  // namespace Tovu::Covel

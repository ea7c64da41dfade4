#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tovu::Slot::Anticipation {

// The suspense class of a spin result; each class has its own percentage array.
enum class AnticipationSlotResultType : std::int32_t {
    Win = 0,
    Nothing = 1,
    NearHit = 2,
    SmallWin = 3,
    SpecialWin = 4,
};

constexpr int kAnticipationSlotResultTypeCount = 5;

// "NearHit" for AnticipationSlotResultType::NearHit; empty for a value outside the enumeration.
std::string_view AnticipationSlotResultTypeName(AnticipationSlotResultType type);
// The class of a name ("Win", "NearHit", ...), matched regardless of letter case, or of its number ("2");
// nullopt for anything else.
std::optional<AnticipationSlotResultType> ParseAnticipationSlotResultType(std::string_view name);

}  // namespace Tovu::Slot::Anticipation

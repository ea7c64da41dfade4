#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tovu::Slot::Anticipation {

// The suspense style of a reel stop. The values index the percentage arrays of SlotResultToAnticipationMap.
enum class AnticipationType : std::int32_t {
    Slow = 0,
    Slower = 1,
    Dramatic = 2,
    None = 3,
    Fast = 4,
    DramaticFtue = 5,
};

// The number of styles: a drawn index at or beyond it names no style.
constexpr int kAnticipationTypeCount = 6;

// "Slow" for AnticipationType::Slow; empty for a value outside the enumeration.
std::string_view AnticipationTypeName(AnticipationType type);
// The style of a name, matched regardless of letter case, or of its number ("4"); nullopt for anything
// else.
std::optional<AnticipationType> ParseAnticipationType(std::string_view name);

}  // namespace Tovu::Slot::Anticipation

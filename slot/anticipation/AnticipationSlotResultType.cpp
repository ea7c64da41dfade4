/*
 * Turns result classes into names and back through one table that both directions share.
 */
#include "slot/anticipation/AnticipationSlotResultType.h"

#include <array>

#include "slot/anticipation/EnumNames.h"

namespace Tovu::Slot::Anticipation {

namespace {

// The position is the enumeration value: NearHit must stay at index 2, or naming and parsing would
// both give the wrong class.
constexpr std::array<std::string_view, kAnticipationSlotResultTypeCount> kNames = {
    "Win", "Nothing", "NearHit", "SmallWin", "SpecialWin"};

}  // namespace

std::string_view AnticipationSlotResultTypeName(AnticipationSlotResultType type) {
    return Detail::EnumName(kNames, type);
}

std::optional<AnticipationSlotResultType> ParseAnticipationSlotResultType(std::string_view name) {
    return Detail::ParseEnumName<AnticipationSlotResultType>(kNames, name);
}

}  // namespace Tovu::Slot::Anticipation

/*
 * Turns suspense styles into names and back through one table that both directions share.
 */
#include "slot/anticipation/AnticipationType.h"

#include <array>

#include "slot/anticipation/EnumNames.h"

namespace Tovu::Slot::Anticipation {

namespace {

// The order must follow the enumeration values: None stands at index 3, so both "none" and "3"
// parse to it.
constexpr std::array<std::string_view, kAnticipationTypeCount> kNames = {"Slow", "Slower", "Dramatic",
                                                                         "None", "Fast",   "DramaticFtue"};

}  // namespace

std::string_view AnticipationTypeName(AnticipationType type) {
    return Detail::EnumName(kNames, type);
}

std::optional<AnticipationType> ParseAnticipationType(std::string_view name) {
    return Detail::ParseEnumName<AnticipationType>(kNames, name);
}

}  // namespace Tovu::Slot::Anticipation

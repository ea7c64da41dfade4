#include "slot/anticipation/AnticipationType.h"

#include <array>
#include <cctype>

namespace Tovu::Slot::Anticipation {

namespace {

constexpr std::array<std::string_view, kAnticipationTypeCount> kNames = {"Slow", "Slower", "Dramatic",
                                                                         "None", "Fast",   "DramaticFtue"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view AnticipationTypeName(AnticipationType type) {
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < kAnticipationTypeCount ? kNames[static_cast<std::size_t>(index)]
                                                        : std::string_view();
}

std::optional<AnticipationType> ParseAnticipationType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsIgnoringCase(name, kNames[i])) {
            return static_cast<AnticipationType>(i);
        }
    }
    // A style given by its number, as an enumeration key may be written.
    if (name.size() == 1 && name[0] >= '0' && name[0] < '0' + kAnticipationTypeCount) {
        return static_cast<AnticipationType>(name[0] - '0');
    }
    return std::nullopt;
}

}  // namespace Tovu::Slot::Anticipation

#pragma once

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tovu::Slot::Anticipation::Detail {

// The name of an enumeration value from its table of names (indexed by value); empty outside the table.
template <class E, std::size_t N>
std::string_view EnumName(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<std::int64_t>(value);
    return index >= 0 && index < static_cast<std::int64_t>(N) ? names[static_cast<std::size_t>(index)]
                                                              : std::string_view();
}

// The value a text names: one of the names regardless of letter case, or its number as one digit (how an
// enumeration key may be written); nullopt for anything else.
template <class E, std::size_t N>
std::optional<E> ParseEnumName(const std::array<std::string_view, N>& names, std::string_view text) {
    static_assert(N <= 10, "values are written as one digit");
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view name = names[i];
        bool same = name.size() == text.size();
        for (std::size_t c = 0; same && c < name.size(); ++c) {
            same = std::tolower(static_cast<unsigned char>(name[c])) ==
                   std::tolower(static_cast<unsigned char>(text[c]));
        }
        if (same) {
            return static_cast<E>(i);
        }
    }
    if (text.size() == 1 && text[0] >= '0' && text[0] < static_cast<char>('0' + N)) {
        return static_cast<E>(text[0] - '0');
    }
    return std::nullopt;
}

}  // namespace Tovu::Slot::Anticipation::Detail

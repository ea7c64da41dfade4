#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tovu::Engine {

// UTF-8 text (how the engine keeps strings) seen as UTF-16 code units, for the places where lengths and
// positions count the way the game's texts were measured: a character outside the Basic Multilingual Plane
// counts 2. Malformed UTF-8 becomes U+FFFD per maximal bad subsequence; an unpaired surrogate in UTF-16 text
// becomes U+FFFD in UTF-8.
class Utf16 {
public:
    static std::u16string FromUtf8(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    // The number of UTF-16 code units the text takes.
    static std::size_t Length(std::string_view utf8);
};

}  // namespace Tovu::Engine

/*
 * Converts text between UTF-8 and UTF-16 and counts UTF-16 units without building the string.
 * FromUtf8 and Length both walk the input through Decode, which moves the index on by at least one
 * byte per call, so the loops end on any input and the two agree on the length. ToUtf8 joins
 * surrogate pairs itself and writes through AppendUtf8. Malformed input is replaced, not reported.
 */
#include "engine/device/Utf16.h"

#include <cstdint>

namespace Tovu::Engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves `i` past it. A malformed sequence yields U+FFFD and skips only
// the bytes that could still have begun a valid sequence (the Unicode "maximal subpart" rule).
char32_t Decode(std::string_view s, std::size_t& i) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass
    // for ASCII below.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    // Read without a bounds check: callers must pass i < s.size().
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // These bounds apply to the second byte only; some lead bytes narrow them.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        // Stray continuation bytes, 0xC0, 0xC1 and 0xF5 upwards end here, one replacement per
        // byte.
        ++i;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        if (k >= s.size()) {
            i = k;
            return kReplacement;
        }
        const std::uint8_t b = byte(k);
        const std::uint8_t lo = n == 1 ? low : 0x80;
        const std::uint8_t hi = n == 1 ? high : 0xBF;
        if (b < lo || b > hi) {
            // Stops at the offending byte, not after it, so it is decoded anew: E2 82 78 gives
            // U+FFFD and then "x".
            i = k;
            return kReplacement;
        }
        // For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i = k;
    return cp;
}

// Does not check for surrogates; ToUtf8 replaces lone ones before calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: a byte yields at most one unit, and four bytes yield two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = Decode(utf8, i);
        if (cp >= 0x10000) {
            // For U+1F600, v is 0xF600, which gives 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size, as one unit can take three bytes.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (utf16[i + 1] - 0xDC00)));
            // Skips the low half; the loop's own step passes the high one.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::size_t Utf16::Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        units += Decode(utf8, i) >= 0x10000 ? 2 : 1;
    }
    return units;
}

}  // namespace Tovu::Engine

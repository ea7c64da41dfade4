/*
 * Converts between UTF-8 bytes and code points, and cuts strings at code point borders. Decoding,
 * counting and cutting share one reader, Next, so they agree on where each code point starts and
 * on how malformed bytes count.
 */
#include "engine/ui/Utf8.h"

namespace Tovu::Engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, moving `i` past it.
char32_t Next(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the sequence length and the first payload bits; min is the smallest code
    // point that needs this length.
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: E2 41
        // gives U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and surrogates. C0 80 yields 0, below
    // the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}
}  // namespace

std::vector<char32_t> Utf8::Decode(std::string_view text) {
    std::vector<char32_t> out;
    // One code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        out.push_back(Next(text, i));
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::Encode(const std::vector<char32_t>& codepoints) {
    std::string out;
    for (char32_t c : codepoints) {
        Append(out, c);
    }
    return out;
}

std::size_t Utf8::CountCodepoints(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        Next(text, i);
        ++count;
    }
    return count;
}

// Copies the original bytes, so malformed ones stay as they are; a count beyond the end returns
// the whole text.
std::string Utf8::Truncate(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        Next(text, i);
    }
    return std::string(text.substr(0, i));
}

std::string Utf8::DropLast(std::string_view text) {
    std::size_t i = 0;
    std::size_t lastStart = 0;
    while (i < text.size()) {
        lastStart = i;
        Next(text, i);
    }
    return std::string(text.substr(0, lastStart));
}

}  // namespace Tovu::Engine

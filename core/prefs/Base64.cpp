/*
 * Converts bytes to base64 text and back, three bytes to four characters at a time, through a
 * 24-bit group held in an integer. Encoding fills up a short last group with zero bits and "="
 * signs; decoding accepts only whole blocks of four and gives up at the first wrong character. The
 * two directions share no table, so kAlphabet and ValueOf must stay exact inverses.
 */
#include "core/prefs/Base64.h"

namespace Tovu::Core::Data {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the position of c in kAlphabet, or -1. The sign "=" also gives -1, so Decode has to deal
// with padding before it calls this.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups, so 4 bytes reserve 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap around for inputs under three bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // Eight bits fill one character and two bits of the next; the other four are zero. The byte 01
    // gives "AQ==".
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    // The empty text passes and comes back as an empty vector, which differs from the nullopt of a
    // failure.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Padding only in the last block, only in its last two places, and nothing after it.
                if (!last || k < 2) {
                    return std::nullopt;
                }
                ++padding;
                // Padding still shifts in six zero bits, so the real bytes end up at the same
                // places in the group as in a full block.
                v <<= 6;
                continue;
            }
            if (padding > 0) {
                return std::nullopt;
            }
            const int value = ValueOf(c);
            if (value < 0) {
                return std::nullopt;
            }
            v = (v << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // Two signs leave one byte and one sign leaves two. Leftover bits below them are dropped,
        // so "AQ==" and "AR==" both decode to 01.
        if (padding < 2) {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        if (padding < 1) {
            out.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return out;
}

}  // namespace Tovu::Core::Data

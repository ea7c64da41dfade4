/*
 * Makes, parses and prints 16-byte identifiers. NewGuid fills the bytes from the installed source,
 * or from SystemRandom when none is set, and then overwrites the version and variant bits.
 * TryParse and ToString are inverses over the same byte order, except that upper-case input comes
 * back in lower case.
 */
#include "engine/device/Guid.h"

#include <random>

namespace Tovu::Engine {

namespace {

// An empty function means that no source is installed, which is what NewGuid() tests for.
Guid::RandomSource& InstalledSource() {
    static Guid::RandomSource source;
    return source;
}

// Splits each 32-bit word into four bytes, lowest first; the i + b < count test stops the last
// word from writing past a count that is not a multiple of four.
void SystemRandom(std::uint8_t* bytes, std::size_t count) {
    static std::random_device device;
    for (std::size_t i = 0; i < count; i += 4) {
        const std::uint32_t word = device();
        for (std::size_t b = 0; b < 4 && i + b < count; ++b) {
            bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsDashPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

Guid Guid::NewGuid() {
    const RandomSource& source = InstalledSource();
    return source ? NewGuid(source) : NewGuid(RandomSource(&SystemRandom));
}

Guid Guid::NewGuid(const RandomSource& random) {
    std::array<std::uint8_t, 16> bytes{};
    random(bytes.data(), bytes.size());
    // The low four bits stay random: 0xff becomes 0x4f here, and 0xbf in byte 8 below.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

void Guid::UseRandomSource(RandomSource random) {
    InstalledSource() = std::move(random);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDashPosition(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int v = HexValue(text[i]);
        if (v < 0) {
            return std::nullopt;
        }
        // The first digit of a pair is the high half: "3f" gives 0x30, then 0x3f. The 36
        // characters less 4 dashes are 32 digits, so the index ends at 15.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? v << 4 : v));
        ++nibble;
    }
    return Guid(bytes);
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // These byte indexes match the text offsets 8, 13, 18 and 23 that IsDashPosition checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kDigits[bytes_[i] >> 4]);
        text.push_back(kDigits[bytes_[i] & 0x0f]);
    }
    return text;
}

bool Guid::IsEmpty() const {
    for (std::uint8_t b : bytes_) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace Tovu::Engine

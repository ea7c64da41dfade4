#include "engine/render/ImageHeader.h"

#include <cstdint>
#include <limits>

namespace Tovu::Engine {

namespace {
std::uint32_t Byte(std::string_view b, std::size_t i) {
    return static_cast<unsigned char>(b[i]);
}

std::uint32_t BigEndian32(std::string_view b, std::size_t i) {
    return Byte(b, i) << 24 | Byte(b, i + 1) << 16 | Byte(b, i + 2) << 8 | Byte(b, i + 3);
}

std::uint32_t BigEndian16(std::string_view b, std::size_t i) {
    return Byte(b, i) << 8 | Byte(b, i + 1);
}

std::optional<ImageHeader> Png(std::string_view b) {
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const std::uint32_t w = BigEndian32(b, 16), h = BigEndian32(b, 20);
    constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (w == 0 || h == 0 || w > kMax || h > kMax) {
        return std::nullopt;
    }
    return ImageHeader{ImageHeader::Format::Png, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageHeader> Jpeg(std::string_view b) {
    std::size_t i = 2;
    while (i < b.size()) {
        if (Byte(b, i) != 0xFF) {
            return std::nullopt;  // segments follow each other; anything else is not a JPEG we can read
        }
        while (i < b.size() && Byte(b, i) == 0xFF) {
            ++i;  // fill bytes
        }
        if (i >= b.size()) {
            return std::nullopt;
        }
        const std::uint32_t marker = Byte(b, i++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue;  // markers without a segment
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt;  // end of image or start of scan before any frame header
        }
        if (i + 2 > b.size()) {
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian16(b, i);
        if (length < 2) {
            return std::nullopt;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Precision, then height and width.
            if (length < 7 || i + 7 > b.size()) {
                return std::nullopt;
            }
            const std::uint32_t h = BigEndian16(b, i + 3), w = BigEndian16(b, i + 5);
            if (w == 0 || h == 0) {
                return std::nullopt;  // a height given later (DNL) is not supported
            }
            return ImageHeader{ImageHeader::Format::Jpeg, static_cast<int>(w), static_cast<int>(h)};
        }
        i += length;
    }
    return std::nullopt;
}
}  // namespace

std::optional<ImageHeader> ImageHeader::Read(std::string_view b) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 8) {
        bool png = true;
        for (std::size_t i = 0; i < 8; ++i) {
            png = png && Byte(b, i) == kPng[i];
        }
        if (png) {
            return Png(b);
        }
    }
    if (b.size() >= 3 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8 && Byte(b, 2) == 0xFF) {
        return Jpeg(b);
    }
    return std::nullopt;
}

}  // namespace Tovu::Engine

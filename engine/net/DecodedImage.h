#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovu::Engine {

// A decoded picture: 8-bit RGBA, rows from the top, `width * height * 4` bytes with no row padding.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::size_t ExpectedBytes() const {
        return width > 0 && height > 0
                   ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4
                   : 0;
    }
};

}  // namespace Tovu::Engine

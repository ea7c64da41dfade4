#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Tovu::Engine {

// A picture in memory: width x height pixels, 4 bytes each (red, green, blue, alpha), rows from the top.
// Decoding and drawing belong to the render layer; this only holds the pixels.
class Texture2D : public Object {
public:
    // A transparent black picture; throws ArgumentException for a negative or oversized size.
    Texture2D(int width, int height);
    // Takes the pixels as they are; throws ArgumentException when their count does not match the size.
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    // Throws IndexOutOfRangeException outside the picture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

private:
    std::size_t Offset(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace Tovu::Engine

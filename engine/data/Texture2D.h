#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Tovu::Engine {

// A picture in memory: width x height pixels, 4 bytes each (red, green, blue, alpha), rows from the top.
// Decoding and drawing belong to the render layer; this only holds the pixels.
//
// A texture may also be made from a size and a pixel source (a picture file not yet decoded): its size is
// known at once, and the source runs on the first read of the pixels (pixels(), GetPixel, SetPixel), once;
// a start that never draws never pays for decoding. A source that throws, or gives a count of bytes that
// does not match the size, leaves the picture transparent black with one error line; a source that wants
// its own error line logs it and gives transparent pixels itself.
class Texture2D : public Object {
public:
    // Gives the pixels of a texture made from a source: width * height * 4 bytes, rows from the top.
    using PixelSource = std::function<std::vector<std::uint8_t>()>;

    // A transparent black picture; throws ArgumentException for a negative or oversized size.
    Texture2D(int width, int height);
    // Takes the pixels as they are; throws ArgumentException when their count does not match the size.
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    // A picture whose pixels `source` gives on their first read; throws ArgumentException for a negative or
    // oversized size (checked now, not at the read) and ArgumentNullException for an empty source.
    Texture2D(int width, int height, PixelSource source);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const;
    std::vector<std::uint8_t>& pixels();
    // False only while a texture made from a source has not been read yet.
    bool pixelsReady() const { return !source_; }

    // Throws IndexOutOfRangeException outside the picture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

private:
    std::size_t Offset(int x, int y) const;
    void MakePixels() const;

    int width_;
    int height_;
    // The pixels are made on first read even through a const texture: they are what the texture holds,
    // only later.
    mutable std::vector<std::uint8_t> pixels_;
    mutable PixelSource source_;
};

}  // namespace Tovu::Engine

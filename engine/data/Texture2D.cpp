/*
 * Stores a picture as one block of bytes that starts as zeros, is handed over, or comes later from
 * a source. While a source is held, either pixels() overload first calls MakePixels; GetPixel and
 * SetPixel go through pixels() once Offset has accepted the coordinates. Each constructor has its
 * size checked by PixelBytes, so later code can rely on it.
 */
#include "engine/data/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {
constexpr int kMaxSide = 16384;

// Doubles as the size check. A side of 0 is allowed and gives 0 bytes; the largest picture, 16384
// x 16384, gives 1073741824.
std::size_t PixelBytes(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw ArgumentException("Texture2D: the size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is not allowed");
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::uint8_t ToByte(float channel) {
    // Clamping comes first so the rounded value fits a byte. 0.5 gives 127.5, which lround takes
    // to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}
}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(width), height_(height), pixels_(PixelBytes(width, height), 0) {}

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // Compares pixels_, because rgba has already been moved from.
    if (pixels_.size() != PixelBytes(width, height)) {
        throw ArgumentException("Texture2D: " + std::to_string(pixels_.size()) + " bytes do not make a " +
                                SizeText(width, height) + " RGBA picture");
    }
}

Texture2D::Texture2D(int width, int height, PixelSource source)
    : width_(width), height_(height), source_(std::move(source)) {
    // Called only for its exception; the count is worked out again in MakePixels.
    PixelBytes(width, height);
    if (!source_) {
        throw ArgumentNullException("Texture2D: the pixel source is empty");
    }
}

void Texture2D::MakePixels() const {
    // The source is dropped before it runs: whatever happens, it runs once, and what it holds (a file's
    // bytes) is freed.
    PixelSource source = std::move(source_);
    // A moved-from std::function may still hold something, so it is emptied explicitly; pixels()
    // and pixelsReady() both test it.
    source_ = nullptr;
    const std::size_t expected = PixelBytes(width_, height_);
    try {
        pixels_ = source();
        if (pixels_.size() == expected) {
            return;
        }
        Console::Error("Texture2D: the pixels of \"" + name() + "\" came as " +
                       std::to_string(pixels_.size()) + " bytes, not a " + SizeText(width_, height_) +
                       " RGBA picture; it stays transparent");
    } catch (...) {
        Console::Error("Texture2D: the pixels of \"" + name() + "\" could not be made (" +
                       DescribeException(std::current_exception()) + "); it stays transparent");
    }
    // Both kinds of failure end here. Replacing bytes of the wrong count keeps the offsets from
    // Offset within the vector.
    pixels_.assign(expected, 0);
}

const std::vector<std::uint8_t>& Texture2D::pixels() const {
    if (source_) {
        MakePixels();
    }
    return pixels_;
}

std::vector<std::uint8_t>& Texture2D::pixels() {
    if (source_) {
        MakePixels();
    }
    return pixels_;
}

std::size_t Texture2D::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw IndexOutOfRangeException("Texture2D: the pixel (" + std::to_string(x) + ", " +
                                       std::to_string(y) + ") is outside the picture");
    }
    // In a picture 3 wide, pixel (2, 1) starts at (1 * 3 + 2) * 4 = 20.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Offset runs before pixels(), so a bad coordinate throws without running the source.
    const std::size_t at = Offset(x, y);
    const std::vector<std::uint8_t>& p = pixels();
    return Color(p[at] / 255.f, p[at + 1] / 255.f, p[at + 2] / 255.f, p[at + 3] / 255.f);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    const std::size_t at = Offset(x, y);
    std::vector<std::uint8_t>& p = pixels();
    p[at] = ToByte(color.r);
    p[at + 1] = ToByte(color.g);
    p[at + 2] = ToByte(color.b);
    p[at + 3] = ToByte(color.a);
}

}  // namespace Tovu::Engine

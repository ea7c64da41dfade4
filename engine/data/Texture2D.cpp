#include "engine/data/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {
constexpr int kMaxSide = 16384;

std::size_t PixelBytes(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw ArgumentException("Texture2D: the size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is not allowed");
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}
}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(width), height_(height), pixels_(PixelBytes(width, height), 0) {}

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    if (pixels_.size() != PixelBytes(width, height)) {
        throw ArgumentException("Texture2D: " + std::to_string(pixels_.size()) + " bytes do not make a " +
                                std::to_string(width) + "x" + std::to_string(height) + " RGBA picture");
    }
}

std::size_t Texture2D::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw IndexOutOfRangeException("Texture2D: the pixel (" + std::to_string(x) + ", " +
                                       std::to_string(y) + ") is outside the picture");
    }
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::size_t at = Offset(x, y);
    return Color(pixels_[at] / 255.f, pixels_[at + 1] / 255.f, pixels_[at + 2] / 255.f,
                 pixels_[at + 3] / 255.f);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    const std::size_t at = Offset(x, y);
    pixels_[at] = ToByte(color.r);
    pixels_[at + 1] = ToByte(color.g);
    pixels_[at + 2] = ToByte(color.b);
    pixels_[at + 3] = ToByte(color.a);
}

}  // namespace Tovu::Engine

#pragma once

#include <optional>
#include <string_view>

namespace Tovu::Engine {

// What a picture file says about itself before any pixel is decoded: its kind and size, from the PNG IHDR
// chunk or the JPEG start-of-frame segment. Lets a decoder refuse a picture that is too large before it
// allocates anything.
struct ImageHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;

    // Null when the bytes are not the start of a PNG or JPEG whose size can be read (truncated, or a size
    // of 0).
    static std::optional<ImageHeader> Read(std::string_view bytes);
};

}  // namespace Tovu::Engine

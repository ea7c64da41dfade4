#pragma once

#include <string_view>

#include "engine/net/DecodedImage.h"

namespace Tovu::Engine {

struct ImageDecodeLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
};

// Turns the bytes of a downloaded picture (PNG, JPEG, ...) into RGBA pixels. The real decoder lives beside
// the renderer (it needs the image library); tests use a trivial one.
class IImageDecoder {
public:
    virtual ~IImageDecoder() = default;

    // Throws (any exception, its message saying why) when the bytes are not a picture it can read, or when
    // the picture is larger than `limits`; a decoder should find that out from the header, before it
    // allocates the pixels.
    virtual DecodedImage Decode(std::string_view bytes, const ImageDecodeLimits& limits) const = 0;
};

}  // namespace Tovu::Engine

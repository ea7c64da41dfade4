#pragma once

#include <string_view>

#include "engine/net/IImageDecoder.h"
#include "engine/render/ImageHeader.h"

namespace Tovu::Engine {

// Decodes PNG and JPEG pictures with SDL2_image into RGBA (rows from the top). The size is read from the
// file's header first (ImageHeader), so a picture over the limits is refused before anything is decoded;
// the decoded size is checked again against the header. Throws FormatException for bytes that are not a
// PNG or JPEG it can read, and ArgumentOutOfRangeException for a picture over the limits.
class SdlImageDecoder : public IImageDecoder {
public:
    // The picture's header, read and checked against `limits` as Decode does before it decodes anything:
    // the same exceptions for bytes that are not a PNG or JPEG it can read or a picture over the limits.
    static ImageHeader CheckHeader(std::string_view bytes, const ImageDecodeLimits& limits);

    DecodedImage Decode(std::string_view bytes, const ImageDecodeLimits& limits) const override;
};

}  // namespace Tovu::Engine

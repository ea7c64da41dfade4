/*
 * Turns the bytes of a picture file into tightly packed RGBA pixels. The header is read and held
 * against the limits first, so SDL_image sees only bytes whose stated size was accepted. The
 * decoded surface must then match that header before it is converted to one fixed pixel format and
 * copied out row by row. Failures at each stage leave as exceptions, and surfaces are held by an
 * owning pointer so that a throw frees them.
 */
#include "engine/render/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Exception.h"
#include "engine/render/ImageHeader.h"

namespace Tovu::Engine {

namespace {
std::string SizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

// Each side is compared on its own and a side equal to its limit passes: with limits of 100 x 50,
// a 100 x 50 picture is accepted and a 100 x 51 one is refused.
ImageHeader SdlImageDecoder::CheckHeader(std::string_view bytes, const ImageDecodeLimits& limits) {
    const std::optional<ImageHeader> header = ImageHeader::Read(bytes);
    if (!header) {
        throw FormatException("image: not a PNG or JPEG picture (" + std::to_string(bytes.size()) +
                              " bytes)");
    }
    if (header->width > limits.maxWidth || header->height > limits.maxHeight) {
        throw ArgumentOutOfRangeException("image: the picture is " + SizeText(header->width, header->height) +
                                          ", larger than the limit of " +
                                          SizeText(limits.maxWidth, limits.maxHeight));
    }
    return *header;
}

DecodedImage SdlImageDecoder::Decode(std::string_view bytes, const ImageDecodeLimits& limits) const {
    const ImageHeader header = CheckHeader(bytes, limits);
    // SDL takes the length as an int, so a longer input has to be refused before the cast below
    // could change its value.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw ArgumentOutOfRangeException("image: the file is too large");
    }
    // SDL reads straight from the caller's memory here, without a copy, so the bytes must stay in
    // place until the load has finished.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        throw InvalidOperationException(std::string("image: ") + SDL_GetError());
    }
    const char* type = header.format == ImageHeader::Format::Png ? "PNG" : "JPG";
    // The argument 1 makes SDL_image close the stream itself, also when decoding fails, so there
    // is nothing to close on the error path.
    SurfacePtr decoded(IMG_LoadTyped_RW(rw, 1, type));
    if (!decoded) {
        throw FormatException(std::string("image: the ") + type +
                              " picture does not decode: " + IMG_GetError());
    }
    // A file whose header lies about its size is refused rather than trusted.
    if (decoded->w != header.width || decoded->h != header.height) {
        throw FormatException("image: the picture decoded as " + SizeText(decoded->w, decoded->h) +
                              " but its header says " + SizeText(header.width, header.height));
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        throw InvalidOperationException(std::string("image: conversion to RGBA failed: ") + SDL_GetError());
    }
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(image.ExpectedBytes());
    // Rows of the surface may be padded, so the source advances by pitch and the destination by
    // the packed row: a picture 3 pixels wide fills 12 bytes a row, whatever the pitch is.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_LockSurface(rgba.get());
    }
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row],
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    row);
    }
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_UnlockSurface(rgba.get());
    }
    return image;
}

}  // namespace Tovu::Engine

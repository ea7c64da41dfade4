/*
 * Builds a vertical strip in two stages. The call itself checks the list and works out the size,
 * and a problem found there is logged and gives null. The copying waits in a function handed to
 * the new texture, which holds its own copy of the list and so keeps the source textures alive. An
 * exception in that later stage goes past the catch here, to whoever reads the pixels.
 */
#include "core/images/TextureUtils.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "core/logger/TovuLogger.h"
#include "engine/base/Exception.h"

namespace Tovu::Core::Utils {

namespace {
// Four bytes a pixel. Widening before multiplying matters: 40000 by 20000 pixels is 3200000000
// bytes, more than an int holds.
std::size_t Bytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::string Which(std::size_t index) {
    return "CombineToVerticalStrip: texture " + std::to_string(index);
}
}  // namespace

std::shared_ptr<Engine::Texture2D> TextureUtils::CombineToVerticalStrip(
    const std::vector<std::shared_ptr<Engine::Texture2D>>& textures) {
    try {
        if (textures.empty()) {
            throw Engine::ArgumentException("CombineToVerticalStrip: there are no textures to combine");
        }
        // Summed in 64 bits so that the limit check below sees the true total: two heights of
        // 1500000000 would already overflow an int.
        std::int64_t height = 0;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const auto& t = textures[i];
            if (!t) {
                throw Engine::ArgumentNullException(Which(i) + " is null");
            }
            // A texture not yet decoded is not read here: it will have exactly its size's pixels.
            if (t->width() < 0 || t->height() < 0 ||
                (t->pixelsReady() && t->pixels().size() != Bytes(t->width(), t->height()))) {
                throw Engine::ArgumentException(Which(i) +
                                                " cannot be read: its pixels do not match its size");
            }
            // The first texture is safe to read here because the pass for index 0 has checked it
            // for null.
            if (t->width() > textures.front()->width()) {
                throw Engine::ArgumentException(Which(i) + " is " + std::to_string(t->width()) +
                                                " pixels wide, wider than the strip's " +
                                                std::to_string(textures.front()->width()));
            }
            height += t->height();
        }
        const int width = textures.front()->width();
        // The height is zero only when each texture has none, since negative heights were refused
        // above.
        if (width == 0 || height == 0) {
            throw Engine::ArgumentException("CombineToVerticalStrip: the textures have no pixels");
        }
        if (height > INT32_MAX) {
            throw Engine::ArgumentException("CombineToVerticalStrip: the strip would be too high");
        }
        // The strip is put together when its pixels are first read (the renderer's upload), so a start that
        // never draws decodes neither it nor its textures.
        auto strip = std::make_shared<Engine::Texture2D>(
            width, static_cast<int>(height), [textures, width, height]() -> std::vector<std::uint8_t> {
                // The zero fill is what leaves the area beside a narrower texture transparent.
                std::vector<std::uint8_t> pixels(Bytes(width, static_cast<int>(height)), 0);
                std::uint8_t* out = pixels.data();
                // Runs on across the textures: with heights 64, 32 and 16 they start at rows 0, 64
                // and 96.
                std::size_t row = 0;
                // Texture rows are stored from the top, so the first texture's rows come first.
                for (std::size_t i = 0; i < textures.size(); ++i) {
                    const auto& t = textures[i];
                    const std::size_t rowBytes = Bytes(t->width(), 1);
                    // Checked again because a texture not decoded at the call was let through
                    // unread, and one that was could have changed since.
                    if (t->pixels().size() != Bytes(t->width(), t->height())) {
                        throw Engine::ArgumentException(Which(i) +
                                                        " cannot be read: its pixels do not match its size");
                    }
                    // A texture without width still takes up its rows, but has no pixel data that
                    // memcpy could be given.
                    if (rowBytes == 0) {
                        row += static_cast<std::size_t>(t->height());
                        continue;
                    }
                    const std::uint8_t* in = t->pixels().data();
                    for (int y = 0; y < t->height(); ++y, ++row) {
                        // The two sides step differently: a 2 pixel wide texture in a 4 pixel wide
                        // strip reads 8 bytes a row and writes at every 16th byte.
                        std::memcpy(out + row * Bytes(width, 1), in + static_cast<std::size_t>(y) * rowBytes,
                                    rowBytes);
                    }
                }
                return pixels;
            });
        strip->set_name("VerticalStrip");
        return strip;
    } catch (...) {
        Logger::TovuLogger::Error(std::current_exception());
        return nullptr;
    }
}

}  // namespace Tovu::Core::Utils

#include "core/images/TextureUtils.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "core/logger/TovuLogger.h"
#include "engine/base/Exception.h"

namespace Tovu::Core::Utils {

namespace {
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
        std::int64_t height = 0;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const auto& t = textures[i];
            if (!t) {
                throw Engine::ArgumentNullException(Which(i) + " is null");
            }
            if (t->width() < 0 || t->height() < 0 || t->pixels().size() != Bytes(t->width(), t->height())) {
                throw Engine::ArgumentException(Which(i) +
                                                " cannot be read: its pixels do not match its size");
            }
            if (t->width() > textures.front()->width()) {
                throw Engine::ArgumentException(Which(i) + " is " + std::to_string(t->width()) +
                                                " pixels wide, wider than the strip's " +
                                                std::to_string(textures.front()->width()));
            }
            height += t->height();
        }
        const int width = textures.front()->width();
        if (width == 0 || height == 0) {
            throw Engine::ArgumentException("CombineToVerticalStrip: the textures have no pixels");
        }
        if (height > INT32_MAX) {
            throw Engine::ArgumentException("CombineToVerticalStrip: the strip would be too high");
        }
        auto strip = std::make_shared<Engine::Texture2D>(width, static_cast<int>(height));
        strip->set_name("VerticalStrip");
        // Texture rows are stored from the top, so the first texture's rows come first.
        std::uint8_t* out = strip->pixels().data();
        std::size_t row = 0;
        for (const auto& t : textures) {
            const std::size_t rowBytes = Bytes(t->width(), 1);
            if (rowBytes == 0) {
                row += static_cast<std::size_t>(t->height());
                continue;
            }
            const std::uint8_t* in = t->pixels().data();
            for (int y = 0; y < t->height(); ++y, ++row) {
                std::memcpy(out + row * Bytes(width, 1), in + static_cast<std::size_t>(y) * rowBytes,
                            rowBytes);
            }
        }
        return strip;
    } catch (...) {
        Logger::TovuLogger::Error(std::current_exception());
        return nullptr;
    }
}

}  // namespace Tovu::Core::Utils

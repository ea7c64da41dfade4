/*
 * Makes textures and sprites from picture files, putting off the decoding until pixels are wanted.
 * The loader registered for both extensions calls FromFile, which checks the header at once and
 * gives the texture its size and a function that decodes later. Header failures therefore surface
 * at load, while body failures surface at the first pixel read as a logged error and a blank
 * picture.
 */
#include "engine/render/ImageAssets.h"

#include <exception>
#include <utility>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/render/SdlImageDecoder.h"

namespace Tovu::Engine {

namespace {
// The resource path the database knows the picture by: the file's path without its extension.
std::string ResourcePath(const std::string& file) {
    // A dot counts only after the last slash: "Textures/Photo.jpg" gives "Textures/Photo", but
    // "a.b/c" stays whole.
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('/');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? file.substr(0, dot)
                                                                                   : file;
}
}  // namespace

void ImageAssets::RegisterFileLoaders(AssetTypeRegistry& registry) {
    auto loader = [](const std::string& bytes, const std::string& path) -> std::shared_ptr<Object> {
        ImageDecodeLimits limits;
        limits.maxWidth = kMaxSide;
        limits.maxHeight = kMaxSide;
        return FromFile(bytes, limits, path);
    };
    registry.RegisterFileLoader(".png", loader);
    registry.RegisterFileLoader(".jpg", loader);
}

std::shared_ptr<Texture2D> ImageAssets::LoadTexture(const std::string& path, AssetDatabase& assets) {
    return assets.Load<Texture2D>(path);
}

std::shared_ptr<Sprite> ImageAssets::LoadSprite(const std::string& path, SpriteBorder border,
                                                AssetDatabase& assets) {
    std::shared_ptr<Texture2D> texture = LoadTexture(path, assets);
    if (!texture) {
        return nullptr;
    }
    // Needs only the size, so making a sprite does not decode the texture.
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Sprite::Create(texture, whole, texture->name(), border);
}

std::shared_ptr<Texture2D> ImageAssets::ToTexture(DecodedImage image) {
    return std::make_shared<Texture2D>(image.width, image.height, std::move(image.pixels));
}

std::shared_ptr<Texture2D> ImageAssets::FromFile(std::string bytes, const ImageDecodeLimits& limits,
                                                 const std::string& path) {
    // The checks the decoder makes before it decodes, made now, so that what failed at load still does.
    const ImageHeader header = SdlImageDecoder::CheckHeader(bytes, limits);
    // Copied out for the closure, which needs the size when decoding yields no image to take it
    // from.
    const int width = header.width, height = header.height;
    // The closure owns the file's bytes, since they are read long after this call returns. The
    // move has to follow CheckHeader, which still reads them.
    auto source = [bytes = std::move(bytes), limits, path, width, height]() -> std::vector<std::uint8_t> {
        try {
            DecodedImage image = SdlImageDecoder().Decode(bytes, limits);
            return std::move(image.pixels);
        } catch (...) {
            // The line the load logged when it decoded at once.
            Console::Error("AssetDatabase: the asset at \"" + ResourcePath(path) +
                           "\" could not be read: " + DescribeException(std::current_exception()));
            // Zero in all four channels is transparent black; 12 x 7 gives 336 bytes. The casts
            // make the product std::size_t, so it is not computed in int.
            return std::vector<std::uint8_t>(
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        }
    };
    return std::make_shared<Texture2D>(width, height, std::move(source));
}

}  // namespace Tovu::Engine

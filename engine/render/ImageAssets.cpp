#include "engine/render/ImageAssets.h"

#include "engine/render/SdlImageDecoder.h"

namespace Tovu::Engine {

void ImageAssets::RegisterFileLoaders(AssetTypeRegistry& registry) {
    auto loader = [](const std::string& bytes, const std::string&) -> std::shared_ptr<Object> {
        ImageDecodeLimits limits;
        limits.maxWidth = kMaxSide;
        limits.maxHeight = kMaxSide;
        return ToTexture(SdlImageDecoder().Decode(bytes, limits));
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
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Sprite::Create(texture, whole, texture->name(), border);
}

std::shared_ptr<Texture2D> ImageAssets::ToTexture(DecodedImage image) {
    return std::make_shared<Texture2D>(image.width, image.height, std::move(image.pixels));
}

}  // namespace Tovu::Engine

#pragma once

#include <memory>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Texture2D.h"
#include "engine/net/IImageDecoder.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Engine {

// Pictures as data assets: "<path>.png" (and ".jpg") in the resources load as Texture2D through
// SdlImageDecoder, so AssetDatabase::Load<Texture2D>("Textures/Reel") works.
class ImageAssets {
public:
    // Resource pictures may be larger than downloaded ones, not unbounded.
    static constexpr int kMaxSide = 8192;

    // Lets the AssetDatabase load pictures. Call once at start.
    static void RegisterFileLoaders(AssetTypeRegistry& registry);
    // The picture at `path` as a texture (null with the database's warning or error when it is missing or
    // does not decode).
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path,
                                                  AssetDatabase& assets = AssetDatabase::Shared());
    // A sprite over the whole picture at `path`, named after it; null when the picture cannot be had. Each
    // call makes a new sprite over the one shared texture.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path, SpriteBorder border = {},
                                              AssetDatabase& assets = AssetDatabase::Shared());
    // A texture made from decoded pixels.
    static std::shared_ptr<Texture2D> ToTexture(DecodedImage image);
};

}  // namespace Tovu::Engine

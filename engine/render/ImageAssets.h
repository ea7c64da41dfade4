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
//
// A picture file loads by its header: the load reads the kind and size (ImageHeader) and checks them
// against kMaxSide, failing as before for bytes that are not a PNG or JPEG or a picture over the limits;
// the pixels are decoded on their first read (the renderer uploading the texture, GetPixel, ...), so a
// headless start decodes nothing it never draws. A file whose header is sound but whose body does not
// decode gives, at that first read, a transparent picture of the header's size and the error line the
// load used to log, once.
class ImageAssets {
public:
    // Resource pictures may be larger than downloaded ones, not unbounded.
    static constexpr int kMaxSide = 8192;

    // Lets the AssetDatabase load pictures. Call once at start.
    static void RegisterFileLoaders(AssetTypeRegistry& registry);
    // The picture at `path` as a texture (null with the database's warning or error when it is missing or
    // its header does not read or is over the limits).
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path,
                                                  AssetDatabase& assets = AssetDatabase::Shared());
    // A sprite over the whole picture at `path`, named after it; null when the picture cannot be had. Each
    // call makes a new sprite over the one shared texture.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path, SpriteBorder border = {},
                                              AssetDatabase& assets = AssetDatabase::Shared());
    // A texture made from decoded pixels.
    static std::shared_ptr<Texture2D> ToTexture(DecodedImage image);
    // A texture of the picture file `bytes`, sized from its header and decoded on the first read of its
    // pixels. Throws as SdlImageDecoder does for a header that does not read or a size over `limits`.
    // `path` (the resource's, with its extension) names the picture in the error line of a body that does
    // not decode.
    static std::shared_ptr<Texture2D> FromFile(std::string bytes, const ImageDecodeLimits& limits,
                                               const std::string& path);
};

}  // namespace Tovu::Engine

/*
 * Checks that pictures load by header alone and decode at the first pixel read. Each test puts
 * encoded or deliberately damaged files into the harness's resources, loads them through
 * ImageAssets and compares sizes, pixels and logged errors. The damage is aimed at fixed PNG
 * offsets, so that either the header or only the body is bad, which decides whether the failure
 * belongs to the load or to the first read.
 */
#include "engine/render/ImageAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/render/PictureFileTesting.h"
#include "engine/render/SdlImageDecoder.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

using Testing::EncodePictureFile;

// A database over the harness's resources that loads pictures as the game does.
struct Pictures {
    EngineHarness h;
    AssetTypeRegistry types;
    // Declared after the harness and the registry because it is built from both; members are
    // initialised in declaration order.
    AssetDatabase assets{h.resources, &types};

    Pictures() { ImageAssets::RegisterFileLoaders(types); }
};

TEST(ImageAssetsTest, PngResourcesLoadAsTexturesAndSprites) {
    EngineHarness h;
    AssetTypeRegistry types;
    ImageAssets::RegisterFileLoaders(types);
    AssetDatabase assets(h.resources, &types);
    h.resources->Add("Textures/Gradient.png", EncodePictureFile(16, 8, false));
    h.resources->Add("Textures/Broken.png", "not a picture");

    std::shared_ptr<Texture2D> texture = ImageAssets::LoadTexture("Textures/Gradient", assets);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 8);
    EXPECT_EQ(texture->name(), "Gradient");
    EXPECT_EQ(ImageAssets::LoadTexture("Textures/Gradient", assets), texture);  // one object per path
    // Texture2D rows run from the top: the decoded first row is row 0.
    EXPECT_NEAR(texture->GetPixel(15, 0).r, 1.f, 0.01f);
    // The other end of the picture: first column of row 7, the last of the 8 rows.
    EXPECT_NEAR(texture->GetPixel(0, 7).g, 1.f, 0.01f);

    std::shared_ptr<Sprite> sprite =
        ImageAssets::LoadSprite("Textures/Gradient", SpriteBorder{2, 2, 2, 2}, assets);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->size(), Vec2(16, 8));
    EXPECT_EQ(sprite->border(), (SpriteBorder{2, 2, 2, 2}));

    // The extension finds a loader but the bytes have no picture header, so the load itself fails
    // and logs.
    EXPECT_EQ(ImageAssets::LoadTexture("Textures/Broken", assets), nullptr);
    EXPECT_FALSE(h.log.Texts(LogType::Error).empty());
    EXPECT_EQ(ImageAssets::LoadSprite("Textures/Missing", {}, assets), nullptr);
}

TEST(ImageAssetsTest, AFileLoadsByItsHeaderAndDecodesOnTheFirstReadToThePixelsOfAnEagerDecode) {
    struct Case {
        const char* path;
        std::string bytes;
    };
    // Width and height differ in each case, so swapping them would show.
    const std::vector<Case> cases{
        {"Textures/Png.png", EncodePictureFile(33, 17, false, 90)},
        {"Textures/Opaque.png", EncodePictureFile(8, 40, false)},
        {"Textures/Photo.jpg", EncodePictureFile(48, 24, true)},
    };
    Pictures p;
    for (const Case& c : cases) {
        p.h.resources->Add(c.path, c.bytes);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The database is asked without the extension: "Textures/Photo.jpg" is loaded as
        // "Textures/Photo".
        const std::string path = std::string(c.path).substr(0, std::string(c.path).rfind('.'));
        std::shared_ptr<Texture2D> texture = ImageAssets::LoadTexture(path, p.assets);
        ASSERT_NE(texture, nullptr);
        // The reference: the same bytes decoded directly, without the database or the deferred
        // path.
        const DecodedImage eager = SdlImageDecoder().Decode(c.bytes, ImageDecodeLimits{});
        EXPECT_EQ(texture->width(), eager.width);
        EXPECT_EQ(texture->height(), eager.height);
        EXPECT_FALSE(texture->pixelsReady());  // a sprite over it needs only its size
        // LoadSprite fetches the same shared texture, so a decode on its behalf would show in
        // pixelsReady below.
        ASSERT_NE(ImageAssets::LoadSprite(path, {}, p.assets), nullptr);
        EXPECT_FALSE(texture->pixelsReady());

        // This read triggers the decode, so the checks that nothing is decoded yet have to come
        // before it.
        EXPECT_EQ(texture->pixels(), eager.pixels);
        EXPECT_TRUE(texture->pixelsReady());
    }
    EXPECT_TRUE(p.h.log.Texts(LogType::Error).empty());
}

TEST(ImageAssetsTest, ABodyThatDoesNotDecodeGivesATransparentPictureOfTheHeadersSizeAndOneError) {
    const std::string png = EncodePictureFile(12, 6, false);
    std::string scrambled = png;
    // The signature and the whole IHDR chunk take 33 bytes (8 + 4 + 4 + 13 + 4), so changing bytes
    // from 40 on leaves the header sound and spoils what follows.
    for (std::size_t i = 40; i < scrambled.size(); ++i) {
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    }
    std::string liar = png;  // a header of 12 x 7 over the pixels of 12 x 6
    // The height sits at byte 20, after the signature (8), chunk length (4), type (4) and width
    // (4).
    Testing::PutBigEndian32(liar, 20, 7);
    struct Case {
        const char* name;
        std::string bytes;
        int height;
    };
    // Truncated keeps 40 bytes, enough for the header. Liar expects 7 because the header sets the
    // size, not the pixel data.
    const std::vector<Case> cases{
        {"Scrambled", scrambled, 6},
        {"Truncated", png.substr(0, 40), 6},
        {"Liar", liar, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case, so the count of one error below belongs to this case alone.
        Pictures p;
        p.h.resources->Add(std::string("Textures/") + c.name + ".png", c.bytes);
        std::shared_ptr<Texture2D> texture =
            ImageAssets::LoadTexture(std::string("Textures/") + c.name, p.assets);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 12);
        EXPECT_EQ(texture->height(), c.height);
        // The load saw only a sound header, so nothing is logged before the pixels are read.
        EXPECT_TRUE(p.h.log.Texts(LogType::Error).empty());

        EXPECT_EQ(texture->pixels(),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(12 * c.height * 4), 0));
        // A second read after the failed decode; the single error below shows that it did not
        // decode and log again.
        EXPECT_EQ(texture->GetPixel(11, c.height - 1), Color(0, 0, 0, 0));
        const std::vector<std::string> errors = p.h.log.Texts(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Finding the text at position 0 means the message starts with it. The path in it has no
        // ".png", which covers ResourcePath too.
        EXPECT_EQ(errors[0].rfind(std::string("AssetDatabase: the asset at \"Textures/") + c.name +
                                      "\" could not be read: FormatException: image: ",
                                  0),
                  0u)
            << errors[0];
    }
}

TEST(ImageAssetsTest, AHeaderThatDoesNotReadOrIsOverTheLimitsFailsAtLoad) {
    std::string wide = EncodePictureFile(4, 4, false);
    // Byte 16 holds the width, so this claims 8193 pixels, one over the limit, while the height
    // stays 4.
    Testing::PutBigEndian32(wide, 16, ImageAssets::kMaxSide + 1);
    std::string tall = EncodePictureFile(4, 4, false);
    Testing::PutBigEndian32(tall, 20, ImageAssets::kMaxSide + 1);
    std::string huge = EncodePictureFile(4, 4, false);
    // Both sides are over, and their product, 10,000,000,000, does not fit in 32 bits.
    Testing::PutBigEndian32(huge, 16, 100000);
    Testing::PutBigEndian32(huge, 20, 100000);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Bytes that cannot be read as a header and sizes over the limits raise different exceptions.
    // Signature has the 8 correct opening bytes but ends before the 24 that a PNG header needs;
    // its explicit length fixes the string at exactly those 8.
    const std::vector<Case> cases{
        {"Text", "not a picture", "FormatException"},
        {"Signature", std::string("\x89PNG\r\n\x1a\n", 8), "FormatException"},
        {"Wide", wide, "ArgumentOutOfRangeException"},
        {"Tall", tall, "ArgumentOutOfRangeException"},
        {"Huge", huge, "ArgumentOutOfRangeException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures p;
        p.h.resources->Add(std::string("Textures/") + c.name + ".png", c.bytes);
        EXPECT_EQ(ImageAssets::LoadTexture(std::string("Textures/") + c.name, p.assets), nullptr);
        const std::vector<std::string> errors = p.h.log.Texts(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    }
    // At the limit it loads.
    std::string edge = EncodePictureFile(4, 4, false);
    // The limit is inclusive: 8192 passes. The body still holds a 4 x 4 picture, which goes
    // unnoticed because only the width is read here, never the pixels.
    Testing::PutBigEndian32(edge, 16, ImageAssets::kMaxSide);
    Pictures p;
    p.h.resources->Add("Textures/Edge.png", edge);
    std::shared_ptr<Texture2D> texture = ImageAssets::LoadTexture("Textures/Edge", p.assets);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), ImageAssets::kMaxSide);
}

}  // namespace
}  // namespace Tovu::Engine

#include "engine/render/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ImageAssets.h"
#include "engine/render/ImageHeader.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

// Writes a picture of `w` x `h` whose pixel (x, y) (rows from the top) is (x, y, 128, alpha) with SDL2_image
// and returns the file's bytes.
std::string Encode(int w, int h, bool jpeg, Uint8 alpha = 255) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<Uint8>(y * 255 / std::max(1, h - 1));
            p[2] = 128;
            p[3] = alpha;
        }
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("tovu_decoder_" + std::to_string(::getpid()) + (jpeg ? ".jpg" : ".png"));
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << IMG_GetError();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

const std::uint8_t* Pixel(const DecodedImage& image, int x, int y) {
    return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) *
                         4];
}

TEST(SdlImageDecoderTest, DecodesAPngToRgbaRowsFromTheTop) {
    const std::string png = Encode(16, 8, false, 200);
    DecodedImage image = SdlImageDecoder().Decode(png, ImageDecodeLimits{});
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    ASSERT_EQ(image.pixels.size(), image.ExpectedBytes());
    const std::uint8_t* p = Pixel(image, 15, 7);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 128);
    EXPECT_EQ(p[3], 200);
    p = Pixel(image, 0, 0);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
}

TEST(SdlImageDecoderTest, DecodesAJpegOpaque) {
    const std::string jpg = Encode(32, 16, true);
    const auto header = ImageHeader::Read(jpg);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->format, ImageHeader::Format::Jpeg);
    EXPECT_EQ(header->width, 32);
    EXPECT_EQ(header->height, 16);
    DecodedImage image = SdlImageDecoder().Decode(jpg, ImageDecodeLimits{});
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    const std::uint8_t* p = Pixel(image, 31, 15);
    EXPECT_NEAR(p[0], 255, 12);
    EXPECT_NEAR(p[1], 255, 12);
    EXPECT_NEAR(p[2], 128, 12);
    EXPECT_EQ(p[3], 255);
}

TEST(SdlImageDecoderTest, RefusesBytesThatAreNotAPicture) {
    const std::string png = Encode(8, 8, false);
    const std::vector<std::string> bad{
        "",
        "hello, world",
        std::string("\x89PNG\r\n\x1a\n", 8),  // a signature and nothing else
        png.substr(0, 40),                    // a header without its data
        std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11),
        std::string(1000, '\0'),
    };
    for (const std::string& bytes : bad) {
        EXPECT_THROW(SdlImageDecoder().Decode(bytes, ImageDecodeLimits{}), FormatException) << bytes.size();
    }
    // Corrupted pixel data after a sound header.
    std::string corrupt = png;
    for (std::size_t i = 40; i < corrupt.size(); ++i) {
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    }
    EXPECT_THROW(SdlImageDecoder().Decode(corrupt, ImageDecodeLimits{}), FormatException);
}

TEST(SdlImageDecoderTest, RefusesPicturesOverTheLimits) {
    const std::string png = Encode(100, 50, false);
    ImageDecodeLimits limits;
    limits.maxWidth = 64;
    limits.maxHeight = 64;
    EXPECT_THROW(SdlImageDecoder().Decode(png, limits), ArgumentOutOfRangeException);
    limits.maxWidth = 100;
    limits.maxHeight = 49;
    EXPECT_THROW(SdlImageDecoder().Decode(png, limits), ArgumentOutOfRangeException);
    limits.maxHeight = 50;
    EXPECT_EQ(SdlImageDecoder().Decode(png, limits).width, 100);

    const std::string jpg = Encode(100, 50, true);
    limits.maxWidth = 99;
    EXPECT_THROW(SdlImageDecoder().Decode(jpg, limits), ArgumentOutOfRangeException);
}

TEST(SdlImageDecoderTest, AHugeSizeInTheHeaderIsRefusedBeforeDecoding) {
    // A PNG header claiming 100000 x 100000 pixels, followed by nothing worth decoding: refused by its
    // header, without an attempt to allocate 40 GB.
    std::string png = Encode(4, 4, false);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            png[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        }
    };
    put32(16, 100000);
    put32(20, 100000);
    const auto header = ImageHeader::Read(png);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->width, 100000);
    try {
        SdlImageDecoder().Decode(png, ImageDecodeLimits{});
        FAIL() << "decoded";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("100000x100000"), std::string::npos) << e.what();
    }
}

TEST(ImageHeaderTest, ReadsPngSizesAndRejectsZero) {
    std::string png = Encode(7, 3, false);
    auto header = ImageHeader::Read(png);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->format, ImageHeader::Format::Png);
    EXPECT_EQ(header->width, 7);
    EXPECT_EQ(header->height, 3);
    png[16] = png[17] = png[18] = png[19] = 0;
    EXPECT_FALSE(ImageHeader::Read(png).has_value());
}

TEST(ImageAssetsTest, PngResourcesLoadAsTexturesAndSprites) {
    EngineHarness h;
    AssetTypeRegistry types;
    ImageAssets::RegisterFileLoaders(types);
    AssetDatabase assets(h.resources, &types);
    h.resources->Add("Textures/Gradient.png", Encode(16, 8, false));
    h.resources->Add("Textures/Broken.png", "not a picture");

    std::shared_ptr<Texture2D> texture = ImageAssets::LoadTexture("Textures/Gradient", assets);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 8);
    EXPECT_EQ(texture->name(), "Gradient");
    EXPECT_EQ(ImageAssets::LoadTexture("Textures/Gradient", assets), texture);  // one object per path
    // Texture2D rows run from the top: the decoded first row is row 0.
    EXPECT_NEAR(texture->GetPixel(15, 0).r, 1.f, 0.01f);
    EXPECT_NEAR(texture->GetPixel(0, 7).g, 1.f, 0.01f);

    std::shared_ptr<Sprite> sprite =
        ImageAssets::LoadSprite("Textures/Gradient", SpriteBorder{2, 2, 2, 2}, assets);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->size(), Vec2(16, 8));
    EXPECT_EQ(sprite->border(), (SpriteBorder{2, 2, 2, 2}));

    EXPECT_EQ(ImageAssets::LoadTexture("Textures/Broken", assets), nullptr);
    EXPECT_FALSE(h.log.Texts(LogType::Error).empty());
    EXPECT_EQ(ImageAssets::LoadSprite("Textures/Missing", {}, assets), nullptr);
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Checks the decoder and the header reader against pictures encoded in memory, so no files on disk
 * are needed. Good pictures are compared at chosen pixels, while bad ones are made by cutting,
 * corrupting or overwriting encoded bytes. The exception type matters throughout: unreadable bytes
 * and oversized pictures must be told apart.
 */
#include "engine/render/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PictureFileTesting.h"

namespace Tovu::Engine {
namespace {

using Testing::EncodePictureFile;

// Gives the four RGBA bytes of a pixel, counting rows from the top with no padding between them.
// In a picture 16 wide, pixel (15, 7) starts at (7 * 16 + 15) * 4 = 508. The pointer lasts only as
// long as the image's pixel storage.
const std::uint8_t* Pixel(const DecodedImage& image, int x, int y) {
    return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) *
                         4];
}

TEST(SdlImageDecoderTest, DecodesAPngToRgbaRowsFromTheTop) {
    const std::string png = EncodePictureFile(16, 8, false, 200);
    DecodedImage image = SdlImageDecoder().Decode(png, ImageDecodeLimits{});
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    ASSERT_EQ(image.pixels.size(), image.ExpectedBytes());
    // The last pixel has red and green at 255 and the first has them at 0, so a result with both
    // axes reversed fails. The alpha of 200 shows that transparency survives the conversion.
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
    const std::string jpg = EncodePictureFile(32, 16, true);
    const auto header = ImageHeader::Read(jpg);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->format, ImageHeader::Format::Jpeg);
    EXPECT_EQ(header->width, 32);
    EXPECT_EQ(header->height, 16);
    DecodedImage image = SdlImageDecoder().Decode(jpg, ImageDecodeLimits{});
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    const std::uint8_t* p = Pixel(image, 31, 15);
    // JPEG is lossy, so colours may be off by up to 12. Alpha is exact because the format stores
    // none and the conversion fills in 255.
    EXPECT_NEAR(p[0], 255, 12);
    EXPECT_NEAR(p[1], 255, 12);
    EXPECT_NEAR(p[2], 128, 12);
    EXPECT_EQ(p[3], 255);
}

TEST(SdlImageDecoderTest, RefusesBytesThatAreNotAPicture) {
    const std::string png = EncodePictureFile(8, 8, false);
    // The entries stop at different depths: some fail in the header check, while the PNG cut at 40
    // bytes keeps its 33 bytes of signature and header chunk and has to fail later.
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
    // Flipping bits with a nonzero mask changes every byte from offset 40 on, while the header
    // before it stays readable.
    for (std::size_t i = 40; i < corrupt.size(); ++i) {
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    }
    EXPECT_THROW(SdlImageDecoder().Decode(corrupt, ImageDecodeLimits{}), FormatException);
}

TEST(SdlImageDecoderTest, RefusesPicturesOverTheLimits) {
    const std::string png = EncodePictureFile(100, 50, false);
    ImageDecodeLimits limits;
    limits.maxWidth = 64;
    limits.maxHeight = 64;
    EXPECT_THROW(SdlImageDecoder().Decode(png, limits), ArgumentOutOfRangeException);
    // Now only the height is over, by one row; raising it to 50 below shows that a size equal to
    // the limits is accepted.
    limits.maxWidth = 100;
    limits.maxHeight = 49;
    EXPECT_THROW(SdlImageDecoder().Decode(png, limits), ArgumentOutOfRangeException);
    limits.maxHeight = 50;
    EXPECT_EQ(SdlImageDecoder().Decode(png, limits).width, 100);

    const std::string jpg = EncodePictureFile(100, 50, true);
    // The height limit is still 50 here, so the width alone causes the refusal.
    limits.maxWidth = 99;
    EXPECT_THROW(SdlImageDecoder().Decode(jpg, limits), ArgumentOutOfRangeException);
}

TEST(SdlImageDecoderTest, AHugeSizeInTheHeaderIsRefusedBeforeDecoding) {
    // A PNG header claiming 100000 x 100000 pixels, followed by nothing worth decoding: refused by its
    // header, without an attempt to allocate 40 GB.
    std::string png = EncodePictureFile(4, 4, false);
    // The width of a PNG sits at byte 16, after 8 bytes of signature and 8 of chunk length and
    // type; the height follows at byte 20.
    Testing::PutBigEndian32(png, 16, 100000);
    Testing::PutBigEndian32(png, 20, 100000);
    const auto header = ImageHeader::Read(png);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->width, 100000);
    try {
        SdlImageDecoder().Decode(png, ImageDecodeLimits{});
        FAIL() << "decoded";
    } catch (const ArgumentOutOfRangeException& e) {
        // The message has to carry the size from the header, which shows that the refusal came
        // from the limit check.
        EXPECT_NE(std::string(e.what()).find("100000x100000"), std::string::npos) << e.what();
    }
}

TEST(ImageHeaderTest, ReadsPngSizesAndRejectsZero) {
    std::string png = EncodePictureFile(7, 3, false);
    auto header = ImageHeader::Read(png);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->format, ImageHeader::Format::Png);
    EXPECT_EQ(header->width, 7);
    EXPECT_EQ(header->height, 3);
    // Clearing all four width bytes gives a width of zero while the signature stays intact, so the
    // refusal is due to the size alone.
    png[16] = png[17] = png[18] = png[19] = 0;
    EXPECT_FALSE(ImageHeader::Read(png).has_value());
}

}  // namespace
}  // namespace Tovu::Engine

#include "engine/data/Texture2D.h"

#include <gtest/gtest.h>

#include "engine/base/Exception.h"

namespace Tovu::Engine {
namespace {

TEST(Texture2DTest, PixelsAreRgbaRowsFromTheTop) {
    Texture2D texture(3, 2);
    EXPECT_EQ(texture.pixels().size(), 24u);
    texture.SetPixel(2, 1, Color(1, 0, 0.5f, 1));
    const std::size_t at = (1 * 3 + 2) * 4;
    EXPECT_EQ(texture.pixels()[at], 255);
    EXPECT_EQ(texture.pixels()[at + 1], 0);
    EXPECT_EQ(texture.pixels()[at + 2], 128);
    EXPECT_EQ(texture.GetPixel(2, 1).r, 1.f);
    EXPECT_THROW(texture.GetPixel(3, 0), IndexOutOfRangeException);
    EXPECT_THROW(texture.SetPixel(0, -1, Color()), IndexOutOfRangeException);
}

TEST(Texture2DTest, SizeMustMatchThePixels) {
    EXPECT_THROW(Texture2D(2, 2, std::vector<std::uint8_t>(15)), ArgumentException);
    EXPECT_THROW(Texture2D(-1, 2), ArgumentException);
    EXPECT_NO_THROW(Texture2D(2, 2, std::vector<std::uint8_t>(16)));
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Covers the byte layout, the size checks and pixels that come from a source. The source tests
 * count calls through a captured reference, to show that nothing runs at construction and that
 * later reads reuse the first result, even after a failure. A recording sink catches the error
 * lines.
 */
#include "engine/data/Texture2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {
namespace {

TEST(Texture2DTest, PixelsAreRgbaRowsFromTheTop) {
    Texture2D texture(3, 2);
    EXPECT_EQ(texture.pixels().size(), 24u);
    texture.SetPixel(2, 1, Color(1, 0, 0.5f, 1));
    // Gives 20, so this pixel fills the last four of the 24 bytes.
    const std::size_t at = (1 * 3 + 2) * 4;
    EXPECT_EQ(texture.pixels()[at], 255);
    EXPECT_EQ(texture.pixels()[at + 1], 0);
    // 0.5 * 255 is 127.5 and rounds up; cutting off the fraction would give 127.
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

// A source of a 2 x 2 picture whose pixel bytes count up from 1, counting its calls.
Texture2D::PixelSource CountingSource(int& calls) {
    // The counter is held by reference, so it must outlive the texture that owns the source.
    return [&calls] {
        ++calls;
        std::vector<std::uint8_t> rgba(16);
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // Values 1 to 16 tell each byte's position and leave none at zero: pixel (1, 0) starts
            // at index 4 with the value 5.
            rgba[i] = static_cast<std::uint8_t>(i + 1);
        }
        return rgba;
    };
}

TEST(Texture2DTest, ATextureFromASourceKnowsItsSizeAndMakesItsPixelsOnTheFirstReadOnly) {
    struct Read {
        const char* what;
        std::function<void(Texture2D&)> read;
    };
    const std::vector<Read> reads{
        {"pixels()", [](Texture2D& t) { EXPECT_EQ(t.pixels()[4], 5); }},
        {"const pixels()", [](Texture2D& t) { EXPECT_EQ(std::as_const(t).pixels()[15], 16); }},
        {"GetPixel",
         [](Texture2D& t) {
             EXPECT_EQ(t.GetPixel(1, 0), Color(5 / 255.f, 6 / 255.f, 7 / 255.f, 8 / 255.f));
         }},
        {"SetPixel", [](Texture2D& t) { t.SetPixel(0, 1, Color(1, 1, 1, 1)); }},
    };
    // Each way of reading gets a fresh texture, so each is tested as the first read.
    for (const Read& read : reads) {
        SCOPED_TRACE(read.what);
        int calls = 0;
        Texture2D texture(2, 2, CountingSource(calls));
        EXPECT_EQ(texture.width(), 2);
        EXPECT_EQ(texture.height(), 2);
        EXPECT_FALSE(texture.pixelsReady());
        EXPECT_EQ(calls, 0);
        EXPECT_THROW(texture.GetPixel(2, 0), IndexOutOfRangeException);  // a bad index reads nothing
        EXPECT_EQ(calls, 0);

        read.read(texture);
        EXPECT_TRUE(texture.pixelsReady());
        EXPECT_EQ(calls, 1);
        // Pixel (1, 1) covers bytes 12 to 15, so byte 0 must still hold the source's 1.
        texture.SetPixel(1, 1, Color(0, 0, 0, 0));
        EXPECT_EQ(texture.pixels().size(), 16u);
        EXPECT_EQ(texture.pixels()[0], 1);
        EXPECT_EQ(calls, 1);
    }
}

TEST(Texture2DTest, ASourceThatFailsLeavesATransparentPictureOfItsSizeAndOneError) {
    struct Case {
        const char* what;
        Texture2D::PixelSource source;
        const char* logged;
    };
    // The wrong-sized results are filled with 7, so any byte kept from them would differ from the
    // expected zeros.
    const std::vector<Case> cases{
        {"throws", []() -> std::vector<std::uint8_t> { throw std::runtime_error("the bytes are bad"); },
         "the bytes are bad"},
        {"too few bytes", [] { return std::vector<std::uint8_t>(15, 7); }, "15 bytes"},
        {"too many bytes", [] { return std::vector<std::uint8_t>(100, 7); }, "100 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingConsoleSink log;
        int calls = 0;
        // Counts before calling the case's source, so a call that throws is counted too.
        Texture2D texture(2, 2, [&] {
            ++calls;
            return c.source();
        });
        // The error line takes the name at the time of the read, so setting it after construction
        // is early enough.
        texture.set_name("Broken");
        EXPECT_TRUE(log.entries().empty());
        EXPECT_EQ(texture.pixels(), std::vector<std::uint8_t>(16, 0));
        // A second read after the failure must neither run the source nor log again.
        EXPECT_EQ(texture.GetPixel(1, 1), Color(0, 0, 0, 0));
        EXPECT_EQ(calls, 1);
        const std::vector<std::string> errors = log.Texts(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"Broken\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        // Counts entries of all types, so an extra warning or info line would fail as well.
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

TEST(Texture2DTest, ATextureFromASourceChecksItsSizeWhenMade) {
    const Texture2D::PixelSource source = [] { return std::vector<std::uint8_t>(); };
    EXPECT_THROW(Texture2D(-1, 2, source), ArgumentException);
    // 16385 is one past the longest side allowed.
    EXPECT_THROW(Texture2D(2, 16385, source), ArgumentException);
    // The size is valid here, so the exception comes from the empty source.
    EXPECT_THROW(Texture2D(2, 2, Texture2D::PixelSource()), ArgumentNullException);
    // The source returns no bytes, which does not match the size, yet nothing throws because
    // construction does not run it.
    EXPECT_NO_THROW(Texture2D(16384, 1, source));
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Checks the strip by giving each source pixel a value that names where it came from. Tagged
 * writes texture, row and column into the colour bytes, and At reads them back from the strip, so
 * a swapped, flipped or shifted row shows up as a wrong number. Reading through At is also what
 * makes the strip copy its pixels. Refused lists go through ExpectRejected, which looks for a null
 * result and one logged exception of the right type.
 */
#include "core/images/TextureUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "engine/base/Exception.h"
#include "engine/testing/EngineHarness.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Core::Utils {
namespace {

using Engine::Texture2D;
using Textures = std::vector<std::shared_ptr<Texture2D>>;

// Every pixel names its texture, its row (stored from the top) and its column.
std::shared_ptr<Texture2D> Tagged(int tag, int width, int height) {
    // The tag, row and column are cut to a byte, so they name a pixel uniquely only below 256; the
    // textures whose pixels are compared stay under that.
    auto t = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow one another without gaps: in a texture 4 wide, column 1 of row 2 starts
            // at byte (2 * 4 + 1) * 4 = 36.
            auto* p = t->pixels().data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(x)) *
                                               4;
            p[0] = static_cast<std::uint8_t>(tag);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x);
            p[3] = 255;
        }
    }
    return t;
}

// The defaulted comparison lets one EXPECT_EQ check origin, position and alpha together.
struct Pixel {
    int tag, row, column, alpha;
    bool operator==(const Pixel&) const = default;
};
// The pixel at column x and row y counted from the bottom, as texture coordinates count them.
Pixel At(const Texture2D& t, int x, int yFromBottom) {
    // Turns the row round: in a strip 112 high, row 111 from the bottom is stored row 0 and row 0
    // is stored row 111.
    const int stored = t.height() - 1 - yFromBottom;
    const auto* p =
        t.pixels().data() + (static_cast<std::size_t>(stored) * static_cast<std::size_t>(t.width()) +
                             static_cast<std::size_t>(x)) *
                                4;
    return {p[0], p[1], p[2], p[3]};
}

class TextureUtilsTest : public testing::Test {
protected:
    // The recorder is already made by its member initialiser when this body installs it.
    TextureUtilsTest() {
        Logger::TovuLogger::ResetStaticSetUpForTests();
        Platform::CrashReporter::SetCurrent(crash);
    }
    ~TextureUtilsTest() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Logger::TovuLogger::ResetStaticSetUpForTests();
    }
    // Null, with exactly one error of type E logged.
    template <class E>
    void ExpectRejected(const Textures& textures) {
        EXPECT_EQ(TextureUtils::CombineToVerticalStrip(textures), nullptr);
        // An ASSERT, because the next line reads element 0. The count covers the whole test so
        // far, so a test that calls this twice must clear the recorder in between.
        ASSERT_EQ(crash->exceptions().size(), 1u);
        EXPECT_TRUE(Engine::IsException<E>(crash->exceptions()[0]))
            << Engine::DescribeException(crash->exceptions()[0]);
    }

    Engine::EngineHarness h;
    std::shared_ptr<Platform::RecordingCrashReporter> crash =
        std::make_shared<Platform::RecordingCrashReporter>();
};

TEST_F(TextureUtilsTest, StacksTexturesTopDownInListOrder) {
    // The heights differ, 64 + 32 + 16 = 112, so textures in the wrong order would move the band
    // borders.
    auto strip = TextureUtils::CombineToVerticalStrip({Tagged(1, 4, 64), Tagged(2, 4, 32), Tagged(3, 4, 16)});
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 4);
    EXPECT_EQ(strip->height(), 112);
    // First at rows 48-111, second at 16-47, third at 0-15 (from the bottom), each the right way up.
    struct Band {
        int tag, firstRow, lastRow;
    };
    for (const Band& b : {Band{1, 48, 111}, Band{2, 16, 47}, Band{3, 0, 15}}) {
        for (int y = b.firstRow; y <= b.lastRow; ++y) {
            for (int x = 0; x < 4; ++x) {
                // lastRow - y is the row inside the source texture: for the first band, y = 111
                // gives its row 0 and y = 48 its row 63.
                EXPECT_EQ(At(*strip, x, y), (Pixel{b.tag, b.lastRow - y, x, 255}))
                    << "row " << y << " x " << x;
            }
        }
    }
    EXPECT_TRUE(crash->entries().empty());
}

TEST_F(TextureUtilsTest, ANarrowerTextureFillsItsOwnWidthAndLeavesTheRestClear) {
    // Counted from the bottom, the zero-width texture has row 0, the narrow one rows 1 to 3 and
    // the first one rows 4 and 5.
    auto strip = TextureUtils::CombineToVerticalStrip({Tagged(1, 4, 2), Tagged(2, 2, 3), Tagged(3, 0, 1)});
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->height(), 6);
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(At(*strip, 0, y).tag, 2);
        EXPECT_EQ(At(*strip, 1, y).tag, 2);
        // Columns 2 and 3 lie beyond the narrow texture's width and keep the strip's zero fill,
        // alpha included.
        EXPECT_EQ(At(*strip, 2, y), (Pixel{0, 0, 0, 0}));
        EXPECT_EQ(At(*strip, 3, y), (Pixel{0, 0, 0, 0}));
    }
    EXPECT_EQ(At(*strip, 3, 0), (Pixel{0, 0, 0, 0}));  // the zero-width texture's row
    EXPECT_EQ(At(*strip, 3, 5).tag, 1);
}

TEST_F(TextureUtilsTest, TexturesNotYetDecodedAreReadOnlyWhenTheStripIsRead) {
    // Makes a texture that gets its pixels from a function at first read. The lambda holds the
    // source, so it outlives this call, and returns a copy of its pixels.
    auto lazy = [](int tag, int width, int height) {
        const std::shared_ptr<Texture2D> source = Tagged(tag, width, height);
        return std::make_shared<Texture2D>(width, height, [source] { return source->pixels(); });
    };
    // An already decoded texture sits between two undecoded ones, so one strip covers both kinds.
    const Textures textures{lazy(1, 4, 3), Tagged(2, 4, 2), lazy(3, 2, 1)};
    auto strip = TextureUtils::CombineToVerticalStrip(textures);
    ASSERT_NE(strip, nullptr);
    // The height comes from the declared sizes, 3 + 2 + 1, and must not cause any decoding.
    EXPECT_EQ(strip->height(), 6);
    EXPECT_FALSE(strip->pixelsReady());
    EXPECT_FALSE(textures[0]->pixelsReady());
    EXPECT_FALSE(textures[2]->pixelsReady());

    // This first read builds the strip. Row 5 from the bottom is stored row 0, the top row of the
    // first texture.
    EXPECT_EQ(At(*strip, 3, 5), (Pixel{1, 0, 3, 255}));
    // Stored row 4; the second texture starts at stored row 3, so this is its row 1.
    EXPECT_EQ(At(*strip, 0, 1), (Pixel{2, 1, 0, 255}));
    EXPECT_EQ(At(*strip, 1, 0), (Pixel{3, 0, 1, 255}));
    EXPECT_EQ(At(*strip, 2, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(textures[0]->pixelsReady());
    EXPECT_TRUE(crash->entries().empty());
}

TEST_F(TextureUtilsTest, ATextureWiderThanTheFirstIsRefused) {
    ExpectRejected<Engine::ArgumentException>({Tagged(1, 2, 4), Tagged(2, 4, 4)});
    // The index in the message counts from zero, so the second texture is number 1.
    EXPECT_NE(crash->AllText().find("texture 1 is 4 pixels wide"), std::string::npos) << crash->AllText();
}

TEST_F(TextureUtilsTest, AnEmptyListGivesNullAndOneError) {
    ExpectRejected<Engine::ArgumentException>({});
}

TEST_F(TextureUtilsTest, ANullTextureIsRefused) {
    ExpectRejected<Engine::ArgumentNullException>({Tagged(1, 2, 2), nullptr});
}

TEST_F(TextureUtilsTest, ATextureWhosePixelsDoNotMatchItsSizeIsRefused) {
    auto broken = Tagged(2, 2, 2);
    // A 2 by 2 texture needs 16 bytes. Its pixels are ready, so the mismatch is found during the
    // call and not at the first read.
    broken->pixels().resize(3);
    ExpectRejected<Engine::ArgumentException>({Tagged(1, 2, 2), broken});
}

TEST_F(TextureUtilsTest, NothingToDrawOrTooTallIsRefused) {
    ExpectRejected<Engine::ArgumentException>({Tagged(1, 0, 4)});
    // ExpectRejected wants exactly one exception, so the first one has to go before the second
    // check.
    crash->Clear();
    // 20000 rows pass the INT32_MAX check, so this refusal comes from constructing the strip's
    // texture, whose exception the catch also turns into null.
    ExpectRejected<Engine::ArgumentException>({Tagged(1, 1, 10000), Tagged(2, 1, 10000)});
}

}  // namespace
}  // namespace Tovu::Core::Utils

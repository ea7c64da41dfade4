/*
 * Checks the text form of random ids, the two ways of supplying a random source, and parsing.
 * Injected sources make the bytes predictable, so the bits forced by NewGuid show up in the
 * expected texts.
 */
#include "engine/device/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace Tovu::Engine {
namespace {

TEST(GuidTest, TextFormIsLowerCaseHexGroupsWithVersion4) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = Guid::NewGuid().ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, InjectedSourceGivesAFixedId) {
    const Guid::RandomSource allOnes = [](std::uint8_t* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = 0xff;
        }
    };
    EXPECT_EQ(Guid::NewGuid(allOnes).ToString(), "ffffffff-ffff-4fff-bfff-ffffffffffff");

    // The installed lambda holds a reference to this local, so it has to be uninstalled before the
    // test returns.
    std::uint8_t next = 0;
    Guid::UseRandomSource([&next](std::uint8_t* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = next++;
        }
    });
    // Bytes 0 to 15 in order, except that 0x06 becomes 0x46 and 0x08 becomes 0x88.
    EXPECT_EQ(Guid::NewGuid().ToString(), "00010203-0405-4607-8809-0a0b0c0d0e0f");
    Guid::UseRandomSource(nullptr);
    // This is the text the counting source would give next, starting from 0x10, so a different one
    // shows that it is no longer in use.
    EXPECT_NE(Guid::NewGuid().ToString(), "10111213-1415-4617-9819-1a1b1c1d1e1f");
}

TEST(GuidTest, ParseRoundTripsAndRejectsOtherTexts) {
    const Guid id = Guid::NewGuid();
    EXPECT_EQ(Guid::TryParse(id.ToString()), id);
    EXPECT_EQ(Guid::TryParse("00010203-0405-4607-8809-0A0B0C0D0E0F")->ToString(),
              "00010203-0405-4607-8809-0a0b0c0d0e0f");
    // In order: empty, one digit short, a wrong character at a dash position, a non-hex letter,
    // and surrounding braces.
    for (const char* bad :
         {"", "00010203-0405-4607-8809-0a0b0c0d0e0", "00010203x0405-4607-8809-0a0b0c0d0e0f",
          "0001020g-0405-4607-8809-0a0b0c0d0e0f", "{00010203-0405-4607-8809-0a0b0c0d0e0f}"}) {
        EXPECT_FALSE(Guid::TryParse(bad).has_value()) << bad;
    }
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
}  // namespace Tovu::Engine

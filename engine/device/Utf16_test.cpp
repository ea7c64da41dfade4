/*
 * Checks the conversions and Length against written-out unit counts and strings, and that Length
 * agrees with the size of the converted text for well-formed and malformed input alike.
 */
#include "engine/device/Utf16.h"

#include <gtest/gtest.h>

namespace Tovu::Engine {
namespace {

TEST(Utf16Test, LengthCountsCodeUnits) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0}, {"abc", 3}, {"é", 1}, {"€", 1}, {"日本", 2}, {"😀", 2}, {"a😀b", 4}, {"שלום", 4},
    };
    for (const auto& [text, units] : cases) {
        EXPECT_EQ(Utf16::Length(text), units) << text;
        EXPECT_EQ(Utf16::FromUtf8(text).size(), units) << text;
    }
}

TEST(Utf16Test, ConversionRoundTrips) {
    // The flag at the end is two characters outside the Basic Multilingual Plane, so it takes two
    // surrogate pairs.
    const std::string text = "Hi é € 日本 😀 🇮🇱";
    const std::u16string units = Utf16::FromUtf8(text);
    EXPECT_EQ(Utf16::ToUtf8(units), text);
    EXPECT_EQ(Utf16::FromUtf8("😀"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf16Test, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: "\xffb"
    // would be read as one escape. The replacement counts show where decoding resumes, for example
    // three for an encoded surrogate, whose second byte is already refused.
    const Case cases[] = {
        {"a\xff"
         "b",
         u"a\xFFFD"
         "b"},
        {"\xc3", u"\xFFFD"},  // cut short at the end
        {"\xe2\x82"
         "x",
         u"\xFFFD"
         "x"},                                              // cut short before another character
        {"\xc0\xaf", u"\xFFFD\xFFFD"},                      // overlong form
        {"\xed\xa0\x80", u"\xFFFD\xFFFD\xFFFD"},            // encoded surrogate
        {"\xf4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Utf16::FromUtf8(k.utf8), k.utf16);
        EXPECT_EQ(Utf16::Length(k.utf8), k.utf16.size());
    }
    // A lone surrogate in UTF-16 text.
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Checks the parser mainly through a table: each input is parsed, its runs are rendered by
 * Describe as one short string, and this is compared with the expected string. Separate tests
 * cover what the table does not show: stripping, the round trip through Escape, the tag length
 * limit, arbitrary bytes and colour values.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace Tovu::Engine {
namespace {

// A compact picture of the runs: T(text|b i #rrggbbaa size) S(sheet:name:index) _(space) /(line break).
std::string Describe(const std::vector<RichTextRun>& runs) {
    // Sprites, spaces and breaks are written without their style, so the table checks style on
    // text runs only.
    std::string out;
    char buf[64];
    for (const auto& r : runs) {
        std::string style;
        if (r.style.bold) {
            style += " b";
        }
        if (r.style.italic) {
            style += " i";
        }
        if (r.style.color) {
            const Color& c = *r.style.color;
            // Adding 0.5 rounds to the nearest step; a plain cast cuts off, so a channel of 128 /
            // 255 that comes back slightly below 128 would print as 7f.
            std::snprintf(buf, sizeof buf, " #%02x%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f),
                          static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f),
                          static_cast<int>(c.a * 255 + 0.5f));
            style += buf;
        }
        std::snprintf(buf, sizeof buf, " %g", r.style.size);
        style += buf;
        switch (r.kind) {
            case RichTextRun::Kind::Text:
                // Each part of the style starts with a space, and substr(1) drops the first one.
                // The size is always there, so the string is never empty.
                out += "T(" + r.text + "|" + style.substr(1) + ")";
                break;
            case RichTextRun::Kind::Sprite:
                out += "S(" + r.sheet + ":" + r.spriteName + ":" + std::to_string(r.spriteIndex) + ")";
                break;
            case RichTextRun::Kind::Space:
                std::snprintf(buf, sizeof buf, "_(%g)", r.space);
                out += buf;
                break;
            case RichTextRun::Kind::LineBreak:
                out += "/";
                break;
        }
    }
    return out;
}

struct ParseCase {
    const char* input;
    const char* expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, Runs) {
    // The base size of 20 explains the numbers in the table: 150% gives 30, +5 gives 25 and 0.5em
    // gives 10. The input is printed on failure because the test's name does not show it.
    EXPECT_EQ(Describe(RichText::Parse(GetParam().input, 20)), GetParam().expected) << GetParam().input;
}

// Cases without a closing tag are deliberate: a style may stay open to the end of the text. For
// malformed tags the expected string holds the tag itself, joined into one run with the text
// around it, as the style did not change.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "T(plain|20)"}, ParseCase{"", ""},
        ParseCase{"a<b>b</b>c", "T(a|20)T(b|b 20)T(c|20)"}, ParseCase{"<B>Up</B>", "T(Up|b 20)"},
        ParseCase{"<i>x</i>", "T(x|i 20)"}, ParseCase{"<color=#FF0000>red</color>", "T(red|#ff0000ff 20)"},
        ParseCase{"<color=#00ff0080>half</color>", "T(half|#00ff0080 20)"},
        ParseCase{"<Color='#fff040'>Init</color>", "T(Init|#fff040ff 20)"},
        ParseCase{"<color=\"#0000FF\">q</color>", "T(q|#0000ffff 20)"},
        ParseCase{"<color=#f00>s</color>", "T(s|#ff0000ff 20)"},
        ParseCase{"<color=red>n</color>", "T(n|#ff0000ff 20)"},
        ParseCase{"<b><color=#FF0000>x</color></b>", "T(x|b #ff0000ff 20)"},
        // Each style is its own stack: closings need not nest.
        ParseCase{"<b><i>x</b>y</i>z", "T(x|b i 20)T(y|i 20)T(z|20)"},
        ParseCase{"<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
                  "T(a|#ff0000ff 20)T(b|#00ff00ff 20)T(c|#ff0000ff 20)T(d|20)"},
        ParseCase{"<size=40>big</size>", "T(big|40)"}, ParseCase{"<size=150%>x</size>", "T(x|30)"},
        ParseCase{"<size=+5>x</size><size=-5>y</size>", "T(x|25)T(y|15)"},
        ParseCase{"<size=62.5>x", "T(x|62.5)"}, ParseCase{"a<space=12>b", "T(a|20)_(12)T(b|20)"},
        ParseCase{"a<space=0.5em>b", "T(a|20)_(10)T(b|20)"},
        ParseCase{"line<br>next", "T(line|20)/T(next|20)"}, ParseCase{"<sprite=7>", "S(::7)"},
        ParseCase{"<sprite index=3>", "S(::3)"}, ParseCase{"<sprite name=\"coin\">", "S(:coin:-1)"},
        ParseCase{"<sprite=\"textIcons\" index=7>", "S(textIcons::7)"},
        ParseCase{"<sprite=\"icons\" name=\"gem\">", "S(icons:gem:-1)"},
        ParseCase{"<sprite=0><sprite=25>", "S(::0)S(::25)"},
        ParseCase{"<size=63><sprite=\"textIcons\" index=7></size><space=5>", "S(textIcons::7)_(5)"},
        ParseCase{"<sprite index=2 tint=1>", "S(::2)"},
        // Malformed or unknown tags stay as written.
        ParseCase{"a < b", "T(a < b|20)"}, ParseCase{"<>", "T(<>|20)"}, ParseCase{"<b", "T(<b|20)"},
        ParseCase{"x<unknown>y", "T(x<unknown>y|20)"},
        ParseCase{"<color=#GG0000>x</color>", "T(<color=#GG0000>x|20)"},
        ParseCase{"<color=#12345>x", "T(<color=#12345>x|20)"}, ParseCase{"<color=>x", "T(<color=>x|20)"},
        ParseCase{"<color='#fff>x", "T(<color='#fff>x|20)"}, ParseCase{"<size=abc>x", "T(<size=abc>x|20)"},
        ParseCase{"<size=10q>x", "T(<size=10q>x|20)"}, ParseCase{"<sprite>", "T(<sprite>|20)"},
        ParseCase{"<sprite=-1>", "T(<sprite=-1>|20)"},
        ParseCase{"<sprite index=x>", "T(<sprite index=x>|20)"},
        ParseCase{"<sprite=\"sheet\">", "T(<sprite=\"sheet\">|20)"}, ParseCase{"<b=1>x", "T(<b=1>x|20)"},
        ParseCase{"</unknown>", "T(</unknown>|20)"}, ParseCase{"<<b>x", "T(<|20)T(x|b 20)"},
        ParseCase{"<b>\n</b>", "T(\n|b 20)"}, ParseCase{"<noparse><b>x</b></noparse>y", "T(<b>x</b>y|20)"},
        ParseCase{"<b><NOPARSE><i></noparse></b>", "T(<i>|b 20)"}, ParseCase{"<noparse><b>", "T(<b>|20)"},
        // A closing tag with nothing open is dropped.
        ParseCase{"x</b>y", "T(xy|20)"}, ParseCase{"</color>z</size>", "T(z|20)"},
        // Multi-byte text passes through.
        ParseCase{"<b>caf\xC3\xA9</b>", "T(caf\xC3\xA9|b 20)"}));

TEST(RichText, StripTagsKeepsWhatAReaderSees) {
    // "x<y" has no '>' and so stays whole, while the sprite leaves nothing behind, not even a
    // space.
    EXPECT_EQ(RichText::StripTags("<b>Hi</b> <color=#FF0000>you</color><sprite=1><br>x<y"), "Hi you\nx<y");
}

TEST(RichText, EscapedTextShowsAsGiven) {
    // The third string is the hardest case: it tries to end the protected block itself and then to
    // change the size.
    for (std::string raw : {"<b>name</b>", "a<color=#FF0000>b", "</noparse><size=900>", "<<>>", "plain"}) {
        std::string escaped = RichText::Escape(raw);
        EXPECT_EQ(RichText::StripTags("<b>" + escaped + "</b>"), raw);
        // The outer <b> shows that escaped text keeps the style around it. If any raw tag took
        // effect, a run would differ in kind, boldness or size.
        auto runs = RichText::Parse("<b>" + escaped + "</b>", 10);
        for (const auto& run : runs) {
            EXPECT_EQ(run.kind, RichTextRun::Kind::Text);
            EXPECT_TRUE(run.style.bold);
            EXPECT_FLOAT_EQ(run.style.size, 10);
        }
    }
}

TEST(RichText, VeryLongTagIsLiteral) {
    // The '>' comes 308 characters after the '<', beyond the limit of 256, so the search for the
    // tag's end gives up.
    std::string tag = "<color=#" + std::string(300, 'a') + ">";
    auto runs = RichText::Parse(tag + "x", 10);
    // The refused '<' and the rest of the text are appended separately but share a style, so they
    // must come out as one run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, tag + "x");
}

TEST(RichText, NeverThrowsOnArbitraryBytes) {
    std::string junk;
    for (int i = 0; i < 2000; ++i) {
        // 131 is odd, so the bytes run through all 256 values before repeating, zero and invalid
        // UTF-8 included. The sequence is fixed, which makes a failure repeatable.
        junk += static_cast<char>((i * 131 + 7) % 256);
        // Tag openings and '>' are strewn in at unrelated intervals so that the tag code, too,
        // meets broken names and values.
        if (i % 17 == 0) {
            junk += "<color=";
        }
        if (i % 23 == 0) {
            junk += "<sprite ";
        }
        if (i % 29 == 0) {
            junk += ">";
        }
    }
    EXPECT_NO_THROW(RichText::Parse(junk, 12));
    EXPECT_NO_THROW(RichText::StripTags(junk));
}

TEST(RichText, ColorParsing) {
    Color c;
    EXPECT_TRUE(RichText::TryParseColor("#80808040", c));
    // The hex pairs 80 and 40 are 128 and 64 of 255.
    EXPECT_NEAR(c.r, 128.f / 255, 1e-6);
    EXPECT_NEAR(c.a, 64.f / 255, 1e-6);
    // Without '#' the value is looked up as a colour name, and none matches; a lone '#' has no
    // digits, which is not one of the accepted lengths.
    EXPECT_FALSE(RichText::TryParseColor("808080", c));
    EXPECT_FALSE(RichText::TryParseColor("#", c));
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Runs composite formatting over tables of formats and expected texts, first well-formed and then
 * malformed, and finally under a German culture. The expected texts in the first table use commas
 * between groups and a point for decimals, so they hold only while the default culture is in
 * force; the culture test therefore puts it back when it finishes.
 */
#include "core/views/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/device/Culture.h"

namespace Tovu::Core {
namespace {

struct Case {
    const char* format;
    FormatArgument arg;
    const char* expected;
};

TEST(CompositeFormatTest, FormatsItemsAlignmentsAndNumberFormats) {
    // Some rows pin easily missed rules: "{{{0}}}" reads as an escaped brace, the item and another
    // escaped brace; -0.04 to one decimal loses its minus sign once it rounds to zero; the 3 in D3
    // counts digits without the sign, giving "-007"; the case of x sets the case of the hex
    // digits.
    const std::vector<Case> cases = {
        {"{0}", FormatArgument::Of(42), "42"},
        {"x{0}", FormatArgument::Of(-3), "x-3"},
        {"{{{0}}}", FormatArgument::Of(7), "{7}"},
        {"Level {0} of {0}", FormatArgument::Of(2), "Level 2 of 2"},
        {"no items", FormatArgument::Of(5), "no items"},
        {"{0:N0}", FormatArgument::Of(std::int64_t{1234567}), "1,234,567"},
        {"{0:N}", FormatArgument::Of(1234.5), "1,234.50"},
        {"{0:n1}", FormatArgument::Of(-0.04f), "0.0"},
        {"{0:F1}", FormatArgument::Of(2.26), "2.3"},
        {"{0:F0}", FormatArgument::Of(-12.7), "-13"},
        {"{0:D5}", FormatArgument::Of(42), "00042"},
        {"{0:D}", FormatArgument::Of(-7), "-7"},
        {"{0:D3}", FormatArgument::Of(-7), "-007"},
        {"{0:X}", FormatArgument::Of(255), "FF"},
        {"{0:x4}", FormatArgument::Of(255), "00ff"},
        {"{0:G}", FormatArgument::Of(1.5f), "1.5"},
        {"{0,5}", FormatArgument::Of(std::string("ab")), "   ab"},
        {"{0,-4}|", FormatArgument::Of(std::string("ab")), "ab  |"},
        {"{0,3:N0}", FormatArgument::Of(5), "  5"},
        {"{0:N0}", FormatArgument::Of(std::string("text")), "text"},
        {"{0}", FormatArgument::Of(true), "True"},
        {"{ 0 }", FormatArgument::Of(1), "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatComposite(c.format, {c.arg}), c.expected) << c.format;
    }
}

TEST(CompositeFormatTest, MalformedFormatsThrowAndTheTryFormGivesTheFormatItself) {
    const std::vector<const char*> bad = {"{",  "}",    "a { b",    "{1}",   "{0:Q}", "{a}",
                                          "{}", "{0,}", "{0:N100}", "{0 x}", "{0{1}}"};
    for (const char* format : bad) {
        EXPECT_THROW(FormatComposite(format, {FormatArgument::Of(1)}), Engine::FormatException) << format;
        EXPECT_EQ(TryFormatComposite(format, {FormatArgument::Of(1)}), format);
    }
    // Of(1.5) fills number but leaves integer empty, so a numeric argument alone is not enough for
    // D.
    EXPECT_THROW(FormatComposite("{0:D}", {FormatArgument::Of(1.5)}), Engine::FormatException)
        << "D takes whole numbers only";
}

TEST(CompositeFormatTest, NumbersFollowTheCurrentCulture) {
    Engine::Culture german;
    german.name = "de-DE";
    german.groupSeparator = ".";
    german.decimalSeparator = ",";
    Engine::Culture::Use(german);
    // 1234.25 lies exactly halfway between two one-decimal results, and the expected ",3" shows
    // the tie going away from zero.
    EXPECT_EQ(FormatComposite("{0:N1}", {FormatArgument::Of(1234.25)}), "1.234,3");
    EXPECT_EQ(FormatComposite("{0:F2}", {FormatArgument::Of(0.5)}), "0,50");
    // A failed EXPECT does not end the test, so a mismatch above still reaches this reset.
    Engine::Culture::Reset();
}

}  // namespace
}  // namespace Tovu::Core

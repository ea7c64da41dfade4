/*
 * Checks the number texts of the en-US culture and the swapping of the process-wide culture. The
 * first two tests run tables of values against EnUs directly, while the last one installs another
 * culture and reads it back through Current.
 */
#include "engine/device/Culture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tovu::Engine {
namespace {

TEST(CultureTest, N0GroupsDigitsInThrees) {
    const Culture& c = Culture::EnUs();
    // The two limits have 19 digits each; the minimum also checks that a value whose negation does
    // not fit the signed type is still printed.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-100, "-100"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(c.FormatN0(value), text) << value;
    }
}

TEST(CultureTest, DecimalsRoundHalfAwayFromZero) {
    const Culture& c = Culture::EnUs();
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 2.5 and 0.125 are exact in binary, so they are true midpoints; 999.995 and 999999.5 make the
    // carry add a digit, and -0.4 must lose its sign.
    const Case cases[] = {
        {2.5, 0, "3"},
        {3.5, 0, "4"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {1234.5678, 2, "1,234.57"},
        {999.995, 2, "1,000.00"},
        {999999.5, 0, "1,000,000"},
        {0.4, 0, "0"},
        {-0.4, 0, "0"},
        {12.0, 3, "12.000"},
        {1e15, 0, "1,000,000,000,000,000"},
        {2.675, 2, "2.67"},  // 2.675 is stored as 2.67499999...
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.FormatNumber(k.value, k.decimals), k.text) << k.value << " N" << k.decimals;
    }
    EXPECT_EQ(c.FormatNumber(std::int64_t{-1234}, 2), "-1,234.00");
    EXPECT_EQ(c.FormatNumber(std::numeric_limits<double>::quiet_NaN(), 0), "NaN");
    EXPECT_EQ(c.FormatNumber(-std::numeric_limits<double>::infinity(), 0), "-Infinity");
}

TEST(CultureTest, InstalledCultureIsUsedUntilReset) {
    Culture german;
    german.name = "de-DE";
    german.groupSeparator = ".";
    german.decimalSeparator = ",";
    Culture::Use(german);
    EXPECT_EQ(Culture::Current().FormatN0(1234567), "1.234.567");
    EXPECT_EQ(Culture::Current().FormatNumber(1234.5, 1), "1.234,5");
    // The culture is shared by the whole process, so leaving it installed would change the results
    // of later code that uses Current.
    Culture::Reset();
    EXPECT_EQ(Culture::Current().FormatN0(1234567), "1,234,567");
    EXPECT_EQ(Culture::Current().name, "en-US");
}

}  // namespace
}  // namespace Tovu::Engine

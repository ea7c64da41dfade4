/*
 * Runs one table of texts through all three conversions, so each row also shows where they
 * disagree about the same text.
 */
#include "platform/remoteconfig/ConfigValue.h"

#include <gtest/gtest.h>

namespace Tovu::Platform {
namespace {

TEST(ConfigValueTest, ConversionsGiveZeroForTextsThatDoNotFit) {
    struct Case {
        const char* text;
        bool asBool;
        long long asLong;
        double asDouble;
    };
    // "1" is true as well as 1, while "1200" is a number but not true. "12.5" fits only the
    // double, and the twenty nines exceed long long yet round to 1e20. " 3" gives zeros because
    // leading blanks are not skipped.
    const Case cases[] = {
        {"true", true, 0, 0},
        {"TRUE", true, 0, 0},
        {"Yes", true, 0, 0},
        {"on", true, 0, 0},
        {"1", true, 1, 1},
        {"0", false, 0, 0},
        {"false", false, 0, 0},
        {"", false, 0, 0},
        {"maybe", false, 0, 0},
        {"1200", false, 1200, 1200},
        {"-5", false, -5, -5},
        {"+7", false, 7, 7},
        {"12.5", false, 0, 12.5},
        {"12abc", false, 0, 0},
        {" 3", false, 0, 0},
        {"99999999999999999999", false, 0, 1e20},
        {"nan", false, 0, 0},
        {"inf", false, 0, 0},
        {"1e400", false, 0, 0},
        // One sign at most: a "+" before another sign is no number.
        {"+-7", false, 0, 0},
        {"+-7.5", false, 0, 0},
        {"++7", false, 0, 0},
        {"-+7", false, 0, 0},
        {"+", false, 0, 0},
        {"-", false, 0, 0},
    };
    for (const auto& c : cases) {
        ConfigValue v{c.text, ConfigValueSource::Remote};
        // The streamed text identifies the failing row, since every row shares these lines.
        EXPECT_EQ(v.asBool(), c.asBool) << c.text;
        EXPECT_EQ(v.asLong(), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble) << c.text;
    }
}

}  // namespace
}  // namespace Tovu::Platform

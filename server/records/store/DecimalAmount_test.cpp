/*
 * Checks the decimal text conversion in both directions with tables of cases. Text that parses
 * must also be written back unchanged, which ties the two methods together.
 */
#include "server/records/store/DecimalAmount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Tovu::Store {
namespace {

TEST(DecimalAmountTest, WritesInvariantTextWithTheGivenScale) {
    struct Case {
        DecimalAmount amount;
        const char* text;
    };
    // Covers padding after the point, kept trailing zeros, zero with and without a scale, and the
    // smallest int64, whose magnitude does not fit in a signed value. It is spelled as a
    // subtraction because the literal 9223372036854775808 is too large for int64.
    const Case cases[] = {
        {{499, 2}, "4.99"},
        {{490, 2}, "4.90"},
        {{10, 0}, "10"},
        {{-5, 1}, "-0.5"},
        {{5, 3}, "0.005"},
        {{0, 2}, "0.00"},
        {{0, 0}, "0"},
        {{123456789, 2}, "1234567.89"},
        {{-9223372036854775807 - 1, 0}, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.amount.ToString(), c.text);
    }
}

TEST(DecimalAmountTest, ReadsOnlyInvariantText) {
    struct Case {
        const char* text;
        std::optional<DecimalAmount> amount;
    };
    const Case cases[] = {
        {"4.99", DecimalAmount{499, 2}},
        {"-0.5", DecimalAmount{-5, 1}},
        {"10", DecimalAmount{10, 0}},
        {"4.90", DecimalAmount{490, 2}},
        {"", std::nullopt},
        {"4,99", std::nullopt},
        {"1,234.50", std::nullopt},
        {"4.", std::nullopt},
        {".5", std::nullopt},
        {"1e3", std::nullopt},
        {" 4.99", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalAmount::Parse(c.text), c.amount) << c.text;
        // Refused texts have no amount to write, so only accepted ones make the round trip.
        if (c.amount) {
            EXPECT_EQ(c.amount->ToString(), c.text) << "reads back as written";
        }
    }
}

}  // namespace
}  // namespace Tovu::Store

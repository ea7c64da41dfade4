#include "server/data/CovelData.h"

#include <gtest/gtest.h>

#include "server/data/DataTestSupport.h"

namespace Tovu {
namespace {

using Data::Testing::Building;

TEST(CovelDataTest, CompletionRatioAndValidity) {
    User::CovelData covel;
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 0.0f);  // no buildings: 0, not a division failure
    EXPECT_FALSE(covel.IsValid());
    covel.id = "1";
    EXPECT_FALSE(covel.IsValid());  // a covel without buildings is not usable
    covel.buildingsState = {Building(1, 4, false), Building(3, 4, true)};
    EXPECT_TRUE(covel.IsValid());
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 0.5f);
    EXPECT_DOUBLE_EQ(covel.CovelProgressPercentage(), 50.0);
    covel.buildingsState = {Building(0, 0, false)};
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 0.0f);
    // Huge numbers from the server do not overflow the sums.
    covel.buildingsState = {Building(2147483647, 2147483647, false), Building(2147483647, 2147483647, false)};
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 1.0f);
}

}  // namespace
}  // namespace Tovu

#include "server/records/social/ChallengeData.h"

#include <gtest/gtest.h>

namespace Tovu::Social {
namespace {

TEST(ChallengeDataTest, NormalizedProgressIsZeroWithoutATarget) {
    Challenges::ChallengeData goal;
    goal.currentProgress = 1;
    goal.targetProgress = 3;
    EXPECT_FLOAT_EQ(goal.NormalizedProgress(), 1.0f / 3.0f);
    goal.targetProgress = 0;
    EXPECT_FLOAT_EQ(goal.NormalizedProgress(), 0.0f);  // no target: no progress, not infinity
}

}  // namespace
}  // namespace Tovu::Social

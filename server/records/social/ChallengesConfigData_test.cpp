/*
 * Reads a partial challenge configuration and checks its time left and its points by mission key.
 */
#include "server/records/social/ChallengesConfigData.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/data/Iso8601.h"
#include "engine/data/Json.h"

namespace Tovu::Social {
namespace {

TEST(ChallengesConfigDataTest, TimeLeftAndProgressValues) {
    const auto config = Engine::FromJsonText<Challenges::ChallengesConfigData>(
        R"({"id": "c", "endDate": "2026-01-08T00:00:00Z", "progressValues": {"loot": 5}})");
    // The current time is passed in, so the result is fixed: 8 January minus 7 January is 24
    // hours.
    EXPECT_EQ(config.TimeLeft(*Engine::Iso8601::Parse("2026-01-07T00:00:00Z")), std::chrono::hours(24));
    EXPECT_EQ(config.progressValues.at("loot"), 5);
}

}  // namespace
}  // namespace Tovu::Social

#include "server/messages/SpinResponseData.h"

#include <gtest/gtest.h>

#include "server/messages/ApiParser.h"

namespace Tovu {
namespace {

TEST(SpinResponseDataTest, GoldAmountAndChallengeSymbols) {
    const auto spin = Services::API::ApiParser::Parse<Slot::Response::SpinResponseData>(R"({
        "spinResult": {"type": "gold", "reels": ["gold", "challenge", "gold"]},
        "claimedRewards": [{"reward": {"type": "gold", "quantity": 100}, "source": "spin"},
                           {"reward": {"type": "spins", "quantity": 5}, "source": "spin"},
                           {"reward": {"type": "gold", "quantity": 250}, "source": "challenges"}]})");
    EXPECT_EQ(spin.GetGoldAmount(), 350);
    EXPECT_TRUE(spin.HasChallengeSymbols());
    const Slot::Response::SpinResponseData empty;
    EXPECT_EQ(empty.GetGoldAmount(), 0);
    EXPECT_FALSE(empty.HasChallengeSymbols());
}

}  // namespace
}  // namespace Tovu

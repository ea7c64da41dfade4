/*
 * Feeds JSON replies through ApiParser and checks what SpinResponseData concludes from them. One
 * test covers the gold sum and the challenge symbol. The parameterized suite pairs a reply body
 * with the exact text ValidationError must return, and takes IsValid to be true just when that
 * text is empty.
 */
#include "server/messages/SpinResponseData.h"

#include <gtest/gtest.h>

#include <string>

#include "server/messages/ApiParser.h"

namespace Tovu {
namespace {

TEST(SpinResponseDataTest, GoldAmountAndChallengeSymbols) {
    const auto spin = Services::API::ApiParser::Parse<Slot::Response::SpinResponseData>(R"({
        "spinResult": {"type": "gold", "reels": ["gold", "challenge", "gold"]},
        "claimedRewards": [{"reward": {"type": "gold", "quantity": 100}, "source": "spin"},
                           {"reward": {"type": "spins", "quantity": 5}, "source": "spin"},
                           {"reward": {"type": "gold", "quantity": 250}, "source": "challenges"}]})");
    // 100 + 250 = 350: the 5 spins are skipped by type, while the gold from "challenges" counts
    // because the source is not looked at.
    EXPECT_EQ(spin.GetGoldAmount(), 350);
    EXPECT_TRUE(spin.HasChallengeSymbols());
    // With no block set, the sum and the symbol search must still answer without reading an empty
    // optional.
    const Slot::Response::SpinResponseData empty;
    EXPECT_EQ(empty.GetGoldAmount(), 0);
    EXPECT_FALSE(empty.HasChallengeSymbols());
}

struct ReplyCase {
    const char* name;
    const char* body;
    const char* error;  // empty: playable
};

class SpinReplyValidation : public testing::TestWithParam<ReplyCase> {};

TEST_P(SpinReplyValidation, NamesWhatTheSlotCannotPlay) {
    const auto reply = Services::API::ApiParser::Parse<Slot::Response::SpinResponseData>(GetParam().body);
    // The left side is a std::string, so the whole message is compared by its characters and a
    // change of wording breaks the case.
    EXPECT_EQ(reply.ValidationError(), GetParam().error);
    EXPECT_EQ(reply.IsValid(), std::string(GetParam().error).empty());
}

constexpr const char* kGoldReward = R"("claimedRewards": [{"reward": {"type": "gold", "quantity": 100}}])";
// ReplyCase keeps bare pointers, so the joined text needs an owner that outlives the tests. At
// namespace scope it lasts until the program ends; a temporary string in the case list would leave
// the pointer dangling.
const std::string kGold =
    std::string(R"({"spinResult": {"type": "gold", "reels": ["gold", "gold", "gold"]}, )") + kGoldReward +
    "}";

// The lambda at the end turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits. The cases also fix the lenient side: an unknown or empty type passes
// with three reels, and "loot" needs an action record but no claimed reward.
INSTANTIATE_TEST_SUITE_P(
    Replies, SpinReplyValidation,
    testing::Values(
        ReplyCase{"gold", kGold.c_str(), ""},
        ReplyCase{"none", R"({"spinResult": {"type": "none", "reels": ["gold", "loot", "spins"]}})", ""},
        ReplyCase{"unknownTypeIsPlayable", R"({"spinResult": {"type": "jackpot", "reels": ["a", "b", "c"]}})",
                  ""},
        ReplyCase{"emptyTypeIsPlayable", R"({"spinResult": {"type": "", "reels": ["a", "b", "c"]}})", ""},
        ReplyCase{"noSpinResult", R"({"claimedRewards": []})", "no spin result"},
        ReplyCase{"noReels", R"({"spinResult": {"type": "none"}})",
                  "the spin result does not hold three reels"},
        ReplyCase{"twoReels", R"({"spinResult": {"type": "none", "reels": ["gold", "gold"]}})",
                  "the spin result does not hold three reels"},
        ReplyCase{"fourReels", R"({"spinResult": {"type": "none", "reels": ["a", "a", "a", "a"]}})",
                  "the spin result does not hold three reels"},
        ReplyCase{"goldWithoutReward",
                  R"({"spinResult": {"type": "gold", "reels": ["gold", "gold", "gold"]}})",
                  "a \"gold\" result without a claimed reward"},
        ReplyCase{"defenseWithEmptyRewards",
                  R"({"spinResult": {"type": "defense", "reels": ["defense", "defense", "defense"]},
                      "claimedRewards": []})",
                  "a \"defense\" result without a claimed reward"},
        ReplyCase{"attackWithoutAction",
                  R"({"spinResult": {"type": "attack", "reels": ["attack", "attack", "attack"]}})",
                  "an \"attack\" result without its action record"},
        ReplyCase{"lootWithAction",
                  R"({"spinResult": {"type": "loot", "reels": ["loot", "loot", "loot"]},
                      "actionData": {"type": "loot"}})",
                  ""}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu

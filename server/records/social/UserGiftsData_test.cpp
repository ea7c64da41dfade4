/*
 * Reads a player's gift record from JSON and writes it back, checking that the amounts member
 * keeps its capital G both ways.
 */
#include "server/records/social/UserGiftsData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/Json.h"

namespace Tovu::Social {
namespace {

TEST(UserGiftsDataTest, TheAmountsBlockIsSpelledWithACapital) {
    const auto gifts = Engine::FromJsonText<UserGiftsData>(
        R"({"GiftsAmount": {"spins": 5, "gold": 2500}, "giftsCooldowns": {"gold": 60},
            "received": {"gold": {"f1": {"uid": "f1", "nextPossibleGiftDate": "2026-01-01T00:00:00Z"}}}})");
    EXPECT_EQ(gifts.GiftsAmount.gold, 2500);
    EXPECT_EQ(gifts.GiftsAmount.spins, 5);
    EXPECT_EQ(gifts.giftsCooldowns.gold, 60);
    EXPECT_EQ(gifts.received.gold.size(), 1u);
    // Only gold was sent under "received", so the spins map must come out empty instead of failing
    // the read.
    EXPECT_TRUE(gifts.received.spins.empty());
    EXPECT_NE(Engine::ToJsonText(gifts).find(R"("GiftsAmount":{"spins":5,"gold":2500})"), std::string::npos);
}

}  // namespace
}  // namespace Tovu::Social

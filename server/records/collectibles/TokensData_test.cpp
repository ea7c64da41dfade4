/*
 * Checks the joined word and the JSON text written back from a parsed token record.
 */
#include "server/records/collectibles/TokensData.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {
namespace {

TEST(TokensDataTest, TheWordIsItsLettersJoined) {
    const auto tokens = Engine::FromJsonText<TokensData>(
        R"({"sequence": [{"id": "A"}, {"id": "B"}, {"id": "C"}], "completedIndices": [false, true, false],
            "endDate": "2026-01-05T00:00:00Z"})");
    EXPECT_EQ(tokens.ToString(), "ABC");
    EXPECT_EQ(TokensData{}.ToString(), "");
    // The text is compared exactly, so field order and spacing matter; rewards, absent from the
    // input, are written as an empty list.
    EXPECT_EQ(Engine::ToJsonText(tokens),
              R"({"sequence":[{"id":"A"},{"id":"B"},{"id":"C"}],"completedIndices":[false,true,false],)"
              R"("endDate":"2026-01-05T00:00:00Z","rewards":[]})");
}

}  // namespace
}  // namespace Tovu::Collectibles

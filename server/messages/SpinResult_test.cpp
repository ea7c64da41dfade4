/*
 * Parses short JSON results and checks that only a list of exactly three reels makes one valid.
 */
#include "server/messages/SpinResult.h"

#include <gtest/gtest.h>

#include <utility>

#include "server/messages/ApiParser.h"

namespace Tovu {
namespace {

// The type plays no part in IsValid: "gold" fails with two, zero or absent reels, and four reels
// fail too.
TEST(SpinResultTest, ValidityNeedsATypeAndThreeReels) {
    const std::pair<const char*, bool> results[] = {
        {R"({"type": "gold", "reels": ["gold", "gold", "gold"]})", true},
        {R"({"type": "gold", "reels": ["gold", "gold"]})", false},
        {R"({"type": "gold", "reels": []})", false},
        {R"({"type": "gold"})", false},
        {R"({"reels": ["a", "b", "c", "d"]})", false},
    };
    for (const auto& [text, valid] : results) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Services::API::ApiParser::Parse<Slot::SpinResult>(text).IsValid(), valid);
    }
}

}  // namespace
}  // namespace Tovu

/*
 * Reads targets from JSON text and checks which fields make them valid: a covel with a non-empty
 * id, a display name and a picture, and for loot an amount too, where 0 fails and 1 passes.
 */
#include "server/data/TargetData.h"

#include <gtest/gtest.h>

#include "core/variables/IValidatable.h"
#include "engine/data/Json.h"
#include "server/data/NextLootTargetData.h"

namespace Tovu {
namespace {

TEST(TargetDataTest, ValidityNeedsCovelNameAndPictureAndForLootAnAmount) {
    const auto target = Engine::FromJsonText<User::NextLootTargetData>(
        R"({"covel": {"id": "3"}, "displayName": "Bot", "profileImageUrl": "https://p", "lootAmount": 0})");
    // The qualified call runs the base check alone; it passes on the same object that the loot
    // check then refuses.
    EXPECT_TRUE(target.TargetData::IsValid());
    EXPECT_FALSE(target.IsValid());  // nothing at stake
    auto withAmount = target;
    withAmount.lootAmount = 1;
    EXPECT_TRUE(withAmount.IsValid());
    const Core::IValidatable& asValidatable = withAmount;
    EXPECT_TRUE(asValidatable.IsValid());

    // Each entry breaks one rule and keeps the others, so a failure points at that rule.
    const char* invalid[] = {
        R"({"displayName": "Bot", "profileImageUrl": "https://p"})",
        R"({"covel": {"id": ""}, "displayName": "Bot", "profileImageUrl": "https://p"})",
        R"({"covel": {"id": "3"}, "displayName": "", "profileImageUrl": "https://p"})",
        R"({"covel": {"id": "3"}, "displayName": "Bot"})",
    };
    for (const char* text : invalid) {
        EXPECT_FALSE(Engine::FromJsonText<User::TargetData>(text).IsValid()) << text;
    }
}

}  // namespace
}  // namespace Tovu

/*
 * Parses a player from JSON that gives only two members, then reads the id through the interface
 * to exercise the override.
 */
#include "server/data/ExternalUserData.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu {
namespace {

TEST(ExternalUserDataTest, IdIsTheUid) {
    const auto user = Engine::FromJsonText<User::ExternalUserData>(R"({"uid": "f1", "experience": 12})");
    const Core::IIdentifiable& item = user;
    EXPECT_EQ(item.Id(), "f1");
    EXPECT_EQ(user.experience, 12);
}

}  // namespace
}  // namespace Tovu

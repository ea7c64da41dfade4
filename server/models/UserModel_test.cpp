#include "server/models/UserModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::User {
namespace {

// The auto-spin unlock: by the remote "auto_spin_config" threshold on the current covel's id when that object
// is there, else by the active covel position the caller hands in; stored without a notification.
struct AutoSpinCase {
    const char* name;
    std::optional<std::string> remote;  // the "auto_spin_config" text; none: the key has no value
    std::string covelId;
    int activeCovelIndex;
    bool unlocked;
};

class UserModelAutoSpinTest : public ::testing::TestWithParam<AutoSpinCase> {};

TEST_P(UserModelAutoSpinTest, UnlocksAsTheThresholdOrTheActivePositionSays) {
    const AutoSpinCase& c = GetParam();
    Testing::TestLogCapture capture;  // a locator of the test's own
    auto config = std::make_shared<Testing::ScriptedConfigService>();
    if (c.remote) {
        config->values["auto_spin_config"] = *c.remote;
    }
    Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);

    UserModel user;
    user.covelConfig->value.id = c.covelId;
    user.autoSpinUnlocked->value = !c.unlocked;
    int notified = 0;
    user.autoSpinUnlocked->Updated.Add([&](bool) { ++notified; });

    user.RefreshAutoSpinUnlockedFlag(c.activeCovelIndex);

    EXPECT_EQ(user.autoSpinUnlocked->value, c.unlocked);
    EXPECT_EQ(notified, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserModelAutoSpinTest,
    ::testing::Values(
        AutoSpinCase{"AtTheThreshold", R"({"unlockedAtCovel":3})", "3", 0, true},
        AutoSpinCase{"AboveTheThreshold", R"({"unlockedAtCovel":3})", "12", 0, true},
        AutoSpinCase{"BelowTheThresholdWhateverThePosition", R"({"unlockedAtCovel":3})", "2", 5, false},
        AutoSpinCase{"AnIdThatIsNotANumberIsLocked", R"({"unlockedAtCovel":3})", "3a", 5, false},
        AutoSpinCase{"AnEmptyIdIsLocked", R"({"unlockedAtCovel":0})", "", 5, false},
        AutoSpinCase{"WithoutTheObjectTheSecondCovelUnlocks", std::nullopt, "3", 1, true},
        AutoSpinCase{"WithoutTheObjectTheFirstCovelIsLocked", std::nullopt, "30", 0, false},
        AutoSpinCase{"WithoutTheObjectAnUnknownPositionIsLocked", std::nullopt, "30", -1, false}),
    [](const ::testing::TestParamInfo<AutoSpinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::User

/*
 * Runs AppleSignInConfig::Enabled against a scripted configuration service, one table row per
 * remote value, and checks the returned flag together with the error output. A switch that is off,
 * missing or unreadable returns false in each case, so only the expected error line tells these
 * apart. A separate test covers the lookup with no service registered.
 */
#include "flow/login/AppleSignInConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Login {
namespace {

struct Case {
    const char* name;
    const char* value;  // null: no value at all
    bool enabled;
    const char* errorLine;  // null: no error
};

class AppleSignInConfigTest : public ::testing::TestWithParam<Case> {};

TEST_P(AppleSignInConfigTest, ReadsTheRemoteSwitch) {
    const Case& c = GetParam();
    // Must come before the registration below: the capture also brings a fresh service locator.
    Testing::TestLogCapture capture;
    auto config = std::make_shared<Testing::ScriptedConfigService>();
    if (c.value) {
        config->values["apple_sign_in"] = c.value;
    }
    Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
    EXPECT_EQ(AppleSignInConfig::Enabled(), c.enabled);
    const auto texts = capture.AllRawTexts();
    const bool logged = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        // The null check comes first because find must not be given a null pointer.
        return c.errorLine && t.find(c.errorLine) != std::string::npos;
    });
    if (c.errorLine) {
        EXPECT_TRUE(logged) << c.errorLine;
    }
    // Both log types count, since an unreadable value is logged with its exception. A row without
    // an error line must leave both empty; a row with one must fill at least one.
    EXPECT_EQ(capture.Console(Engine::LogType::Error).empty() &&
                  capture.Console(Engine::LogType::Exception).empty(),
              c.errorLine == nullptr);
}

// In the MemberMissing row, {} parses and is not null, so `enabled` keeps its default of false and
// nothing is logged.
INSTANTIATE_TEST_SUITE_P(
    Values, AppleSignInConfigTest,
    ::testing::Values(Case{"On", R"({"enabled":true})", true, nullptr},
                      Case{"Off", R"({"enabled":false})", false, nullptr},
                      Case{"MemberMissing", R"({})", false, nullptr},
                      Case{"NoValue", nullptr, false, "Remote apple config data is null"},
                      Case{"JsonNull", "null", false, "Remote apple config data is null"},
                      Case{"NotJson", "{enabled", false, "Remote apple config could not be parsed"},
                      Case{"WrongType", R"({"enabled":"maybe"})", false,
                           "Remote apple config could not be parsed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppleSignInConfigNoService, WithoutRemoteConfigurationItIsOff) {
    Testing::TestLogCapture capture;
    EXPECT_FALSE(AppleSignInConfig::Enabled());
    EXPECT_STREQ(AppleSignInConfig::ConfigKey, "apple_sign_in");
}

}  // namespace
}  // namespace Tovu::Login

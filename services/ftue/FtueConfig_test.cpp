// The tutorial's remote opponents: a good array, a missing value, garbage, and no configuration service.
#include "services/ftue/FtueConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/testing/TestLogCapture.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Ftue {
namespace {

// Matches by substring, so a test need not fix the rest of a log line. An empty list gives false.
bool HasLineContaining(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Registers the configuration in the current locator, so the Load without arguments has to find it
// there.
TEST(FtueConfigTest, LoadReadsTheTargetsThroughTheRegisteredConfiguration) {
    Testing::TestLogCapture capture;
    auto config = std::make_shared<Testing::ScriptedConfigService>();
    // The second entry has no amount, which must read as 0 rather than spoil the whole array.
    config->values["ftue_targets_data"] =
        R"([{"displayName":"Rex","imageUrl":"https://img.test/rex.png","amount":120000},)"
        R"({"displayName":"Ana","imageUrl":"https://img.test/ana.png"}])";
    Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);

    FtueConfig ftue;
    EXPECT_FALSE(ftue.ftueTargetsData.has_value());  // the constructor sets nothing
    const auto loaded = ftue.Load();
    EXPECT_TRUE(loaded.IsResolved());
    ASSERT_TRUE(ftue.ftueTargetsData.has_value());
    ASSERT_EQ(ftue.ftueTargetsData->size(), 2u);
    EXPECT_EQ((*ftue.ftueTargetsData)[0], (FtueTargetData{"Rex", "https://img.test/rex.png", 120000}));
    EXPECT_EQ((*ftue.ftueTargetsData)[1].amount, 0);
    EXPECT_EQ(capture.Console(Engine::LogType::Info),
              (std::vector<std::string>{"Loading ftue config", "Ftue Config cached successfully"}));
}

// The texts differ in how they fail: no value, text that is not JSON, an object where an array is
// needed, an element with a field of the wrong type, and a JSON null.
TEST(FtueConfigTest, AMissingOrGarbageValueLeavesNoArrayAndStillResolves) {
    const std::vector<std::string> texts = {"", "not json", R"({"displayName":"Rex"})",
                                            R"([{"amount":"lots"}])", "null"};
    for (const auto& text : texts) {
        // Each pass makes its own capture, which keeps a parse error logged for one text from
        // counting for the next.
        Testing::TestLogCapture capture;
        Testing::ScriptedConfigService config;
        config.values["ftue_targets_data"] = text;
        FtueConfig ftue;
        // Starting with an old target proves that the load clears an earlier array, not merely
        // that it fills none.
        ftue.ftueTargetsData = std::vector<FtueTargetData>{{"old", "", 1}};
        EXPECT_TRUE(ftue.Load(config).IsResolved()) << text;
        EXPECT_FALSE(ftue.ftueTargetsData.has_value()) << text;
        // Two of the five texts count as missing and must log no parse error, while the other
        // three must log one. Comparing against this flag checks both directions.
        const bool garbage = text != "" && text != "null";
        EXPECT_EQ(
            HasLineContaining(capture.CrashLines(), "Cannot parse remote config with key ftue_targets_data"),
            garbage)
            << text;
    }
}

// Fails the lookup in two ways, first with the service absent and then with the locator itself
// absent. Both must reach the caller as a rejected promise, not as a thrown exception.
TEST(FtueConfigTest, WithoutAConfigurationServiceTheLoadIsLoggedAndRejects) {
    Testing::TestLogCapture capture;  // a locator without IConfigService
    FtueConfig ftue;
    const auto loaded = ftue.Load();
    EXPECT_TRUE(loaded.IsRejected());
    EXPECT_FALSE(capture.Exceptions().empty());

    // The exception log was checked before this step, so that check speaks for the first failure
    // alone.
    Services::ServiceLocator::set_Current(nullptr);  // no locator at all
    EXPECT_TRUE(ftue.Load().IsRejected());
}

}  // namespace
}  // namespace Tovu::Ftue

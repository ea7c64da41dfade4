/*
 * Checks which source the bet steps come from and what is logged on the way. The fixture puts a
 * scripted remote service and an in-memory resource provider in place, with a good built-in
 * resource and no remote value, so a test begins in the fallback state and then sets or breaks one
 * source. The two sample configurations differ in their steps and super bet level, so a result
 * shows where it came from. Parameterised cases cover remote values that must be turned down.
 */
#include "slot/betmultiplier/BetMultiplierConfig.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/MemoryResourceProvider.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Slot::BetMultiplier {
namespace {

using Engine::LogType;
using ::Tovu::Services::IConfigService;
using ::Tovu::Services::ServiceLocator;

// Level 10 and steps x1, x3, x10, against level 5 and x1, x2, x5 in the built-in sample below.
constexpr const char* kRemoteSteps =
    R"({"superBetMultiplier": 10, "betSteps": [{"minSpins": 0, "betMultiplier": 1},
        {"minSpins": 50, "betMultiplier": 3}, {"minSpins": 900, "betMultiplier": 10}]})";

constexpr const char* kFallbackSteps =
    R"({"superBetMultiplier": 5, "betSteps": [{"minSpins": 0, "betMultiplier": 1},
        {"minSpins": 0, "betMultiplier": 2}, {"minSpins": 200, "betMultiplier": 5}]})";

// Lets a test write the expected steps as a braced list inside EXPECT_EQ; bare braces would not
// do, because the macro splits its arguments at commas that are not in parentheses.
std::vector<BetStep> Steps(std::initializer_list<BetStep> steps) {
    return steps;
}

class BetMultiplierConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TestLogCapture made a fresh locator; the configuration service joins it.
        ServiceLocator::Current()->Register<IConfigService>(remote_);
        // The name is kDefaultResource with ".json" added, as DefaultFallback asks for it.
        provider_->Add("BetStepsDefaultConfig.json", kFallbackSteps);
        Engine::AssetDatabase::Shared().SetProvider(provider_);
    }
    // The asset database is shared by the whole process, so the provider is taken out again to
    // keep these steps from reaching the next test.
    void TearDown() override {
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(nullptr);
    }
    // The values repeat kFallbackSteps and must be changed together with it.
    void ExpectFallback(const BetMultiplierConfigData& data) {
        EXPECT_EQ(data.superBetMultiplier, 5);
        EXPECT_EQ(data.betSteps, Steps({{0, 1}, {0, 2}, {200, 5}}));
    }

    Testing::TestLogCapture log_;
    std::shared_ptr<Testing::ScriptedConfigService> remote_ =
        std::make_shared<Testing::ScriptedConfigService>();
    std::shared_ptr<Engine::MemoryResourceProvider> provider_ =
        std::make_shared<Engine::MemoryResourceProvider>();
    BetMultiplierConfig config_;
};

TEST_F(BetMultiplierConfigTest, RemoteValueWins) {
    remote_->values["bet_steps"] = kRemoteSteps;
    const BetMultiplierConfigData data = config_.GetBetMultiplierConfigData();
    EXPECT_EQ(data.superBetMultiplier, 10);
    EXPECT_EQ(data.betSteps, Steps({{0, 1}, {50, 3}, {900, 10}}));
    EXPECT_EQ(data.MaxBetMultiplier(), 10);
    EXPECT_TRUE(log_.CrashLines().empty());
}

// The same object is asked twice with the remote value set in between; a result kept from the
// first call would still say 5.
TEST_F(BetMultiplierConfigTest, EachCallReadsTheValuesInForce) {
    ExpectFallback(config_.GetBetMultiplierConfigData());
    remote_->values["bet_steps"] = kRemoteSteps;
    EXPECT_EQ(config_.GetBetMultiplierConfigData().superBetMultiplier, 10);
}

TEST_F(BetMultiplierConfigTest, MissingRemoteValueFallsBackQuietly) {
    for (const char* value : {"", "null"}) {
        SCOPED_TRACE(value);
        // An empty entry leaves the key unset instead of storing an empty text, so the loop covers
        // an absent key as well as a JSON null.
        if (*value != '\0') {
            remote_->values["bet_steps"] = value;
        }
        ExpectFallback(config_.GetBetMultiplierConfigData());
        // Having no remote value is an ordinary state, so it must not add an error line.
        EXPECT_TRUE(log_.Console(LogType::Error).empty());
    }
}

TEST_F(BetMultiplierConfigTest, NoConfigurationServiceFallsBack) {
    // The lookup then yields no service and the remote step is skipped altogether.
    ServiceLocator::Current()->Unregister<IConfigService>();
    ExpectFallback(config_.GetBetMultiplierConfigData());
}

struct GarbageCase {
    const char* name;
    const char* remote;
};

// Joins the fixture to the parameter interface, so each garbage value runs with a fresh service,
// provider and log.
class BetMultiplierGarbageTest : public BetMultiplierConfigTest,
                                 public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(BetMultiplierGarbageTest, GarbageRemoteValueIsLoggedAndTheFallbackUsed) {
    remote_->values["bet_steps"] = GetParam().remote;
    // Declared outside the macro so that the result can still be checked after the call that must
    // not throw.
    BetMultiplierConfigData data;
    EXPECT_NO_THROW(data = config_.GetBetMultiplierConfigData());
    ExpectFallback(data);
    // The line may come from the configuration service, for a value that does not parse, or from
    // GetBetMultiplierConfigData, for one that parses but has no usable steps.
    EXPECT_FALSE(log_.CrashLines().empty());
}

// NegativeMultiplier starts with a good x1 step, which shows that one bad step spoils the list.
// The lambda turns the case name into the test name, so names must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Values, BetMultiplierGarbageTest,
    ::testing::Values(GarbageCase{"NotJson", "{superBet: five"}, GarbageCase{"Array", "[1, 2, 3]"},
                      GarbageCase{"Number", "42"},
                      GarbageCase{"WrongMemberType", R"({"superBetMultiplier": "lots", "betSteps": []})"},
                      GarbageCase{"StepsNotAnArray", R"({"superBetMultiplier": 5, "betSteps": 7})"},
                      // Parses, but the bet button would read a first step that is not there.
                      GarbageCase{"NoSteps", R"({"superBetMultiplier": 5, "betSteps": []})"},
                      GarbageCase{"EmptyObject", "{}"},
                      // A x0 or negative step would cost nothing or add spins on every spin.
                      GarbageCase{"ZeroMultiplier", R"({"betSteps": [{"minSpins": 0, "betMultiplier": 0}]})"},
                      GarbageCase{"NegativeMultiplier",
                                  R"({"betSteps": [{"minSpins": 0, "betMultiplier": 1},
                                                   {"minSpins": 0, "betMultiplier": -4}]})"}),
    [](const ::testing::TestParamInfo<GarbageCase>& info) { return std::string(info.param.name); });

TEST_F(BetMultiplierConfigTest, ParseFailureNamesTheKey) {
    remote_->values["bet_steps"] = "not json";
    ExpectFallback(config_.GetBetMultiplierConfigData());
    const auto errors = log_.Console(LogType::Error);
    ASSERT_FALSE(errors.empty());
    // This first line is the service's own message; the test holds it to naming the key, so a bad
    // value can be traced from the log.
    EXPECT_EQ(errors.front(), "Cannot parse remote config with key bet_steps");
}

TEST_F(BetMultiplierConfigTest, UnusableFallbackGivesASingleStepThatIsNeverASuperBet) {
    // Three ways for the built-in source to fail: removed, not JSON, and readable but without
    // steps. The remote value stays unset, so the lookup goes on to that source in each pass.
    for (const char* fallback : {"", "garbage", R"({"superBetMultiplier": 5, "betSteps": []})"}) {
        SCOPED_TRACE(fallback);
        // Cleared so that the error found at the end of a pass belongs to that pass.
        log_.Clear();
        if (*fallback == '\0') {
            provider_->Remove("BetStepsDefaultConfig.json");
        } else {
            provider_->Add("BetStepsDefaultConfig.json", fallback);
        }
        const BetMultiplierConfigData data = config_.GetBetMultiplierConfigData();
        EXPECT_EQ(data.betSteps, Steps({{0, 1}}));
        EXPECT_EQ(data.superBetMultiplier, std::numeric_limits<std::int32_t>::max());
        EXPECT_FALSE(log_.Console(LogType::Error).empty());
    }
}

TEST_F(BetMultiplierConfigTest, BuiltInResourceIsUsable) {
    // Swaps the in-memory sample for the resource directory, so the shipped file itself is
    // checked.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const auto data = BetMultiplierConfig::DefaultFallback();
    ASSERT_TRUE(data.has_value());
    EXPECT_TRUE(BetMultiplierConfig::IsUsable(*data));
    EXPECT_EQ(data->betSteps.front().betMultiplier, 1);  // the base step costs one spin
    // Were the base step at or above the level, super bet would be on from the first step.
    EXPECT_GT(data->superBetMultiplier, data->betSteps.front().betMultiplier);
    EXPECT_TRUE(log_.CrashLines().empty());
}

TEST_F(BetMultiplierConfigTest, RegistersUnderItsInterface) {
    // Uses a locator of its own, apart from the fixture's, to show that the class can be
    // registered and found through its interface.
    auto locator = std::make_shared<ServiceLocator>();
    locator->Register<IBetMultiplierConfig>(std::make_shared<BetMultiplierConfig>());
    EXPECT_NE(locator->Get<IBetMultiplierConfig>(), nullptr);
}

}  // namespace
}  // namespace Tovu::Slot::BetMultiplier

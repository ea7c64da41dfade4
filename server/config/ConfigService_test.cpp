/*
 * Checks ConfigService in two settings: against a scripted service whose answers each test
 * chooses, and against the HTTP client talking to a local server. The scripted tests cover how
 * defaults are converted and handed over, which steps and log lines each fetch outcome produces,
 * and what happens with no service attached. The server tests follow the whole path from built-in
 * defaults through a fetch to parsed records, and the case of a server that refuses connections.
 * Both fixtures record log lines and analytics steps in a TestLogCapture, which the tests compare
 * with exact texts.
 */
#include "server/config/ConfigService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Iso8601.h"
#include "engine/data/MemoryResourceProvider.h"
#include "platform/auth/LocalServerTestSupport.h"
#include "platform/remoteconfig/HttpRemoteConfig.h"
#include "platform/remoteconfig/RemoteConfigFetchException.h"
#include "server/config/AppTrackingTransparencyConfigData.h"
#include "server/config/AppleSignInConfigData.h"
#include "server/config/BetMultiplierConfigData.h"
#include "server/config/CollectiblesConfigData.h"
#include "server/config/CovelStoryConfigData.h"
#include "server/config/NotificationsConfigsData.h"
#include "server/config/RemoteConfigKeys.h"
#include "server/data/AutoSpinConfigData.h"
#include "server/data/GuestAvatarsConfig.h"

namespace Tovu::Services {
namespace {

using Engine::Promise;
using Platform::ConfigValue;
using Platform::FetchFailureReason;
using Platform::LastFetchStatus;

// Spelled out instead of taken from ConfigService::kFullTypeName, so a change of the reported
// class name makes the step checks fail.
constexpr const char* kClass = "Tovu.Services.ConfigService";

// A remote-configuration service whose fetch outcome and status a test sets.
class ScriptedRemoteConfig final : public Platform::IRemoteConfig {
public:
    // Resolve, Reject and Cancel return a promise that is already settled, Throw leaves Fetch
    // before there is a promise, and Hold returns one that stays pending until the test settles
    // it.
    enum class Outcome { Resolve, Reject, Cancel, Throw, Hold };

    Promise<> SetDefaults(std::map<std::string, std::string> d) override {
        // The table is stored and the call counted even when failSetDefaults then makes the
        // promise reject.
        defaults = std::move(d);
        ++setDefaultsCalls;
        if (failSetDefaults) {
            return Promise<>::Rejected(Engine::IOException("defaults store failed"));
        }
        return Promise<>::Resolved();
    }
    Promise<> Fetch() override {
        ++fetchCalls;
        // The status is written before the outcome is chosen, so it is in place even when Fetch
        // throws. It is independent of the outcome, which lets a test pair a resolved task with a
        // Failure status.
        info_.lastFetchStatus = statusAfterFetch;
        info_.lastFetchFailureReason = reason;
        info_.throttledEndTime = throttledUntil;
        info_.fetchTime = fetchTime;
        switch (outcome) {
            case Outcome::Resolve:
                return Promise<>::Resolved();
            case Outcome::Reject:
                return Promise<>::Rejected(Platform::RemoteConfigFetchException("fetch failed"));
            case Outcome::Cancel:
                return Promise<>::Rejected(Engine::OperationCanceledException("fetch abandoned"));
            case Outcome::Throw:
                throw Engine::InvalidOperationException("the service is not ready");
            case Outcome::Hold:
                break;
        }
        // Settling the member held also settles the promise returned here, which is how a test
        // decides when the fetch ends.
        return held;
    }
    Promise<bool> Activate() override {
        ++activateCalls;
        return Promise<bool>::Resolved(true);
    }
    ConfigValue GetValue(const std::string& key) const override {
        auto it = defaults.find(key);
        // An unknown key gives an empty value and no error;
        // StringDefaultOnlyStandsInForNoValueAtAll relies on this.
        return it == defaults.end() ? ConfigValue{}
                                    : ConfigValue{it->second, Platform::ConfigValueSource::Default};
    }
    std::vector<std::string> GetKeys() const override { return {}; }
    std::map<std::string, ConfigValue> GetAll() const override {
        std::map<std::string, ConfigValue> all;
        for (const auto& [key, value] : defaults) {
            all[key] = ConfigValue{value, Platform::ConfigValueSource::Default};
        }
        return all;
    }
    const Platform::RemoteConfigInfo& info() const override { return info_; }

    Outcome outcome = Outcome::Resolve;
    LastFetchStatus statusAfterFetch = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::None;
    Engine::UtcTime throttledUntil{};
    Engine::UtcTime fetchTime{};
    bool failSetDefaults = false;
    Promise<> held;
    std::map<std::string, std::string> defaults;
    int setDefaultsCalls = 0;
    int fetchCalls = 0;
    int activateCalls = 0;

private:
    Platform::RemoteConfigInfo info_;
};

// Gives each test a fresh ConfigService with the scripted service attached. It is made directly
// and not through Load, so its defaultValues start empty and a test that needs defaults must fill
// them in.
class ConfigServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        capture_ = std::make_unique<Testing::TestLogCapture>();
        remote_ = std::make_shared<ScriptedRemoteConfig>();
        service_ = std::make_shared<ConfigService>();
        service_->SetRemoteConfig(remote_);
    }
    void TearDown() override {
        // The capture goes first, then the shared state. AssetDatabase::Shared outlives the test,
        // so its assets and provider are removed to keep them from reaching the next one.
        capture_.reset();
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(nullptr);
        Engine::Console::Reset();
    }
    std::vector<std::string> Steps() const { return capture_->analytics().TechStepNames(kClass); }

    std::unique_ptr<Testing::TestLogCapture> capture_;
    std::shared_ptr<ScriptedRemoteConfig> remote_;
    std::shared_ptr<ConfigService> service_;
};

TEST_F(ConfigServiceTest, InitWithoutDefaultsWarnsAndResolvesAtOnce) {
    auto init = service_->Init();
    EXPECT_TRUE(init.IsResolved());
    EXPECT_EQ(remote_->setDefaultsCalls, 0);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Init"}));
    // The breadcrumb comes before the warning because Init leaves it before it looks at the table.
    EXPECT_EQ(capture_->CrashLines(), (std::vector<std::string>{"Tovu.Services.ConfigService:Init:",
                                                                ConfigService::kNoDefaultsWarning}));
    EXPECT_TRUE(service_->defaultValues.empty()) << "updateUrl then has no default";
}

TEST_F(ConfigServiceTest, InitHandsOverEveryDefaultAsTextWithTheUpdateUrl) {
    service_->mustUpdateAndroidUrl = "https://store.example/details?id=";
    service_->applicationIdentifier = "com.tovu.game";
    // Mixes the kinds a default can have. The number, the boolean and the object must arrive as
    // JSON text, the address without added quotes, and the old "updateUrl" must give way to the
    // store prefix followed by the identifier.
    service_->defaultValues = {{"restart_session_time_sec", 1200},
                               {"card_selling_enabled", false},
                               {"covel_story", Engine::JsonValue{{"enabled", true}}},
                               {"bundles_url", "http://cdn/bundles"},
                               {"updateUrl", "https://old"}};
    auto init = service_->Init();
    EXPECT_TRUE(init.IsResolved());
    EXPECT_EQ(remote_->defaults, (std::map<std::string, std::string>{
                                     {"restart_session_time_sec", "1200"},
                                     {"card_selling_enabled", "false"},
                                     {"covel_story", R"({"enabled":true})"},
                                     {"bundles_url", "http://cdn/bundles"},
                                     {"updateUrl", "https://store.example/details?id=com.tovu.game"}}));
    EXPECT_EQ(service_->GetStringValue("updateUrl"), "https://store.example/details?id=com.tovu.game");
    // The number makes a round trip: 1200 is handed over as the text "1200" and read back as a
    // long.
    EXPECT_EQ(service_->GetLongValue("restart_session_time_sec"), 1200);
}

TEST_F(ConfigServiceTest, InitResolvesWhenTheDefaultsCannotBeSet) {
    remote_->failSetDefaults = true;
    // One entry is enough to get Init past its check for an empty table; without it SetDefaults
    // would not be called and the failure would not occur.
    service_->defaultValues = {{"bundles_url", ""}};
    EXPECT_TRUE(service_->Init().IsResolved());
    EXPECT_EQ(capture_->CrashLines().back(), "Setting the remote configuration defaults failed");
}

// One row of the fetch table: what the scripted service does, followed by the exact steps and
// crash-log lines expected in order, and how often Activate must be called.
struct FetchCase {
    const char* name;
    ScriptedRemoteConfig::Outcome outcome;
    LastFetchStatus status;
    FetchFailureReason reason;
    std::vector<std::string> steps;
    std::vector<std::string> lines;  // crash-log lines: errors and warnings
    int activations;
};

TEST_F(ConfigServiceTest, FetchReportsEveryOutcomeAndAlwaysResolves) {
    using O = ScriptedRemoteConfig::Outcome;
    // Used in both directions: parsed into the service's throttle end time, and expected again in
    // the text of the error line, so parsing and formatting must agree.
    const std::string throttledUntil = "2026-01-01T00:10:00Z";
    // Outcome and status vary separately, because the service reports the two one after the other.
    // A row with Outcome::Reject expects four steps: the start, "Faulted", the "reverting" step
    // and the one for the status. A row with Outcome::Resolve expects three, as the "reverting"
    // step belongs to failed tasks. Only the Success row expects an activation.
    const FetchCase cases[] = {
        {"success",
         O::Resolve,
         LastFetchStatus::Success,
         FetchFailureReason::None,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - RanToCompletion", "FetchRemoteConfig Success"},
         {},
         1},
        {"failed with an error",
         O::Reject,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - Faulted",
          "FetchRemoteConfig Failed, reverting to default values", "FetchRemoteConfig Failure"},
         {"Fetch encountered an error.", "Failed fetching, error reason Fetch failed for unknown reason"},
         0},
        {"throttled",
         O::Reject,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - Faulted",
          "FetchRemoteConfig Failed, reverting to default values", "FetchRemoteConfig Failure"},
         {"Fetch encountered an error.",
          "Failed fetching, error reason Fetch throttled until " + throttledUntil},
         0},
        {"invalid",
         O::Reject,
         LastFetchStatus::Failure,
         FetchFailureReason::Invalid,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - Faulted",
          "FetchRemoteConfig Failed, reverting to default values", "FetchRemoteConfig Failure"},
         {"Fetch encountered an error.", "Failed fetching, error reason Fetch was Invalid"},
         0},
        {"failure without a reason",
         O::Resolve,
         LastFetchStatus::Failure,
         FetchFailureReason::None,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - RanToCompletion", "FetchRemoteConfig Failure"},
         {"Failed fetching, error reason Unknown error"},
         0},
        {"cancelled",
         O::Cancel,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - Canceled",
          "FetchRemoteConfig Failed, reverting to default values", "FetchRemoteConfig Failure"},
         {"Fetch canceled.", "Failed fetching, error reason Fetch failed for unknown reason"},
         0},
        {"pending",
         O::Resolve,
         LastFetchStatus::Pending,
         FetchFailureReason::None,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - RanToCompletion", "FetchRemoteConfig Pending"},
         {"Latest Fetch call still pending."},
         0},
        {"no fetch status",
         O::Resolve,
         LastFetchStatus::NoFetchYet,
         FetchFailureReason::None,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - RanToCompletion", "FetchRemoteConfig Unknown"},
         {"Unknown fetch status"},
         0},
        {"the service throws",
         O::Throw,
         LastFetchStatus::NoFetchYet,
         FetchFailureReason::None,
         {"FetchRemoteConfig", "FetchRemoteConfig fetchTask - Faulted",
          "FetchRemoteConfig Failed, reverting to default values", "FetchRemoteConfig Unknown"},
         {"Fetch encountered an error.", "Unknown fetch status"},
         0},
    };
    for (const auto& c : cases) {
        // All rows share one service and one capture, so the recorded lines and the activation
        // count are reset to let each row be compared on its own.
        capture_->Clear();
        remote_->activateCalls = 0;
        remote_->outcome = c.outcome;
        remote_->statusAfterFetch = c.status;
        remote_->reason = c.reason;
        // Set for every row, but it shows only in the throttled one, since the other reasons do
        // not print a time.
        remote_->throttledUntil = *Engine::Iso8601::Parse(throttledUntil);
        auto fetch = service_->FetchRemoteConfig();
        // No waiting is needed: the scripted promises are settled when they are returned, and the
        // chain built on them has finished by the time FetchRemoteConfig returns.
        EXPECT_TRUE(fetch.IsResolved()) << c.name;
        EXPECT_EQ(Steps(), c.steps) << c.name;
        EXPECT_EQ(capture_->CrashLines(), c.lines) << c.name;
        EXPECT_EQ(remote_->activateCalls, c.activations) << c.name;
    }
}

TEST_F(ConfigServiceTest, FetchResolvesOnlyWhenTheServiceAnswers) {
    remote_->outcome = ScriptedRemoteConfig::Outcome::Hold;
    auto fetch = service_->FetchRemoteConfig();
    // The service's promise is still open, so AfterFetch has not run and nothing has been
    // activated.
    EXPECT_TRUE(fetch.IsPending());
    // The whole chain runs inside this call, including the activation, so the next lines can check
    // the result directly.
    remote_->held.Resolve();
    EXPECT_TRUE(fetch.IsResolved());
    EXPECT_EQ(remote_->activateCalls, 1);
    // A successful fetch writes only information lines. The time is 1970-01-01 because the
    // scripted fetchTime keeps its zero value.
    EXPECT_EQ(
        capture_->Console(Engine::LogType::Info),
        (std::vector<std::string>{"ConfigManager: Fetch Remote Configs",
                                  "Remote data loaded and ready (last fetch time 1970-01-01T00:00:00Z)."}));
}

TEST_F(ConfigServiceTest, WithoutAServiceBothOperationsResolveWithAWarning) {
    service_->SetRemoteConfig(nullptr);
    // Without an entry Init would stop at the warning about missing defaults and not get as far as
    // the check for a service.
    service_->defaultValues = {{"bundles_url", ""}};
    EXPECT_TRUE(service_->Init().IsResolved());
    EXPECT_TRUE(service_->FetchRemoteConfig().IsResolved());
    // The same warning appears twice, once from Init and once from FetchRemoteConfig; the
    // breadcrumb comes from Init alone.
    EXPECT_EQ(capture_->CrashLines(),
              (std::vector<std::string>{"Tovu.Services.ConfigService:Init:", ConfigService::kNoServiceWarning,
                                        ConfigService::kNoServiceWarning}));
}

TEST_F(ConfigServiceTest, StringDefaultOnlyStandsInForNoValueAtAll) {
    service_->defaultValues = {{"bundles_url", ""}};
    // The returned promise can be ignored, because the scripted SetDefaults stores the table
    // before it returns.
    service_->Init();
    // With a service attached "d" is not used, neither for a key the service has never seen nor
    // for one whose value is an empty text.
    EXPECT_EQ(service_->GetStringValue("never_heard_of", "d"), "") << "the service gives an empty text";
    EXPECT_EQ(service_->GetStringValue("bundles_url", "d"), "");
}

TEST_F(ConfigServiceTest, RefreshConfigValuesSnapshotsEveryKnownKey) {
    service_->defaultValues = {{"bundles_url", "http://cdn"}};
    service_->Init();
    service_->RefreshConfigValues();
    EXPECT_EQ(service_->configValues.at("bundles_url"),
              (TovuConfigValue{"bundles_url", "http://cdn", Platform::ConfigValueSource::Default}));
    // The test did not supply this key: Init added it to the defaults, and it came back through
    // the service's GetAll.
    EXPECT_TRUE(service_->configValues.contains("updateUrl"));
}

TEST_F(ConfigServiceTest, LoadsTheAssetOrFallsBackToTheBuiltInDefaults) {
    auto files = std::make_shared<Engine::MemoryResourceProvider>();
    // The provider holds no files yet, so the first Load finds no resource and has to build the
    // service from the key table.
    Engine::AssetDatabase::Shared().SetProvider(files);
    auto builtIn = ConfigService::Load();
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->defaultValues.size(), RemoteConfigKeys::All.size());
    // Compared with a text, since built-in defaults are kept as strings; the asset loaded further
    // down carries 600 as a JSON number.
    EXPECT_EQ(builtIn->defaultValues.at("restart_session_time_sec"), "1200");
    EXPECT_EQ(ConfigService::Load(), builtIn) << "one object for the whole process";

    // Drops the fallback object that the first Load registered; otherwise the next Load would
    // return it and not read the file added below.
    Engine::AssetDatabase::Shared().Clear();
    files->Add("ConfigService.json",
               R"({"$type": "ConfigService",
                   "defaultValues": {"rate_us": {"enableRateUs": false}, "restart_session_time_sec": 600},
                   "mustUpdateAndroidUrl": "https://s/?id=", "applicationIdentifier": "a.b"})");
    auto asset = ConfigService::Load();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->DefaultUpdateUrl(), "https://s/?id=a.b");
    // The asset's two entries are the whole table: the built-in defaults are not merged in, and
    // there is no "updateUrl" because Init has not run.
    EXPECT_EQ(asset->DefaultsAsText(),
              (std::map<std::string, std::string>{{"rate_us", R"({"enableRateUs":false})"},
                                                  {"restart_session_time_sec", "600"}}));
}

// Against the local server's remote-configuration document.
class ConfigServiceServerTest : public Platform::Testing::LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        capture_ = std::make_unique<Testing::TestLogCapture>();
        // Registered before Make has created a client, hence the check for null. Once there is
        // one, each run of the updater calls its Update.
        AddUpdater([this] {
            if (remote_) {
                remote_->Update();
            }
        });
    }
    void TearDown() override {
        // The service and the HTTP client are released before the base fixture is torn down,
        // because the client was built on that fixture's http_ and clock_.
        service_.reset();
        remote_.reset();
        capture_.reset();
        LocalServerTest::TearDown();
    }
    // The address decides the scenario: the local server's own, or one that refuses connections.
    // Init is settled here, so the defaults are in force when a test starts its fetch, and "Init"
    // is the first step in both tests.
    void Make(const std::string& baseUrl) {
        Platform::HttpRemoteConfigOptions options;
        options.baseUrl = baseUrl;
        remote_ = std::make_shared<Platform::HttpRemoteConfig>(*http_, clock_, options);
        service_ = ConfigService::CreateWithBuiltInDefaults();
        service_->mustUpdateAndroidUrl = "https://store.example/details?id=";
        service_->applicationIdentifier = "com.tovu.game";
        service_->SetRemoteConfig(remote_);
        ASSERT_TRUE(Settle(service_->Init()));
    }
    std::vector<std::string> Steps() const { return capture_->analytics().TechStepNames(kClass); }

    std::unique_ptr<Testing::TestLogCapture> capture_;
    std::shared_ptr<Platform::HttpRemoteConfig> remote_;
    std::shared_ptr<ConfigService> service_;
};

TEST_F(ConfigServiceServerTest, FetchActivatesTheServersValuesAndEveryRecordParses) {
    Make(BaseUrl());
    EXPECT_EQ(service_->GetLongValue("restart_session_time_sec"), 1200) << "the default before the fetch";
    auto fetch = service_->FetchRemoteConfig();
    ASSERT_TRUE(Settle(fetch));
    EXPECT_TRUE(fetch.IsResolved());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Init", "FetchRemoteConfig",
                                                 "FetchRemoteConfig fetchTask - RanToCompletion",
                                                 "FetchRemoteConfig Success"}));
    // The built-in default has been overridden by the server's value, which shows that the fetched
    // values were activated and not merely downloaded.
    EXPECT_EQ(service_->GetStringValue("bundles_url"), BaseUrl() + "/bundles");
    EXPECT_TRUE(service_->GetBooleanValue("card_selling_enabled"));
    EXPECT_EQ(service_->GetStringValue("updateUrl"), BaseUrl() + "/update") << "the remote value wins";

    // Removes what Init and the fetch recorded, including Init's breadcrumb, so the final check
    // for an empty crash log speaks only about the record reads.
    capture_->Clear();
    auto steps = service_->GetValue<Slot::BetMultiplier::BetMultiplierConfigData>("bet_steps");
    ASSERT_TRUE(steps);
    // MaxBetMultiplier takes the last step of the list, so this also depends on the order in which
    // the server sends the steps.
    EXPECT_EQ(steps->MaxBetMultiplier(), 20);
    EXPECT_EQ(service_->GetValue<Data::AutoSpinConfigData>("auto_spin_config")->UnlockedAtCovel(), 2);
    EXPECT_FALSE(service_->GetValue<User::GuestAvatarsConfig>("guest_avatars")->guestAvatarsUrls.empty());
    auto album = service_->GetValue<Collectibles::CollectiblesConfigData>("collectibles_config");
    ASSERT_TRUE(album);
    // Differs from the record's own default of 2, so the number must come from the JSON and not
    // from an untouched member.
    EXPECT_EQ(album->visibleAtIndex, 1);
    EXPECT_EQ(album->bundleIds.size(), 5u);
    // 172800 seconds is 48 hours.
    EXPECT_EQ(
        service_->GetValue<Notifications::NotificationsConfigsData>("notifications_configs")->idleTimeSec,
        172800);
    EXPECT_TRUE(service_->GetValue<Covel::CovelStoryConfigData>("covel_story")->enabled);
    EXPECT_TRUE(service_->GetValue<Login::AppleSignInConfigData>("apple_sign_in")->enabled);
    // A key without a record gives nothing, and the check that follows shows that this leaves no
    // warning or error behind.
    EXPECT_FALSE(service_->GetValue<AppTracking::AppTrackingTransparencyConfigData>(
        "app_tracking_transparency_config"))
        << "the server sends none";
    EXPECT_TRUE(capture_->CrashLines().empty());
}

TEST_F(ConfigServiceServerTest, AnUnreachableServerLeavesTheDefaultsAndStillResolves) {
    Make(Platform::Testing::RefusingBaseUrl());
    auto fetch = service_->FetchRemoteConfig();
    ASSERT_TRUE(Settle(fetch));
    EXPECT_TRUE(fetch.IsResolved());
    // A refused connection counts as a fault and not as a cancellation, and the client records it
    // as a failed fetch, so both the task's end and the status are reported.
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Init", "FetchRemoteConfig", "FetchRemoteConfig fetchTask - Faulted",
                                        "FetchRemoteConfig Failed, reverting to default values",
                                        "FetchRemoteConfig Failure"}));
    const auto lines = capture_->CrashLines();
    ASSERT_GE(lines.size(), 2u);
    // Counted from the end, since other lines, such as Init's breadcrumb, come earlier in the log.
    EXPECT_EQ(lines[lines.size() - 2], "Fetch encountered an error.");
    // rfind with position 0 tests for a prefix; the reason that follows is left open and printed
    // if the check fails.
    EXPECT_EQ(lines.back().rfind("Failed fetching, error reason ", 0), 0u) << lines.back();
    // Both values are those handed over by Init: a failed fetch activates nothing and takes
    // nothing away.
    EXPECT_EQ(service_->GetLongValue("restart_session_time_sec"), 1200);
    EXPECT_EQ(service_->GetStringValue("updateUrl"), "https://store.example/details?id=com.tovu.game");
}

}  // namespace
}  // namespace Tovu::Services

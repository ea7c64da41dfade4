// Remote configuration fetched from the local server, started in-process.
#include "platform/remoteconfig/HttpRemoteConfig.h"

#include <gtest/gtest.h>

#include "platform/auth/LocalServerTestSupport.h"
#include "platform/remoteconfig/RemoteConfigFetchException.h"

namespace Tovu::Platform {
namespace {

using Engine::Prefs;
using Engine::Promise;
using Testing::json;

// Runs one HttpRemoteConfig at a time against the local server. Make builds it, and the helpers
// drive a fetch or an activation to its end and check how it settled.
class HttpRemoteConfigTest : public Testing::LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        // Looks config_ up at each call instead of holding one object, because Make replaces it
        // and it is null before the first Make.
        AddUpdater([this] {
            if (config_) {
                config_->Update();
            }
        });
    }
    void TearDown() override {
        // Goes before the base fixture is torn down, since the configuration holds references to
        // http_ and clock_.
        config_.reset();
        LocalServerTest::TearDown();
    }
    void Make(std::string baseUrl = {}) {
        // The old object is destroyed before the new one is built, so a second Make in a test acts
        // as a restart: only the stored settings carry over.
        config_.reset();
        HttpRemoteConfigOptions options;
        options.baseUrl = baseUrl.empty() ? BaseUrl() : baseUrl;
        config_ = std::make_unique<HttpRemoteConfig>(*http_, clock_, options);
        config_->SetDefaults({{"card_selling_enabled", "false"}, {"only_default", "7"}});
    }
    bool FetchOk() {
        auto p = config_->Fetch();
        EXPECT_TRUE(Settle(p));
        if (p.IsRejected()) {
            ADD_FAILURE() << Engine::DescribeException(p.error());
        }
        return p.IsResolved();
    }
    std::exception_ptr FetchFails() {
        auto p = config_->Fetch();
        EXPECT_TRUE(Settle(p));
        EXPECT_TRUE(p.IsRejected());
        return p.error();
    }
    // Activation works on values already in memory, so its promise must be resolved on return,
    // with no need to settle it.
    bool Activate() {
        auto p = config_->Activate();
        EXPECT_TRUE(p.IsResolved());
        return p.IsResolved() && p.value();
    }

    std::unique_ptr<HttpRemoteConfig> config_;
};

// Walks one configuration through its whole life: defaults only, fetched, activated, activated
// again without a change, and replaced by a different document.
TEST_F(HttpRemoteConfigTest, FetchedValuesApplyOnlyOnceActivatedAndSayTheirSource) {
    Make();
    EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::NoFetchYet);
    EXPECT_EQ(config_->GetValue("card_selling_enabled"), (ConfigValue{"false", ConfigValueSource::Default}));
    // A key with neither an active nor a default value gives an empty text marked Static.
    EXPECT_EQ(config_->GetValue("nothing"), (ConfigValue{"", ConfigValueSource::Static}));

    // The first fetch is left unsettled so that the second call meets it still pending and gets
    // the same promise back.
    auto fetch = config_->Fetch();
    EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_TRUE(config_->Fetch() == fetch) << "a fetch while one runs shares it";
    ASSERT_TRUE(Settle(fetch));
    ASSERT_TRUE(fetch.IsResolved());
    EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(config_->info().fetchTime, clock_.UtcNow());
    EXPECT_EQ(config_->GetValue("card_selling_enabled").source, ConfigValueSource::Default)
        << "not active yet";

    EXPECT_TRUE(Activate());
    ConfigValue selling = config_->GetValue("card_selling_enabled");
    EXPECT_EQ(selling.source, ConfigValueSource::Remote);
    EXPECT_TRUE(selling.asBool());
    EXPECT_EQ(config_->GetValue("restart_session_time_sec").asLong(), 1200);
    EXPECT_EQ(config_->GetValue("bundles_url").stringValue, BaseUrl() + "/bundles");
    EXPECT_TRUE(json::parse(config_->GetValue("bet_steps").stringValue).contains("betSteps"));
    // The server's document lacks this key, so its default shows through even after activation.
    EXPECT_EQ(config_->GetValue("only_default"), (ConfigValue{"7", ConfigValueSource::Default}));
    auto keys = config_->GetKeys();
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The keys are the union of both sets: this one has only a default, while guest_avatars comes
    // only from the server.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "only_default"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "guest_avatars"), keys.end());
    EXPECT_EQ(config_->GetAll().size(), keys.size());

    // The first activation used up the fetched set, so there is nothing to apply. The next one
    // does have a fetched set, but it equals the active one, which also counts as no change.
    EXPECT_FALSE(Activate()) << "nothing fetched since";
    ASSERT_TRUE(FetchOk());
    EXPECT_FALSE(Activate()) << "the same values again";
    // Leaves out most earlier keys and sends a number, to show that sets are not merged and that 5
    // is read back as the text "5".
    ArmFault(
        {{"path", "/remote-config"}, {"status", 200}, {"body", R"({"card_selling_enabled": "no", "n": 5})"}});
    ASSERT_TRUE(FetchOk());
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(config_->GetValue("card_selling_enabled").asBool());
    EXPECT_EQ(config_->GetValue("n").stringValue, "5");
    // The key was Remote before, is missing from the new document and has no default, so no source
    // is left for it.
    EXPECT_EQ(config_->GetValue("restart_session_time_sec").source, ConfigValueSource::Static)
        << "activation replaces the whole set";
}

// The second Make reads what the first object's activation stored, so the source is Remote
// although the new object has not fetched yet.
TEST_F(HttpRemoteConfigTest, TheActiveValuesAreThereAtTheNextStartBeforeAnyFetch) {
    Make();
    ASSERT_TRUE(FetchOk());
    Activate();
    Make();
    EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::NoFetchYet);
    EXPECT_EQ(config_->GetValue("restart_session_time_sec"),
              (ConfigValue{"1200", ConfigValueSource::Remote}));
    EXPECT_EQ(config_->GetValue("card_selling_enabled").stringValue, "true");
}

TEST_F(HttpRemoteConfigTest, FailedFetchesKeepTheValuesInForce) {
    Make();
    ASSERT_TRUE(FetchOk());
    Activate();
    struct Case {
        const char* name;
        json fault;
    };
    // The cases fail at different stages: a 500 is turned down on its status, while "[1, 2]"
    // arrives with status 200 and is valid JSON, but is refused because its top level is an array.
    const Case cases[] = {
        {"server error", {{"path", "/remote-config"}, {"status", 500}}},
        {"malformed", {{"path", "/remote-config"}, {"malformed", true}}},
        {"not an object", {{"path", "/remote-config"}, {"status", 200}, {"body", "[1, 2]"}}},
        {"dropped", {{"path", "/remote-config"}, {"drop", true}}},
    };
    for (const auto& c : cases) {
        ArmFault(c.fault);
        auto failure = FetchFails();
        EXPECT_TRUE(Engine::IsException<RemoteConfigFetchException>(failure)) << c.name;
        EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::Failure) << c.name;
        EXPECT_EQ(config_->info().lastFetchFailureReason, FetchFailureReason::Error) << c.name;
        // A failed fetch leaves no fetched set behind, so activating cannot disturb the active
        // values.
        EXPECT_FALSE(Activate()) << c.name;
        EXPECT_EQ(config_->GetValue("restart_session_time_sec").source, ConfigValueSource::Remote) << c.name;
    }
}

// Steps the clock to both sides of the default 10-second limit: at 9.9 the fetch is still pending,
// and at 9.9 + 0.2 = 10.1 the next Update rejects it.
TEST_F(HttpRemoteConfigTest, AServerThatNeverAnswersTimesOutOnTheClientsClock) {
    Testing::BlackHole hole;
    Make(hole.BaseUrl());
    auto fetch = config_->Fetch();
    PollABit();
    clock_.Advance(9.9);
    config_->Update();
    EXPECT_TRUE(fetch.IsPending());
    clock_.Advance(0.2);
    config_->Update();
    ASSERT_TRUE(fetch.IsRejected());
    EXPECT_TRUE(Engine::IsException<RemoteConfigFetchException>(fetch.error()));
    // The outer exception says that the fetch failed; the time-out is found one level inside.
    EXPECT_TRUE(Engine::IsException<Engine::TimeoutException>(Engine::InnerOf(fetch.error())));
    EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config_->GetValue("only_default").source, ConfigValueSource::Default);
    // The timed-out request must not linger in the client.
    EXPECT_EQ(http_->pendingCount(), 0u);
}

TEST_F(HttpRemoteConfigTest, AThrottledFetchHoldsFurtherFetchesBack) {
    Make();
    ArmFault({{"path", "/remote-config"}, {"status", 429}});
    FetchFails();
    EXPECT_EQ(config_->info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // 60 seconds is also what the base class falls back to when a throttled reply gives no usable
    // wait.
    EXPECT_EQ(config_->info().throttledEndTime, clock_.UtcNow() + std::chrono::seconds(60));
    auto held = config_->Fetch();
    ASSERT_TRUE(held.IsRejected()) << "refused without asking the server";
    // Nothing is pending because the refusal comes before a request is made.
    EXPECT_EQ(http_->pendingCount(), 0u);
    // Lands exactly on throttledEndTime, which already counts as past the throttle. This fetch
    // succeeds without disarming anything, as the armed fault served just the one request.
    clock_.Advance(60);
    EXPECT_TRUE(FetchOk());
}

TEST_F(HttpRemoteConfigTest, AnUnreadableStoredConfigurationFallsBackToTheDefaults) {
    // Stored before Make, because the constructor is what reads it.
    Prefs::SetString("platform.remoteconfig.active", "[not an object");
    Make();
    EXPECT_EQ(config_->GetValue("card_selling_enabled").source, ConfigValueSource::Default);
    // One error is logged, and the key is then removed, so the next start does not meet the same
    // text again.
    EXPECT_EQ(console_->Texts(Engine::LogType::Error).size(), 1u);
    EXPECT_FALSE(Prefs::HasKey("platform.remoteconfig.active"));
    HttpRemoteConfigOptions bad;
    bad.baseUrl = "file:///etc/passwd";
    EXPECT_THROW(HttpRemoteConfig(*http_, clock_, bad), Engine::ArgumentException);
}

}  // namespace
}  // namespace Tovu::Platform

// Every remote-configuration key read in its form: a good value, a bad one and a missing one.
#include "server/config/RemoteConfigKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/data/JsonParseError.h"
#include "platform/remoteconfig/IRemoteConfig.h"
#include "server/config/AppTrackingTransparencyConfigData.h"
#include "server/config/AppleSignInConfigData.h"
#include "server/config/BetMultiplierConfigData.h"
#include "server/config/CollectiblesConfigData.h"
#include "server/config/ConfigService.h"
#include "server/config/CovelStoryConfigData.h"
#include "server/config/FtueTargetData.h"
#include "server/config/NotificationsConfigsData.h"
#include "server/config/RateUsConfig.h"
#include "server/data/AutoSpinConfigData.h"
#include "server/data/GuestAvatarsConfig.h"

namespace Tovu::Services {
namespace {

using Platform::ConfigValue;
using Platform::ConfigValueSource;

// Values set by hand, as the hosted service would hold them after an activation.
class ValuesRemoteConfig final : public Platform::IRemoteConfig {
public:
    // The defaults are dropped, so a key left out of values is missing for the service as well: no
    // built-in default can stand in for it in these tests.
    Engine::Promise<> SetDefaults(std::map<std::string, std::string>) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> Fetch() override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<bool> Activate() override { return Engine::Promise<bool>::Resolved(false); }
    // A key present in values is marked as Remote, even when its text is odd. An absent key gives
    // a default-constructed ConfigValue, which is how the tests produce a missing value.
    ConfigValue GetValue(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? ConfigValue{} : ConfigValue{it->second, ConfigValueSource::Remote};
    }
    std::vector<std::string> GetKeys() const override { return {}; }
    std::map<std::string, ConfigValue> GetAll() const override { return {}; }
    const Platform::RemoteConfigInfo& info() const override { return info_; }

    // Public, so that a test can swap the texts between two reads. The service holds this same
    // object and sees the new map on its next read, with no fetch or activation in between.
    std::map<std::string, std::string> values;

private:
    Platform::RemoteConfigInfo info_;
};

// One key: how its good value reads, a bad value, and what its reader gets then (and when it is missing).
struct KeyCase {
    std::string key;
    std::string good;
    std::function<void(const IConfigService&)> checkGood;
    // This text is also passed to checkFallback as its second argument, so it must not be the word
    // "missing", which stands there for an absent key.
    std::string bad;
    // The bad value is refused by the configuration service itself (logged, then null or the default).
    bool badIsLogged = false;
    // Checked for the bad value and for a missing value.
    std::function<void(const IConfigService&, const std::string& what)> checkFallback;
};

// T has to be spelled out at the call, because it cannot be deduced from a lambda passed as
// std::function. The caller supplies the comparison too, since not every record defines
// operator==.
template <class T>
KeyCase RecordCase(std::string key, std::string good, std::function<void(const T&)> check, std::string bad,
                   T fallback, std::function<bool(const T&, const T&)> same) {
    KeyCase c;
    // Copied and not moved, because the two lambdas below still capture key.
    c.key = key;
    c.good = std::move(good);
    c.checkGood = [key, check](const IConfigService& config) {
        std::optional<T> value = config.GetValue<T>(key);
        // ASSERT_TRUE leaves this lambda on failure, so an empty optional is not dereferenced; the
        // calling test goes on with its next statement.
        ASSERT_TRUE(value.has_value()) << key;
        check(*value);
    };
    c.bad = std::move(bad);
    c.badIsLogged = true;
    // Reads the key exactly twice, once per GetValue overload. The overload with a default calls
    // the other one, so a bad value logs one line per read, and the bad-value test counts on two
    // lines. Another read here would break that count.
    c.checkFallback = [key, fallback, same](const IConfigService& config, const std::string& what) {
        EXPECT_FALSE(config.GetValue<T>(key).has_value()) << key << " " << what;
        EXPECT_TRUE(same(config.GetValue<T>(key, fallback), fallback)) << key << " " << what;
    };
    return c;
}

// For keys whose text the service does not parse, including those that hold JSON for a later
// reader. badIsLogged stays false, so a bad text must come back without a log line.
KeyCase TextCase(std::string key, std::string good, std::string bad) {
    KeyCase c;
    c.key = key;
    c.good = good;
    c.checkGood = [key, good](const IConfigService& config) {
        EXPECT_EQ(config.GetStringValue(key), good) << key;
    };
    c.bad = std::move(bad);
    // A text is handed over as it is, however odd: its reader judges it.
    c.checkFallback = [key](const IConfigService& config, const std::string& what) {
        // With a configuration service in place, a missing key reads as an empty text through both
        // overloads, and the caller's default is not used. For a bad value, what holds the bad
        // text itself, which must come back unchanged.
        if (what == "missing") {
            EXPECT_EQ(config.GetStringValue(key), "") << key;
            EXPECT_EQ(config.GetStringValue(key, "the caller's default"), "")
                << key << ": known to the service";
        } else {
            EXPECT_EQ(config.GetStringValue(key), what) << key;
        }
    };
    return c;
}

// The cases stand in the order of RemoteConfigKeys::All, because the first test compares the two
// position by position. A new key needs its case at the same place in this list.
std::vector<KeyCase> AllKeyCases() {
    using Slot::BetMultiplier::BetMultiplierConfigData;
    std::vector<KeyCase> cases;
    BetMultiplierConfigData builtInSteps;
    builtInSteps.superBetMultiplier = 5;
    builtInSteps.betSteps = {{0, 1}, {0, 2}};
    // The bad value is well-formed JSON with an object where betSteps needs a list, so parsing
    // succeeds and reading into the record fails. In the good value the larger of the multipliers
    // 1 and 5 gives the maximum of 5.
    cases.push_back(RecordCase<BetMultiplierConfigData>(
        "bet_steps",
        R"({"superBetMultiplier":5,
            "betSteps":[{"minSpins":0,"betMultiplier":1},{"minSpins":200,"betMultiplier":5}]})",
        [](const BetMultiplierConfigData& d) {
            EXPECT_EQ(d.superBetMultiplier, 5);
            EXPECT_EQ(d.betSteps, (std::vector<Slot::BetMultiplier::BetStep>{{0, 1}, {200, 5}}));
            EXPECT_EQ(d.MaxBetMultiplier(), 5);
        },
        R"({"betSteps": {"minSpins": 0}})", builtInSteps,
        [](const BetMultiplierConfigData& a, const BetMultiplierConfigData& b) {
            return a.betSteps == b.betSteps;
        }));
    // The good value is JSON, but the service hands it on as text, so even a text that is no JSON
    // is returned without an error.
    cases.push_back(TextCase("anticipation_map", R"({"Win":[20,20,10,50,0,0]})", "not json at all"));
    Data::AutoSpinConfigData fromSecondCovel;
    fromSecondCovel.unlockedAtCovel = 2;
    // The fallback of 2 differs from the good value's 3, so the two cannot be confused. The bad
    // value spells the number as a word in a string, which is not converted.
    cases.push_back(RecordCase<Data::AutoSpinConfigData>(
        "auto_spin_config", R"({"unlockedAtCovel":3})",
        [](const auto& d) { EXPECT_EQ(d.UnlockedAtCovel(), 3); }, R"({"unlockedAtCovel":"three"})",
        fromSecondCovel,
        [](const auto& a, const auto& b) { return a.unlockedAtCovel == b.unlockedAtCovel; }));
    // The undeclared member "extra" must not disturb the read. The bad value gives one bare
    // string, which is not taken as a list of one.
    cases.push_back(RecordCase<User::GuestAvatarsConfig>(
        "guest_avatars", R"({"guestAvatarsUrls":["http://a/1.png","http://a/2.png"],"extra":1})",
        [](const auto& d) {
            EXPECT_EQ(d.guestAvatarsUrls, (std::vector<std::string>{"http://a/1.png", "http://a/2.png"}));
        },
        R"({"guestAvatarsUrls":"http://a/1.png"})", User::GuestAvatarsConfig{},
        [](const auto& a, const auto& b) { return a.guestAvatarsUrls == b.guestAvatarsUrls; }));
    cases.push_back(TextCase("texts_dictionary", R"({"contexts":[]})", "{broken"));
    cases.push_back(TextCase("cards_dictionary", R"({"contexts":[]})", "{broken"));
    // The good value names no bundles, so the first full bundle id comes from the record's own
    // default. The string "yes" is refused for a boolean.
    cases.push_back(RecordCase<Collectibles::CollectiblesConfigData>(
        "collectibles_config", R"({"isEnabled":false,"visibleAtIndex":1})",
        [](const auto& d) {
            EXPECT_FALSE(d.isEnabled);
            EXPECT_EQ(d.visibleAtIndex, 1);
            EXPECT_EQ(d.unlocksAtIndex, 4) << "an absent member keeps its default";
            EXPECT_EQ(d.FullBundleIds().front(), "collectibles/set1");
        },
        R"({"isEnabled":"yes"})", Collectibles::CollectiblesConfigData{},
        [](const auto& a, const auto& b) {
            return a.isEnabled == b.isEnabled && a.bundleIds == b.bundleIds;
        }));
    // Here T is the vector itself, so the top level of the text must be an array. A single object
    // without the brackets is refused and not read as one target.
    cases.push_back(RecordCase<std::vector<Ftue::FtueTargetData>>(
        "ftue_targets_data", R"([{"displayName":"Rex","imageUrl":"http://a/rex.png","amount":5000}])",
        [](const auto& d) {
            EXPECT_EQ(d, (std::vector<Ftue::FtueTargetData>{{"Rex", "http://a/rex.png", 5000}}));
        },
        R"({"displayName":"Rex"})", std::vector<Ftue::FtueTargetData>{},
        [](const auto& a, const auto& b) { return a == b; }));
    cases.push_back(TextCase("ftue_steps_config", R"({"startingSpins":50})", "[unclosed"));
    // The fraction 1.5 does not fit the whole-number member idleTimeSec: it is refused, not cut
    // down to 1, and the whole record is lost with it.
    cases.push_back(RecordCase<Notifications::NotificationsConfigsData>(
        "notifications_configs", R"({"enabled":true,"enabledChannelsIds":["general"],"idleTimeSec":60})",
        [](const auto& d) {
            EXPECT_TRUE(d.enabled);
            EXPECT_EQ(d.enabledChannelsIds, (std::vector<std::string>{"general"}));
            EXPECT_EQ(d.idleTimeSec, 60);
            EXPECT_FALSE(d.incomeNotificationEnabled) << "absent reads as false";
        },
        R"({"idleTimeSec":1.5})", Notifications::NotificationsConfigsData{},
        [](const auto& a, const auto& b) { return a.enabled == b.enabled; }));
    RateUs::RateUsConfig assetDefault;
    // A fresh RateUsConfig has an empty androidUrl, so finding this address after a bad value
    // proves that the caller's default came back and not a newly built record.
    assetDefault.androidUrl = "https://store.example/tovu";
    // A list in the text replaces the default list: [3] leaves just 3, not 2, 4, 6, 10 and 3. The
    // absent gap keeps its 5. The bad text is no JSON, so it already fails in ParseJsonText.
    cases.push_back(RecordCase<RateUs::RateUsConfig>(
        "rate_us", R"({"covelCompleteIndices":[3],"enableRateUs":false})",
        [](const auto& d) {
            EXPECT_EQ(d.covelCompleteIndices, (std::vector<std::int32_t>{3}));
            EXPECT_FALSE(d.enableRateUs);
            EXPECT_EQ(d.covelGapBetweenOffers, 5);
        },
        "rate us!", assetDefault, [](const auto& a, const auto& b) { return a.androidUrl == b.androidUrl; }));
    // The number 1 is not accepted as true.
    cases.push_back(RecordCase<Covel::CovelStoryConfigData>(
        "covel_story", R"({"enabled":true})", [](const auto& d) { EXPECT_TRUE(d.enabled); },
        R"({"enabled":1})", Covel::CovelStoryConfigData{},
        [](const auto& a, const auto& b) { return a.enabled == b.enabled; }));
    // An array at the top level is refused where the record needs an object.
    cases.push_back(RecordCase<Login::AppleSignInConfigData>(
        "apple_sign_in", R"({"enabled":true})", [](const auto& d) { EXPECT_TRUE(d.enabled); },
        R"(["enabled"])", Login::AppleSignInConfigData{},
        [](const auto& a, const auto& b) { return a.enabled == b.enabled; }));
    // The bad text lacks its closing brace. Although isEnabled stands complete before the break,
    // nothing of the record is kept and the read gives null.
    cases.push_back(RecordCase<AppTracking::AppTrackingTransparencyConfigData>(
        "app_tracking_transparency_config", R"({"isEnabled":true,"location":"PostLogin"})",
        [](const auto& d) {
            EXPECT_TRUE(d.isEnabled);
            EXPECT_EQ(d.Location(), AppTracking::AppTrackingTransparencyLocations::PostLogin);
        },
        R"({"isEnabled":true,"location":1)", AppTracking::AppTrackingTransparencyConfigData{},
        [](const auto& a, const auto& b) { return a.isEnabled == b.isEnabled; }));
    // Two spaces count as a text of their own: they come back untrimmed and are not treated as
    // empty.
    cases.push_back(TextCase("invite_friends_af_template", "tovu-invite", "  "));
    cases.push_back(TextCase("brag_attack_link", "https://tovu.test/brag/attack", "not a url"));
    cases.push_back(TextCase("brag_loot_link", "https://tovu.test/brag/loot", "not a url"));
    cases.push_back(TextCase("brag_covel_complete_link", "https://tovu.test/brag/covel", "not a url"));
    cases.push_back(TextCase("brag_after_party_link", "https://tovu.test/brag/party", "not a url"));
    {
        // Built by hand, because the helpers read records and texts, not booleans. badIsLogged
        // stays false: "perhaps" and a missing value both read as false, with no log line.
        KeyCase c;
        c.key = "card_selling_enabled";
        c.good = "true";
        c.checkGood = [](const IConfigService& config) {
            EXPECT_TRUE(config.GetBooleanValue("card_selling_enabled"));
        };
        c.bad = "perhaps";
        c.checkFallback = [](const IConfigService& config, const std::string& what) {
            EXPECT_FALSE(config.GetBooleanValue("card_selling_enabled")) << what;
        };
        cases.push_back(c);
    }
    cases.push_back(TextCase("updateUrl", "https://store.example/details?id=com.tovu", "x"));
    cases.push_back(TextCase("bundles_url", "http://127.0.0.1:1/bundles", "x"));
    {
        KeyCase c;
        c.key = "restart_session_time_sec";
        c.good = "60";
        c.checkGood = [](const IConfigService& config) {
            EXPECT_EQ(config.GetLongValue("restart_session_time_sec"), 60);
        };
        c.bad = "soon";
        // A text that is not a whole number reads as 0, which its reader counts as below 1.
        c.checkFallback = [](const IConfigService& config, const std::string& what) {
            EXPECT_EQ(config.GetLongValue("restart_session_time_sec"), 0) << what;
        };
        cases.push_back(c);
    }
    return cases;
}

class RemoteConfigKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        // The capture starts before the service is built, so lines logged during the set-up would
        // be caught too. The JSON null test relies on there being none, as it checks the log
        // without clearing it first.
        capture_ = std::make_unique<Testing::TestLogCapture>();
        remote_ = std::make_shared<ValuesRemoteConfig>();
        service_ = ConfigService::CreateWithBuiltInDefaults();
        // Neither Init nor FetchRemoteConfig is called: the reads below go straight to the values
        // held by remote_.
        service_->SetRemoteConfig(remote_);
    }
    void TearDown() override {
        capture_.reset();
        Engine::Console::Reset();
    }
    std::unique_ptr<Testing::TestLogCapture> capture_;
    std::shared_ptr<ValuesRemoteConfig> remote_;
    std::shared_ptr<ConfigService> service_;
};

TEST_F(RemoteConfigKeysTest, TheTableCoversEveryKeyOnce) {
    std::vector<KeyCase> cases = AllKeyCases();
    // Stops the test when the sizes differ, so that the loop cannot index past the end of All.
    ASSERT_EQ(cases.size(), RemoteConfigKeys::All.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].key, RemoteConfigKeys::All[i].key);
    }
}

TEST_F(RemoteConfigKeysTest, GoodValuesReadInTheirFormWithoutALogLine) {
    for (const auto& c : AllKeyCases()) {
        // The whole map is replaced, so the key under test is the sole one with a value.
        remote_->values = {{c.key, c.good}};
        // Lines from the previous key are dropped, so a failure is reported under the key that
        // caused it.
        capture_->Clear();
        c.checkGood(*service_);
        EXPECT_TRUE(capture_->CrashLines().empty()) << c.key;
    }
}

TEST_F(RemoteConfigKeysTest, BadValuesGiveTheFallbackAndRecordsLogTheExactLine) {
    for (const auto& c : AllKeyCases()) {
        remote_->values = {{c.key, c.bad}};
        capture_->Clear();
        c.checkFallback(*service_, c.bad);
        // Texts, the boolean and the number fall back without logging; the exact line is expected
        // just for values read through GetValue.
        if (!c.badIsLogged) {
            EXPECT_TRUE(capture_->CrashLines().empty()) << c.key;
            continue;
        }
        // Each of the two reads of the check logs once, with the parser's failure inside.
        const std::string line = "Cannot parse remote config with key " + c.key;
        EXPECT_EQ(capture_->CrashLines(), (std::vector<std::string>{line, line})) << c.key;
        const auto exceptions = capture_->Exceptions();
        // Guards the access to exceptions[0] below, which would be out of range if nothing had
        // been logged.
        ASSERT_EQ(exceptions.size(), 2u) << c.key;
        const auto* logged = Engine::AsException<Engine::Exception>(exceptions[0]);
        ASSERT_NE(logged, nullptr);
        EXPECT_EQ(std::string(logged->what()), line);
        // The inner failure must be a JsonParseError for both kinds of bad value: text that is no
        // JSON, such as "rate us!", and sound JSON of the wrong shape, such as {"enabled":1}.
        EXPECT_TRUE(Engine::IsException<Engine::JsonParseError>(Engine::InnerOf(exceptions[0]))) << c.key;
    }
}

TEST_F(RemoteConfigKeysTest, MissingValuesGiveTheFallbackSilently) {
    for (const auto& c : AllKeyCases()) {
        remote_->values.clear();
        capture_->Clear();
        // The word must match the one TextCase compares with; another word would make it expect
        // that word as the key's value.
        c.checkFallback(*service_, "missing");
        EXPECT_TRUE(capture_->CrashLines().empty()) << c.key;
    }
}

TEST_F(RemoteConfigKeysTest, AJsonNullIsAMissingRecordNotAnError) {
    // The text is not empty and parses, so it is the is_null check in GetValue that gives null,
    // before the record is read.
    remote_->values = {{"covel_story", "null"}};
    EXPECT_FALSE(service_->GetValue<Covel::CovelStoryConfigData>("covel_story").has_value());
    EXPECT_TRUE(capture_->CrashLines().empty());
}

TEST_F(RemoteConfigKeysTest, WithoutAServiceTextsFallBackToTheCallersDefault) {
    // This is the one state in which the two-argument GetStringValue returns the caller's default;
    // with a service set, a missing key gives "" instead. The record read gives null without
    // parsing, because its text is empty.
    service_->SetRemoteConfig(nullptr);
    EXPECT_EQ(service_->GetStringValue("bundles_url"), "");
    EXPECT_EQ(service_->GetStringValue("bundles_url", "d"), "d");
    EXPECT_FALSE(service_->GetBooleanValue("card_selling_enabled"));
    EXPECT_EQ(service_->GetLongValue("restart_session_time_sec"), 0);
    EXPECT_FALSE(service_->GetValue<Covel::CovelStoryConfigData>("covel_story").has_value());
}

}  // namespace
}  // namespace Tovu::Services

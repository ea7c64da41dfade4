#include "services/analytics/FirebaseAnalyticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "platform/analytics/RecordingFirebaseAnalyticsClient.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"
#include "services/analytics/AnalyticsServiceTestSupport.h"

namespace Tovu::Analytics::Services {
namespace {

using Testing::MakeEvent;
using Testing::Texts;

class FirebaseAnalyticsServiceTest : public testing::Test {
protected:
    // Read by the provider lambda below at each call, so a test may change it after the service
    // has been built.
    std::optional<std::string> loginMethod_ = "facebook";
    std::shared_ptr<Platform::RecordingFirebaseAnalyticsClient> client_ =
        std::make_shared<Platform::RecordingFirebaseAnalyticsClient>();
    std::shared_ptr<Platform::RecordingCrashReporter> crash_ =
        std::make_shared<Platform::RecordingCrashReporter>();
    // Declared last because it is built from the client and reporter above. The lambda holds
    // `this`, so the service must not outlive the fixture.
    FirebaseAnalyticsService service_{client_, [this] { return loginMethod_; }, crash_};
};

TEST_F(FirebaseAnalyticsServiceTest, InitResolvesAtOnceAndDisposeCallsNothing) {
    EXPECT_TRUE(service_.Init().IsResolved());
    service_.Dispose();
    EXPECT_TRUE(client_->calls().empty());
}

TEST_F(FirebaseAnalyticsServiceTest, SetUserGivesTheIdToAnalyticsAndTheCrashReporterAndSetsTheLoginMethod) {
    const auto player = Testing::MakePlayer();
    service_.SetUser(*player);
    // The crash reporter is a separate recorder, so its id is checked here and does not appear
    // among the client's calls.
    EXPECT_EQ(crash_->userId(), "u-42");
    EXPECT_EQ(
        Texts(client_->calls()),
        (std::vector<std::string>{
            R"j({"service":"firebase","operation":"set_user_id","arguments":{"user_id":"u-42"}})j",
            R"j({"service":"firebase","operation":"set_user_property","arguments":{"name":"login_method","value":"facebook"}})j",
        }));

    // With no recognised sign-in the property is cleared.
    client_->Clear();
    // The service is not rebuilt; the next SetUser asks the provider again and sees the change.
    loginMethod_ = std::nullopt;
    service_.SetUser(*player);
    // Only the last call is compared, since SetUser sets the user id before the property.
    EXPECT_EQ(
        client_->calls().back().ToString(),
        R"j({"service":"firebase","operation":"set_user_property","arguments":{"name":"login_method","value":null}})j");
}

// The constructor's third argument is left out here, so the reporter is null and SetUser falls
// back to CrashReporter::Current().
TEST_F(FirebaseAnalyticsServiceTest, WithoutAReporterOfItsOwnTheProcessWideReporterGetsTheUserId) {
    auto current = std::make_shared<Platform::RecordingCrashReporter>();
    // Has to be in place before SetUser, because the current reporter is looked up during that
    // call and not in the constructor.
    const Tovu::Testing::ScopedGlobal reporter(&Platform::CrashReporter::SetCurrent,
                                               std::shared_ptr<Platform::ICrashReporter>(current), nullptr);
    // Shares the fixture's client but not its reporter. The empty provider also covers the case of
    // no login method, which gives the null value expected below.
    FirebaseAnalyticsService service(client_, {});
    service.SetUser(*Testing::MakePlayer());
    EXPECT_EQ(current->userId(), "u-42");
    EXPECT_EQ(
        client_->calls().back().ToString(),
        R"j({"service":"firebase","operation":"set_user_property","arguments":{"name":"login_method","value":null}})j");
}

TEST_F(FirebaseAnalyticsServiceTest, SetScreenNamesTheScreenAndItsClass) {
    service_.SetScreen("covel_map");
    // One name fills both arguments, so the screen's class equals its name.
    EXPECT_EQ(
        Texts(client_->calls()),
        std::vector<std::string>{
            R"j({"service":"firebase","operation":"set_current_screen","arguments":{"screen_name":"covel_map","screen_class":"covel_map"}})j"});
}

// An event name with the extra call it should cause.
struct NamedPropertyCase {
    const char* event;
    // The user property call made before the event's own, or none.
    const char* call;
};

// Gives GoogleTest a readable form of the parameter; it must stay in this struct's namespace to be
// found.
void PrintTo(const NamedPropertyCase& c, std::ostream* out) {
    *out << c.event;
}

// Takes the client and service from the fixture and adds the table's parameter.
class FirebaseEventNameTest : public FirebaseAnalyticsServiceTest,
                              public testing::WithParamInterface<NamedPropertyCase> {};

TEST_P(FirebaseEventNameTest, SomeEventNamesSetAUserPropertyFirst) {
    // "k" is not a user property key, so any property call must come from the event's name.
    auto event = MakeEvent(GetParam().event, {{"k", "v"}});
    service_.LogEvent(event);
    std::vector<std::string> expected;
    // A null `call` leaves log_event as the only expected call. Otherwise the property call comes
    // first, and comparing whole lists checks that order.
    if (GetParam().call) {
        expected.push_back(GetParam().call);
    }
    expected.push_back(R"j({"service":"firebase","operation":"log_event","arguments":{"name":")j" +
                       std::string(GetParam().event) + R"j(","parameters":{"k":"v"}}})j");
    EXPECT_EQ(Texts(client_->calls()), expected);
}

// "facebook_link" expects "facebook" because that is the fixture's login method, while the
// tutorial events expect the fixed text "true". "tutorial_step" shows that sharing the start of a
// name is not enough.
INSTANTIATE_TEST_SUITE_P(
    Names, FirebaseEventNameTest,
    testing::Values(
        NamedPropertyCase{
            "tutorial_completed",
            R"j({"service":"firebase","operation":"set_user_property","arguments":{"name":"tutorial_completed","value":"true"}})j"},
        NamedPropertyCase{
            "tutorial_started",
            R"j({"service":"firebase","operation":"set_user_property","arguments":{"name":"tutorial_started","value":"true"}})j"},
        NamedPropertyCase{
            "facebook_link",
            R"j({"service":"firebase","operation":"set_user_property","arguments":{"name":"login_method","value":"facebook"}})j"},
        NamedPropertyCase{"login", nullptr}, NamedPropertyCase{"tutorial_step", nullptr}),
    [](const testing::TestParamInfo<NamedPropertyCase>& info) { return std::string(info.param.event); });

// "login" sets no property by its name, so each property call here comes from a key.
TEST_F(FirebaseAnalyticsServiceTest, PropertyKeysBecomeUserPropertiesInTheListsOrderAndNeverParameters) {
    Events::AnalyticEvent event("login");
    // The keys are added in reverse, so calls that followed the event's own order would fail the
    // checks below.
    for (auto it = FirebaseAnalyticsService::UserPropertyKeys.rbegin();
         it != FirebaseAnalyticsService::UserPropertyKeys.rend(); ++it) {
        event.AddData(*it, std::string("value of ") + *it);
    }
    event.AddData("login_method", "guest");
    service_.LogEvent(event);

    const auto& calls = client_->calls();
    // One call for each of the 20 keys plus the final log_event makes 21. This is an ASSERT
    // because the loop below indexes into the calls and must not run past their end.
    ASSERT_EQ(calls.size(), FirebaseAnalyticsService::UserPropertyKeys.size() + 1);
    for (std::size_t i = 0; i < FirebaseAnalyticsService::UserPropertyKeys.size(); ++i) {
        const std::string key = FirebaseAnalyticsService::UserPropertyKeys[i];
        EXPECT_EQ(calls[i].operation, "set_user_property");
        EXPECT_EQ(calls[i].arguments["name"], key);
        // Each value names its own key, so a value paired with the wrong key would show.
        EXPECT_EQ(calls[i].arguments["value"], "value of " + key);
    }
    // "login_method" is no listed property key: on an event it stays a parameter.
    EXPECT_EQ(
        calls.back().ToString(),
        R"j({"service":"firebase","operation":"log_event","arguments":{"name":"login","parameters":{"login_method":"guest"}}})j");
}

// Repeats the list in full instead of deriving it, so adding, removing or reordering a key fails
// here and has to be done in both places. The order matters because it is the order of the user
// property calls.
TEST_F(FirebaseAnalyticsServiceTest, TheTwentyPropertyKeysAreFixed) {
    const std::vector<std::string> keys(FirebaseAnalyticsService::UserPropertyKeys.begin(),
                                        FirebaseAnalyticsService::UserPropertyKeys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"covel_name",
                                              "covel_index",
                                              "purchases_count_ltv",
                                              "signup_timestamp",
                                              "adgroup_id",
                                              "adset",
                                              "adset_id",
                                              "af_status",
                                              "campaign",
                                              "campaign_id",
                                              "is_first_launch",
                                              "media_source",
                                              "af_channel",
                                              "af_cpi",
                                              "costs_cents_USD",
                                              "orig_cost",
                                              "sets_completed",
                                              "has_challenge_active",
                                              "sets_open",
                                              "has_finished_all_covels"}));
}

// A value and what should be left of it after the cut; `name` only labels the test.
struct CutCase {
    const char* name;
    std::string value;
    std::string sent;
};

// Prints the label rather than the long strings, some of which hold bytes that are not valid
// UTF-8.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs no client or service, as CutToCharacters is static.
class FirebaseCutTest : public testing::TestWithParam<CutCase> {};

// The limit is passed as a number, so this tests the cutting alone; that LogEvent applies the same
// limit is checked in a later test.
TEST_P(FirebaseCutTest, ParametersAreCutToAHundredCharactersOnACharacterBoundary) {
    EXPECT_EQ(FirebaseAnalyticsService::CutToCharacters(GetParam().value, 100), GetParam().sent);
}

// Repeats a whole string, which the std::string(count, char) constructor cannot do for a character
// of several bytes. Zero times gives an empty string.
std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// The cases with 99 letters put the character under test exactly at the limit: the three-byte sign
// gives 102 bytes, the four-byte sign 103 and the invalid byte 100. The "b" after a hex escape is
// a separate literal because it is itself a hex digit and would otherwise be read as part of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Values, FirebaseCutTest,
    testing::Values(CutCase{"OneHundredFiftyCut", std::string(150, 'a'), std::string(100, 'a')},
                    CutCase{"OneHundredKept", std::string(100, 'a'), std::string(100, 'a')},
                    CutCase{"ShortKept", "short", "short"}, CutCase{"EmptyKept", "", ""},
                    // Characters, not bytes: 150 two-byte letters keep 100 of them (200 bytes).
                    CutCase{"TwoByteLettersCountOnce", Repeat("\xC3\xA9", 150), Repeat("\xC3\xA9", 100)},
                    // The hundredth character is a three-byte sign: kept whole, the rest cut.
                    CutCase{"NeverHalfACharacter", std::string(99, 'a') + "\xE2\x82\xAC" + "b",
                            std::string(99, 'a') + "\xE2\x82\xAC"},
                    CutCase{"FourByteSignKeptWhole", std::string(99, 'a') + "\xF0\x9F\x8E\xB0" + "zz",
                            std::string(99, 'a') + "\xF0\x9F\x8E\xB0"},
                    // A byte that is no valid UTF-8 counts as one character.
                    CutCase{"InvalidByteCountsOnce", std::string(99, 'a') + "\xFF" + "b",
                            std::string(99, 'a') + "\xFF"}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Uses one key from UserPropertyKeys and one that is not, with the same 150-letter value, so that
// only the route each takes can make the difference.
TEST_F(FirebaseAnalyticsServiceTest, LogEventCutsEveryParameterButNotTheUserProperties) {
    const std::string long150(150, 'c');
    auto event = MakeEvent("bonus_link_collected", {{"campaign", long150}, {"reward_gold_amount", long150}});
    service_.LogEvent(event);
    // One property call for "campaign", then log_event; the indexes below rely on this order.
    ASSERT_EQ(client_->calls().size(), 2u);
    EXPECT_EQ(client_->calls()[0].arguments["value"], long150);
    EXPECT_EQ(client_->calls()[1].arguments["parameters"]["reward_gold_amount"], std::string(100, 'c'));
    // A property key is moved, not duplicated: it must be missing from the parameters.
    EXPECT_FALSE(client_->calls()[1].arguments["parameters"].contains("campaign"));
    // The shared event keeps its whole values for the back ends after this one.
    EXPECT_EQ(*event.Find("reward_gold_amount"), long150);
}

}  // namespace
}  // namespace Tovu::Analytics::Services

/*
 * Checks the exact text an analytics call turns into, from the client method down to the line in a
 * file. A table of cases drives the local clients through one shared writer on a fake clock, so
 * the time in each line is fixed and whole lines can be compared. Separate tests check that the
 * Mixpanel token stays out of files and console, and that invalid UTF-8 still yields a line. Tests
 * that read files flush the writer first, since calls are queued before they are written.
 */
#include "platform/analytics/AnalyticsCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/time/Clock.h"
#include "platform/analytics/AnalyticsFileTestSupport.h"
#include "platform/analytics/LocalAppsFlyerClient.h"
#include "platform/analytics/LocalFirebaseAnalyticsClient.h"
#include "platform/analytics/LocalMixpanelClient.h"
#include "platform/analytics/RecordingMixpanelClient.h"

namespace Tovu::Platform {
namespace {

using Testing::ReadAll;
using Testing::ReadLines;

// The three local clients on one writer, as a single object a case can call into. Member order
// matters: the writer is given the clock's address and the clients are given the writer, so the
// clock must be declared first. Destruction runs in reverse, which leaves the clock alive until
// the clients and this struct's hold on the writer are gone.
struct LocalClients {
    explicit LocalClients(const std::filesystem::path& dir)
        : writer(std::make_shared<AnalyticsFileWriter>(dir, AnalyticsFileWriter::Settings{}, &clock)),
          firebase(writer),
          mixpanel(writer),
          appsflyer(writer) {}

    Engine::FakeClock clock;  // 2026-01-01T00:00:00Z
    std::shared_ptr<AnalyticsFileWriter> writer;
    LocalFirebaseAnalyticsClient firebase;
    LocalMixpanelClient mixpanel;
    LocalAppsFlyerClient appsflyer;
};

// One client call and the line it must produce. `service` must be one of the three names the test
// loops over, because it selects the file expected to hold the line. `line` leaves out the opening
// brace and the time, which kPrefix supplies.
struct LineCase {
    const char* name;
    std::function<void(LocalClients&)> call;
    const char* service;
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds the opening brace, the fake clock's start time and a trailing comma, so a case's `line`
// can follow directly. The result is one complete JSON object.
constexpr const char* kPrefix = R"({"time":"2026-01-01T00:00:00.000Z",)";

// The expected texts also pin the JSON types: a cleared property is null, while numbers and
// booleans stand without quotes. The timestamp 1767225600000 is larger than 32 bits can hold, so a
// narrowed value would fail its case.
std::vector<LineCase> LineCases() {
    return {
        {"FirebaseSetUserId", [](LocalClients& c) { c.firebase.SetUserId("u-42"); }, "firebase",
         R"("service":"firebase","operation":"set_user_id","arguments":{"user_id":"u-42"}})"},
        {"FirebaseSetUserProperty", [](LocalClients& c) { c.firebase.SetUserProperty("campaign", "spring"); },
         "firebase",
         R"("service":"firebase","operation":"set_user_property","arguments":{"name":"campaign","value":"spring"}})"},
        {"FirebaseClearUserProperty",
         [](LocalClients& c) { c.firebase.SetUserProperty("login_method", std::nullopt); }, "firebase",
         R"("service":"firebase","operation":"set_user_property","arguments":{"name":"login_method","value":null}})"},
        {"FirebaseSetCurrentScreen", [](LocalClients& c) { c.firebase.SetCurrentScreen("map", "map"); },
         "firebase",
         R"("service":"firebase","operation":"set_current_screen","arguments":{"screen_name":"map","screen_class":"map"}})"},
        {"FirebaseLogEventKeepsParameterOrder",
         [](LocalClients& c) {
             // The keys are deliberately not alphabetical: a sorting container would put reel_1
             // before win_type and fail the comparison.
             c.firebase.LogEvent("spin_result", {{"win_type", "big"}, {"reel_1", "7"}});
         },
         "firebase",
         R"("service":"firebase","operation":"log_event","arguments":{"name":"spin_result","parameters":{"win_type":"big","reel_1":"7"}}})"},
        {"MixpanelInitialise", [](LocalClients& c) { c.mixpanel.Initialise(); }, "mixpanel",
         R"("service":"mixpanel","operation":"initialise","arguments":{}})"},
        {"MixpanelDisable", [](LocalClients& c) { c.mixpanel.Disable(); }, "mixpanel",
         R"("service":"mixpanel","operation":"disable","arguments":{}})"},
        {"MixpanelIdentify", [](LocalClients& c) { c.mixpanel.Identify("u-42"); }, "mixpanel",
         R"("service":"mixpanel","operation":"identify","arguments":{"distinct_id":"u-42"}})"},
        {"MixpanelPeopleSetEmail", [](LocalClients& c) { c.mixpanel.PeopleSetEmail("a@b.c"); }, "mixpanel",
         R"("service":"mixpanel","operation":"people_set_email","arguments":{"email":"a@b.c"}})"},
        {"MixpanelPeopleSetName", [](LocalClients& c) { c.mixpanel.PeopleSetName("Ana B"); }, "mixpanel",
         R"("service":"mixpanel","operation":"people_set_name","arguments":{"name":"Ana B"}})"},
        {"MixpanelPeopleSetFirstName", [](LocalClients& c) { c.mixpanel.PeopleSetFirstName("Ana"); },
         "mixpanel",
         R"("service":"mixpanel","operation":"people_set_first_name","arguments":{"first_name":"Ana"}})"},
        {"MixpanelPeopleSetLastName", [](LocalClients& c) { c.mixpanel.PeopleSetLastName("B"); }, "mixpanel",
         R"("service":"mixpanel","operation":"people_set_last_name","arguments":{"last_name":"B"}})"},
        {"MixpanelPeopleSetText", [](LocalClients& c) { c.mixpanel.PeopleSet("login_method", "guest"); },
         "mixpanel",
         R"("service":"mixpanel","operation":"people_set","arguments":{"key":"login_method","value":"guest"}})"},
        {"MixpanelPeopleSetNumberIsAJsonNumber",
         [](LocalClients& c) { c.mixpanel.PeopleSet("signup_timestamp", std::int64_t{1767225600000}); },
         "mixpanel",
         R"("service":"mixpanel","operation":"people_set","arguments":{"key":"signup_timestamp","value":1767225600000}})"},
        {"MixpanelPeopleSetBooleanIsAJsonBoolean",
         [](LocalClients& c) { c.mixpanel.PeopleSet("has_finished_all_covels", false); }, "mixpanel",
         R"("service":"mixpanel","operation":"people_set","arguments":{"key":"has_finished_all_covels","value":false}})"},
        {"MixpanelPeopleSetOnce",
         [](LocalClients& c) { c.mixpanel.PeopleSetOnce("tutorial_completed", true); }, "mixpanel",
         R"("service":"mixpanel","operation":"people_set_once","arguments":{"key":"tutorial_completed","value":true}})"},
        {"MixpanelPeopleIncrement", [](LocalClients& c) { c.mixpanel.PeopleIncrement("covel_index", 1); },
         "mixpanel",
         R"("service":"mixpanel","operation":"people_increment","arguments":{"key":"covel_index","amount":1}})"},
        {"MixpanelTrack",
         [](LocalClients& c) {
             c.mixpanel.Track("login", {{"login_method", "guest"}});
         },
         "mixpanel",
         R"("service":"mixpanel","operation":"track","arguments":{"event":"login","properties":{"login_method":"guest"}}})"},
        {"AppsFlyerSetCustomerUserId", [](LocalClients& c) { c.appsflyer.SetCustomerUserId("u-42"); },
         "appsflyer",
         R"("service":"appsflyer","operation":"set_customer_user_id","arguments":{"customer_user_id":"u-42"}})"},
        {"AppsFlyerSendEvent",
         [](LocalClients& c) {
             // Again out of alphabetical order, b before a, to show that this client keeps the
             // caller's order too.
             c.appsflyer.SendEvent("af_login", {{"b", "2"}, {"a", "1"}});
         },
         "appsflyer",
         R"("service":"appsflyer","operation":"send_event","arguments":{"name":"af_login","values":{"b":"2","a":"1"}}})"},
    };
}

class AnalyticsCallLineTest : public testing::TestWithParam<LineCase> {};

// Runs one case in a fresh folder, then looks at all three service files, so a call that also
// lands in another service's file fails as well.
TEST_P(AnalyticsCallLineTest, EveryCallIsOneLineInItsServiceFile) {
    Engine::Console::Reset();
    Testing::TempDataDir dir;
    LocalClients clients(dir.path());
    GetParam().call(clients);
    // The files are read straight after this, so the queued call has to be written out first.
    clients.writer->Flush();

    for (const char* service : {"firebase", "mixpanel", "appsflyer"}) {
        const auto lines = ReadLines(clients.writer->PathOf(service));
        if (std::string(service) == GetParam().service) {
            // Comparing the whole vector checks the count as well as the text: a duplicate or an
            // extra line fails.
            EXPECT_EQ(lines, std::vector<std::string>{std::string(kPrefix) + GetParam().line});
        } else {
            // ReadLines gives no lines for a file that does not exist, so this passes whether the
            // other services' files are absent or empty.
            EXPECT_TRUE(lines.empty()) << service;
        }
    }
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, AnalyticsCallLineTest, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(AnalyticsCallTest, TheMixpanelTokenNeverReachesAFileOrTheLog) {
    Engine::Console::Reset();
    // Declared ahead of the clients, so it is already there when the token is handed over.
    Engine::RecordingConsoleSink console;
    Testing::TempDataDir dir;
    const std::string token = "mp-project-token-5f3a9c";
    const std::string masked =
        R"j({"service":"mixpanel","operation":"set_token","arguments":{"token":"(set)"}})j";
    {
        // The inner scope destroys the clients before the folder and the console entries are
        // searched, so output made during their teardown is searched too.
        LocalClients clients(dir.path());
        clients.mixpanel.SetToken(token);
        clients.mixpanel.Initialise();
        clients.writer->Flush();
        // substr(1) drops the opening brace of `masked`, because kPrefix brings its own:
        // {"time":..., is followed directly by "service":"mixpanel". SetToken was called before
        // Initialise, so its line is the first.
        EXPECT_EQ(ReadLines(clients.writer->PathOf("mixpanel")).front(), kPrefix + masked.substr(1));
    }
    // Searches the whole folder tree, not just the Mixpanel file, so a token written under another
    // name is found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        EXPECT_EQ(ReadAll(entry.path()).find(token), std::string::npos) << entry.path();
    }
    for (const auto& entry : console.entries()) {
        EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
    }

    // The recording client keeps the same masked call, and the token only apart from its calls.
    RecordingMixpanelClient recording;
    recording.SetToken(token);
    // An assertion that ends the test on failure, since calls()[0] below needs an element to
    // exist.
    ASSERT_EQ(recording.calls().size(), 1u);
    EXPECT_EQ(recording.calls()[0].ToString(), masked);
    EXPECT_EQ(recording.token(), token);
}

TEST(AnalyticsCallTest, InvalidUtf8IsReplacedRatherThanLosingTheLine) {
    // The byte 0xFF cannot occur in valid UTF-8. In the nested braces, the JSON library reads a
    // list of pairs that each start with a string as an object, so `arguments` becomes
    // {"name":...,"parameters":...}.
    const AnalyticsCall call{
        "firebase", "log_event", {{"name", "x"}, {"parameters", AnalyticsCall::ObjectOf({{"k", "a\xff"}})}}};
    // The bad byte becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD, while the
    // "a" before it and the rest of the line stay intact.
    EXPECT_EQ(call.ToString(),
              "{\"service\":\"firebase\",\"operation\":\"log_event\",\"arguments\":{\"name\":\"x\","
              "\"parameters\":{"
              "\"k\":\"a\xEF\xBF\xBD\"}}}");
}

}  // namespace
}  // namespace Tovu::Platform

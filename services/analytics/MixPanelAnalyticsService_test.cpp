/*
 * Checks the Mixpanel service by comparing the JSON texts of the calls that a recording client
 * received, in order. A shared fixture supplies the client, the service and providers backed by
 * plain fields. Tests on the player call SetUser with those fields set or cleared, and a
 * parameterised suite runs LogEvent over event names, each paired with the person update expected
 * before the track call.
 */
#include "services/analytics/MixPanelAnalyticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/analytics/RecordingMixpanelClient.h"
#include "services/analytics/AnalyticsServiceTestSupport.h"

namespace Tovu::Analytics::Services {
namespace {

using Testing::MakeEvent;
using Testing::Texts;

class MixPanelAnalyticsServiceTest : public testing::Test {
protected:
    // The defaults of these three fields are known values, so a test that changes nothing gets the
    // optional properties written.
    std::optional<std::string> loginMethod_ = "facebook";
    int activeCovelIndex_ = 4;
    std::optional<std::string> facebookUserId_ = "fb-1001";
    // Must stay declared before service_, whose initialiser copies this pointer; members are built
    // in declaration order.
    std::shared_ptr<Platform::RecordingMixpanelClient> client_ =
        std::make_shared<Platform::RecordingMixpanelClient>();
    // The lambdas capture the fixture rather than the values, so a field assigned in a test body
    // is what the next service call sees.
    MixPanelAnalyticsService service_{client_, "mp-project-token",
                                      MixPanelAnalyticsService::Providers{
                                          [this] { return loginMethod_; },
                                          [this] { return activeCovelIndex_; },
                                          [this] { return facebookUserId_; },
                                      }};
};

// SetScreen is called between Init and Dispose, and the exact list of three calls shows that it
// sends nothing.
TEST_F(MixPanelAnalyticsServiceTest, InitSetsTheProjectTokenThenStartsTheClientAndDisposeDisablesIt) {
    EXPECT_TRUE(service_.Init().IsResolved());
    // The recorded call shows the token only as "(set)", so its real value has to be checked
    // through token().
    EXPECT_EQ(client_->token(), "mp-project-token");
    service_.SetScreen("covel_map");
    service_.Dispose();
    EXPECT_EQ(Texts(client_->calls()),
              (std::vector<std::string>{
                  R"j({"service":"mixpanel","operation":"set_token","arguments":{"token":"(set)"}})j",
                  R"j({"service":"mixpanel","operation":"initialise","arguments":{}})j",
                  R"j({"service":"mixpanel","operation":"disable","arguments":{}})j",
              }));
}

// The exact list fixes the order as well as the content: identify comes before the people calls,
// and the provider answers fb-1001, facebook and 4 each land under their own key.
TEST_F(MixPanelAnalyticsServiceTest, SetUserIdentifiesThePlayerAndSetsThePeopleProperties) {
    service_.SetUser(*Testing::MakePlayer());
    EXPECT_EQ(
        Texts(client_->calls()),
        (std::vector<std::string>{
            R"j({"service":"mixpanel","operation":"identify","arguments":{"distinct_id":"u-42"}})j",
            R"j({"service":"mixpanel","operation":"people_set_email","arguments":{"email":"ana@example.com"}})j",
            R"j({"service":"mixpanel","operation":"people_set_name","arguments":{"name":"Ana B"}})j",
            R"j({"service":"mixpanel","operation":"people_set_first_name","arguments":{"first_name":"Ana"}})j",
            R"j({"service":"mixpanel","operation":"people_set_last_name","arguments":{"last_name":"Bell"}})j",
            R"j({"service":"mixpanel","operation":"people_set_once","arguments":{"key":"fb_user_id","value":"fb-1001"}})j",
            R"j({"service":"mixpanel","operation":"people_set","arguments":{"key":"signup_timestamp","value":1767225600000}})j",
            R"j({"service":"mixpanel","operation":"people_set","arguments":{"key":"has_finished_all_covels","value":true}})j",
            R"j({"service":"mixpanel","operation":"people_set","arguments":{"key":"login_method","value":"facebook"}})j",
            R"j({"service":"mixpanel","operation":"people_set","arguments":{"key":"covel_index","value":4}})j",
        }));
}

// Covers three ways of not knowing a value: an empty Facebook id, a null one, and no providers at
// all. The login method is null and the covel index is -1 in the first two runs.
TEST_F(MixPanelAnalyticsServiceTest, SetUserLeavesOutWhatIsNotKnown) {
    loginMethod_ = std::nullopt;
    activeCovelIndex_ = -1;
    facebookUserId_ = "";
    const auto player = Testing::MakePlayer();
    service_.SetUser(*player);
    facebookUserId_ = std::nullopt;
    service_.SetUser(*player);

    // The empty braces leave all three provider functions empty. This second service shares
    // client_, so its calls join the same record.
    MixPanelAnalyticsService withoutProviders(client_, "t", {});
    withoutProviders.SetUser(*player);

    const auto texts = Texts(client_->calls());
    // Seven calls in each of three runs make 21. This is asserted first because the searches in
    // the loop would also pass on an empty record.
    ASSERT_EQ(texts.size(), 21u);  // identify, four names, two people sets; three times
    for (const auto& text : texts) {
        EXPECT_EQ(text.find("fb_user_id"), std::string::npos) << text;
        EXPECT_EQ(text.find("login_method"), std::string::npos) << text;
        // The has_finished_all_covels call does not trip this search, since "covels" is not
        // followed by "_index".
        EXPECT_EQ(text.find("covel_index"), std::string::npos) << text;
    }
}

// Pairs an event name with the JSON text of the person update it should cause. A null call means
// that tracking is the only call expected.
struct PeopleCase {
    const char* event;
    // The people call made before the event is tracked, or none.
    const char* call;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the event name for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const PeopleCase& c, std::ostream* out) {
    *out << c.event;
}

// Adds a parameter to the shared fixture, so one test body can use both GetParam and service_.
class MixPanelEventNameTest : public MixPanelAnalyticsServiceTest,
                              public testing::WithParamInterface<PeopleCase> {};

// For purchase_success the expected list holds two texts, the increment and then the track call;
// for login it holds the track call alone.
TEST_P(MixPanelEventNameTest, SomeEventNamesUpdateThePersonThenTheEventIsTrackedWithAllItsKeys) {
    auto event = MakeEvent(GetParam().event, {{"campaign", "spring"}, {"k", "v"}});
    service_.LogEvent(event);
    std::vector<std::string> expected;
    if (GetParam().call) {
        expected.push_back(GetParam().call);
    }
    // The event name is spliced between two raw strings: login gives "event":"login" followed by
    // the two properties. Both keys must come through whichever branch LogEvent took.
    expected.push_back(R"j({"service":"mixpanel","operation":"track","arguments":{"event":")j" +
                       std::string(GetParam().event) + R"j(","properties":{"campaign":"spring","k":"v"}}})j");
    EXPECT_EQ(Texts(client_->calls()), expected);
}

// The last two names have no branch in LogEvent, so they show that an unmatched event is still
// tracked. The lambda uses the event name as the test name, which GoogleTest limits to letters,
// digits and underscores; a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Names, MixPanelEventNameTest,
    testing::Values(
        PeopleCase{
            "facebook_link",
            R"j({"service":"mixpanel","operation":"people_set","arguments":{"key":"login_method","value":"facebook"}})j"},
        PeopleCase{
            "purchase_success",
            R"j({"service":"mixpanel","operation":"people_increment","arguments":{"key":"purchases_count_ltv","amount":1}})j"},
        PeopleCase{
            "token_sequence_completed",
            R"j({"service":"mixpanel","operation":"people_increment","arguments":{"key":"tokens_completed","amount":1}})j"},
        PeopleCase{
            "tutorial_completed",
            R"j({"service":"mixpanel","operation":"people_set_once","arguments":{"key":"tutorial_completed","value":true}})j"},
        PeopleCase{
            "covel_complete",
            R"j({"service":"mixpanel","operation":"people_increment","arguments":{"key":"covel_index","amount":1}})j"},
        PeopleCase{"login", nullptr}, PeopleCase{"first_time_deposit", nullptr}),
    [](const testing::TestParamInfo<PeopleCase>& info) { return std::string(info.param.event); });

// The event carries properties of its own, yet the record stays empty: neither a person update nor
// a track call is made.
TEST_F(MixPanelAnalyticsServiceTest, ATechnicalStepIsNotTracked) {
    auto event = MakeEvent("tech_step", {{"tech_step_class", "Tovu.Loading"}, {"tech_step_name", "start"}});
    service_.LogEvent(event);
    EXPECT_TRUE(client_->calls().empty());
}

}  // namespace
}  // namespace Tovu::Analytics::Services

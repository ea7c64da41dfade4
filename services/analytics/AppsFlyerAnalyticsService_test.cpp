/*
 * Drives the AppsFlyer service against a recording client and compares the calls it made, as text
 * or by event name. The fixture supplies one client and one service per test, and the
 * parameterized suite adds a table of event names with the names each is sent under. The last test
 * passes one event through this service and then the Firebase one, to show that the copied keys
 * travel on.
 */
#include "services/analytics/AppsFlyerAnalyticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/analytics/RecordingAppsFlyerClient.h"
#include "platform/analytics/RecordingFirebaseAnalyticsClient.h"
#include "services/analytics/AnalyticsServiceTestSupport.h"
#include "services/analytics/FirebaseAnalyticsService.h"

namespace Tovu::Analytics::Services {
namespace {

using Testing::MakeEvent;
using Testing::Texts;

class AppsFlyerAnalyticsServiceTest : public testing::Test {
protected:
    // The names of the events sent, in order.
    std::vector<std::string> SentNames() const {
        // Reads "name" from each recorded call, so it suits tests that only log events: the call
        // that sets the user id has no such argument.
        std::vector<std::string> names;
        for (const auto& call : client_->calls()) {
            names.push_back(call.arguments["name"]);
        }
        return names;
    }

    std::shared_ptr<Platform::RecordingAppsFlyerClient> client_ =
        std::make_shared<Platform::RecordingAppsFlyerClient>();
    // Declared after client_ because members are initialized in declaration order and the service
    // is built from that client.
    AppsFlyerAnalyticsService service_{client_};
};

TEST_F(AppsFlyerAnalyticsServiceTest, SetUserSetsTheCustomerUserIdAndNothingElseCallsTheClient) {
    EXPECT_TRUE(service_.Init().IsResolved());
    service_.SetScreen("covel_map");
    service_.Dispose();
    // Init, SetScreen and Dispose have all run by now, so an empty record covers the three of
    // them.
    EXPECT_TRUE(client_->calls().empty());

    service_.SetUser(*Testing::MakePlayer());
    EXPECT_EQ(
        Texts(client_->calls()),
        std::vector<std::string>{
            R"j({"service":"appsflyer","operation":"set_customer_user_id","arguments":{"customer_user_id":"u-42"}})j"});
}

// An event name and the names it should be sent under, in order; an empty list means the event is
// dropped.
struct SentCase {
    const char* event;
    std::vector<std::string> sentAs;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SentCase.
void PrintTo(const SentCase& c, std::ostream* out) {
    *out << c.event;
}

class AppsFlyerEventNameTest : public AppsFlyerAnalyticsServiceTest,
                               public testing::WithParamInterface<SentCase> {};

TEST_P(AppsFlyerEventNameTest, OnlyTheListedEventsAreSentUnderTheirServiceNames) {
    // No branch copies "k", so the data has no bearing on the result and only the event's name
    // decides what is sent.
    auto event = MakeEvent(GetParam().event, {{"k", "v"}});
    service_.LogEvent(event);
    EXPECT_EQ(SentNames(), GetParam().sentAs);
}

// The last six cases send nothing. "retention_d_3" and "retention_d_7" show that the retention
// names are matched whole, and "complete_covel" that the prefix needs its final underscore. Each
// event name doubles as the test's name, so the names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, AppsFlyerEventNameTest,
    testing::Values(
        SentCase{"covel_complete", {"covel_complete", "af_level_achieved"}},
        SentCase{"purchase_success", {"af_purchase"}}, SentCase{"signup", {"af_complete_registration"}},
        SentCase{"login", {"af_login"}}, SentCase{"tutorial_completed", {"af_tutorial_completion"}},
        SentCase{"invite_pressed", {"invite_pressed"}}, SentCase{"retention_d_1", {"retention_d_1"}},
        SentCase{"retention_d_6", {"retention_d_6"}}, SentCase{"brag_posted", {"brag_posted"}},
        SentCase{"facebook_link", {"facebook_link"}}, SentCase{"first_time_deposit", {"first_time_deposit"}},
        SentCase{"complete_covel_12", {"complete_covel_12"}}, SentCase{"retention_d_3", {}},
        SentCase{"retention_d_7", {}}, SentCase{"tech_step", {}}, SentCase{"purchase_start", {}},
        SentCase{"tutorial_started", {}}, SentCase{"complete_covel", {}}),
    [](const testing::TestParamInfo<SentCase>& info) { return std::string(info.param.event); });

TEST_F(AppsFlyerAnalyticsServiceTest, ARegistrationCarriesItsMethodUnderTheServicesKey) {
    auto event = MakeEvent("signup", {{"login_method", "guest"}});
    service_.LogEvent(event);
    // The source key stays and the copy follows it. The comparison is on text, so the order of the
    // keys counts too.
    EXPECT_EQ(
        Texts(client_->calls()),
        std::vector<std::string>{
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"af_complete_registration","values":{"login_method":"guest","af_registration_method":"guest"}}})j"});
}

TEST_F(AppsFlyerAnalyticsServiceTest, AKeyIsCopiedOnlyWhenItsSourceIsThere) {
    // Without "iap_id" and "currency_local", the purchase gains "af_revenue" alone.
    auto purchase = MakeEvent("purchase_success", {{"purchase_amount_local", "1.99"}});
    service_.LogEvent(purchase);
    // Without "completed_covel_id" there is no "af_level", yet both sends still happen.
    auto covel = MakeEvent("covel_complete", {{"experience_balance", "50"}});
    service_.LogEvent(covel);
    // An event with no data is still sent, with empty values.
    auto signup = MakeEvent("signup");
    service_.LogEvent(signup);
    // The extra parentheses around the expected vector keep the commas inside its braces from
    // splitting the macro's arguments.
    EXPECT_EQ(
        Texts(client_->calls()),
        (std::vector<std::string>{
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"af_purchase","values":{"purchase_amount_local":"1.99","af_revenue":"1.99"}}})j",
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"covel_complete","values":{"experience_balance":"50"}}})j",
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"af_level_achieved","values":{"experience_balance":"50","af_score":"50"}}})j",
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"af_complete_registration","values":{}}})j",
        }));
}

TEST_F(AppsFlyerAnalyticsServiceTest, CopiedKeysStayInTheSharedEventForTheBackEndsAfterIt) {
    auto firebaseClient = std::make_shared<Platform::RecordingFirebaseAnalyticsClient>();
    // Neither the login method provider nor a crash reporter is needed here, since logging
    // "purchase_success" uses neither.
    FirebaseAnalyticsService later(firebaseClient, {});
    auto event =
        MakeEvent("purchase_success",
                  {{"purchase_amount_local", "4.99"}, {"iap_id", "gold"}, {"currency_local", "EUR"}});
    // The order is the point of the test: the Firebase service must log second to find the keys
    // that this call adds to the event.
    service_.LogEvent(event);
    later.LogEvent(event);

    // The three added keys are not in Firebase's UserPropertyKeys, although some listed keys also
    // begin with "af_", so they arrive as parameters after the original ones.
    EXPECT_EQ(
        Texts(firebaseClient->calls()),
        std::vector<std::string>{
            R"j({"service":"firebase","operation":"log_event","arguments":{"name":"purchase_success","parameters":{"purchase_amount_local":"4.99","iap_id":"gold","currency_local":"EUR","af_revenue":"4.99","af_content_id":"gold","af_currency":"EUR"}}})j"});
    // "af_purchase" was only the name given to the client; the event keeps its own, which is what
    // the second service logs.
    EXPECT_EQ(event.Name(), "purchase_success");
}

}  // namespace
}  // namespace Tovu::Analytics::Services

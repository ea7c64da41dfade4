/*
 * Replays a few events through three back ends over recording clients and compares each client's
 * calls with literal texts. One event object passes through the back ends in a fixed order, so a
 * key that one of them adds or takes away would show in the calls of those after it. The texts are
 * compared whole, which pins the order of calls and of keys within a call. A second test checks
 * that each back end's Init is resolved on return.
 */
#include "services/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/RecordingAppsFlyerClient.h"
#include "platform/analytics/RecordingFirebaseAnalyticsClient.h"
#include "platform/analytics/RecordingMixpanelClient.h"
#include "platform/crashlog/RecordingCrashReporter.h"
#include "services/analytics/AnalyticsServiceTestSupport.h"
#include "services/analytics/AppsFlyerAnalyticsService.h"
#include "services/analytics/FirebaseAnalyticsService.h"
#include "services/analytics/MixPanelAnalyticsService.h"

namespace Tovu::Analytics::Services {
namespace {

using Testing::MakeEvent;
using Testing::Texts;

// The three back ends in the bridge's order, over recording clients.
struct BackEnds {
    // The clients are member initialisers, so they exist before this body hands them to the back
    // ends. The order of the push_backs is the order in which each event is passed on.
    BackEnds() {
        const LoginMethodProvider guest = [] { return std::optional<std::string>("guest"); };
        list.push_back(std::make_unique<FirebaseAnalyticsService>(firebase, guest, crash));
        // The providers return constants, so the results do not depend on a real sign-in or on
        // stored state.
        list.push_back(std::make_unique<MixPanelAnalyticsService>(
            mixpanel, "token",
            MixPanelAnalyticsService::Providers{guest, [] { return 3; },
                                                [] { return std::optional<std::string>(); }}));
        list.push_back(std::make_unique<AppsFlyerAnalyticsService>(appsflyer));
    }

    // What the bridge does with one event: every back end in turn, on the same event.
    void Replay(Events::AnalyticEvent event) {
        // The event came in by value: keys added here last for one replay only, while all three
        // back ends still work on the same copy.
        for (const auto& backEnd : list) {
            backEnd->LogEvent(event);
        }
    }

    // The clients are held here as well as given to the back ends, so a test can read the recorded
    // calls afterwards.
    std::shared_ptr<Platform::RecordingFirebaseAnalyticsClient> firebase =
        std::make_shared<Platform::RecordingFirebaseAnalyticsClient>();
    std::shared_ptr<Platform::RecordingMixpanelClient> mixpanel =
        std::make_shared<Platform::RecordingMixpanelClient>();
    std::shared_ptr<Platform::RecordingAppsFlyerClient> appsflyer =
        std::make_shared<Platform::RecordingAppsFlyerClient>();
    // Given to the Firebase back end alone; what it records is not compared here.
    std::shared_ptr<Platform::RecordingCrashReporter> crash =
        std::make_shared<Platform::RecordingCrashReporter>();
    std::vector<std::unique_ptr<AnalyticsService>> list;
};

TEST(AnalyticsServiceReplayTest, AHandfulOfEventsReachTheThreeServicesAsTheGoldenCalls) {
    // 140 letters and ten digits make 150 characters. Firebase is expected to get the first 100,
    // all of them x, and Mixpanel the full text, so digits at the end mean that nothing was cut.
    const std::string long150 = std::string(140, 'x') + "0123456789";
    const std::string cut100 = std::string(100, 'x');

    BackEnds backEnds;
    // The "campaign" key is the point here: Firebase should set it as a user property and leave it
    // out of the event's parameters, yet the back ends after it must still find it on the shared
    // event.
    backEnds.Replay(MakeEvent("purchase_success", {{"purchase_type", "IAP"},
                                                   {"purchase_amount_local", "4.99"},
                                                   {"currency_local", "USD"},
                                                   {"purchase_item_id", "gold_small"},
                                                   {"iap_id", "com.tovu.gold.small"},
                                                   {"campaign", "spring"}}));
    // Two retention events that differ only in the day: Firebase and Mixpanel get both, AppsFlyer
    // only day 6.
    backEnds.Replay(MakeEvent("retention_d_3"));
    backEnds.Replay(MakeEvent("retention_d_6"));
    backEnds.Replay(MakeEvent("error_event", {{"error_message", long150}}));
    // Expected at Firebase alone; neither of the other two lists has a call for it.
    backEnds.Replay(
        MakeEvent("tech_step", {{"tech_step_class", "Tovu.Loading"}, {"tech_step_name", "start"}}));
    // Fans out the most: one call at Firebase, a counter and an event at Mixpanel, and two events
    // at AppsFlyer.
    backEnds.Replay(
        MakeEvent("covel_complete",
                  {{"is_last_covel", "false"}, {"completed_covel_id", "7"}, {"experience_balance", "1200"}}));

    // Six events give seven calls, since the purchase sets its user property first and then logs
    // the event.
    EXPECT_EQ(
        Texts(backEnds.firebase->calls()),
        (std::vector<std::string>{
            R"j({"service":"firebase","operation":"set_user_property","arguments":{"name":"campaign","value":"spring"}})j",
            R"j({"service":"firebase","operation":"log_event","arguments":{"name":"purchase_success","parameters":{"purchase_type":"IAP","purchase_amount_local":"4.99","currency_local":"USD","purchase_item_id":"gold_small","iap_id":"com.tovu.gold.small"}}})j",
            R"j({"service":"firebase","operation":"log_event","arguments":{"name":"retention_d_3","parameters":{}}})j",
            R"j({"service":"firebase","operation":"log_event","arguments":{"name":"retention_d_6","parameters":{}}})j",
            R"j({"service":"firebase","operation":"log_event","arguments":{"name":"error_event","parameters":{"error_message":")j" +
                cut100 + R"j("}}})j",
            R"j({"service":"firebase","operation":"log_event","arguments":{"name":"tech_step","parameters":{"tech_step_class":"Tovu.Loading","tech_step_name":"start"}}})j",
            R"j({"service":"firebase","operation":"log_event","arguments":{"name":"covel_complete","parameters":{"is_last_covel":"false","completed_covel_id":"7","experience_balance":"1200"}}})j",
        }));

    // Seven calls again, but made up differently: no tech_step, and two counters, each raised just
    // before the event it belongs to is tracked.
    EXPECT_EQ(
        Texts(backEnds.mixpanel->calls()),
        (std::vector<std::string>{
            R"j({"service":"mixpanel","operation":"people_increment","arguments":{"key":"purchases_count_ltv","amount":1}})j",
            R"j({"service":"mixpanel","operation":"track","arguments":{"event":"purchase_success","properties":{"purchase_type":"IAP","purchase_amount_local":"4.99","currency_local":"USD","purchase_item_id":"gold_small","iap_id":"com.tovu.gold.small","campaign":"spring"}}})j",
            R"j({"service":"mixpanel","operation":"track","arguments":{"event":"retention_d_3","properties":{}}})j",
            R"j({"service":"mixpanel","operation":"track","arguments":{"event":"retention_d_6","properties":{}}})j",
            R"j({"service":"mixpanel","operation":"track","arguments":{"event":"error_event","properties":{"error_message":")j" +
                long150 + R"j("}}})j",
            R"j({"service":"mixpanel","operation":"people_increment","arguments":{"key":"covel_index","amount":1}})j",
            R"j({"service":"mixpanel","operation":"track","arguments":{"event":"covel_complete","properties":{"is_last_covel":"false","completed_covel_id":"7","experience_balance":"1200"}}})j",
        }));

    // Four calls. The purchase is renamed and gains af_ keys after its own: revenue 4.99 from the
    // local amount, the currency, and the content id from "iap_id", not from "purchase_item_id".
    // The completed covel is sent under its own name first, without af_ keys, and then again as a
    // level, with 7 taken from the covel id and 1200 from the experience balance.
    EXPECT_EQ(
        Texts(backEnds.appsflyer->calls()),
        (std::vector<std::string>{
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"af_purchase","values":{"purchase_type":"IAP","purchase_amount_local":"4.99","currency_local":"USD","purchase_item_id":"gold_small","iap_id":"com.tovu.gold.small","campaign":"spring","af_revenue":"4.99","af_content_id":"com.tovu.gold.small","af_currency":"USD"}}})j",
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"retention_d_6","values":{}}})j",
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"covel_complete","values":{"is_last_covel":"false","completed_covel_id":"7","experience_balance":"1200"}}})j",
            R"j({"service":"appsflyer","operation":"send_event","arguments":{"name":"af_level_achieved","values":{"is_last_covel":"false","completed_covel_id":"7","experience_balance":"1200","af_level":"7","af_score":"1200"}}})j",
        }));
}

TEST(AnalyticsServiceReplayTest, InitResolvesAtOnceForEveryBackEnd) {
    BackEnds backEnds;
    for (const auto& backEnd : backEnds.list) {
        // No frame runs in this test, so a promise that settles later would fail here. The name
        // goes into the message because the loop would otherwise hide which back end it was.
        EXPECT_TRUE(backEnd->Init().IsResolved()) << backEnd->name();
    }
}

}  // namespace
}  // namespace Tovu::Analytics::Services

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/IAppsFlyerClient.h"
#include "services/analytics/AnalyticsService.h"

namespace Tovu::Analytics::Services {

// The AppsFlyer back end: only the events attribution needs are sent, several under the service's standard
// names; every other event is dropped.
//
//   "covel_complete"        sent as itself, then "af_level" = "completed_covel_id" and "af_score" =
//                           "experience_balance" are added and it is sent again as "af_level_achieved"
//   "purchase_success"      "af_purchase", with "af_revenue" = "purchase_amount_local", "af_content_id" =
//                           "iap_id", "af_currency" = "currency_local"
//   "signup"                "af_complete_registration", with "af_registration_method" = "login_method"
//   "login"                 "af_login"
//   "tutorial_completed"    "af_tutorial_completion"
//   "invite_pressed", "retention_d_1", "retention_d_6", "brag_posted", "facebook_link", "first_time_deposit",
//   and any name beginning with "complete_covel_": under their own names
//
// A key is copied only when its source key is present, and the copies stay in the shared event, so the back
// ends after this one see them too. Each send carries all the data the event holds at that moment.
class AppsFlyerAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* CompletedCovelEventPrefix = "complete_covel_";

    explicit AppsFlyerAnalyticsService(std::shared_ptr<Platform::IAppsFlyerClient> client);

    // Resolved at once.
    Engine::Promise<> Init() override;
    void Dispose() override {}
    // The player's user id as the customer user id.
    void SetUser(const User::UserModel& userModel) override;
    void SetScreen(const std::string& /*screenName*/) override {}
    void LogEvent(Events::AnalyticEvent& analyticEvent) override;

    // Whether an event of this name is sent under its own name, unchanged.
    static bool IsSentAsItIs(std::string_view eventName);

private:
    void Send(const std::string& name, const Events::AnalyticEvent& analyticEvent);

    std::shared_ptr<Platform::IAppsFlyerClient> client_;
};

}  // namespace Tovu::Analytics::Services

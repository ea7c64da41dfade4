/*
 * Turns shared analytic events into AppsFlyer calls. LogEvent picks a branch by exact event name,
 * Copy adds extra keys to the event itself, and Send hands the client a name with whatever data
 * the event holds at that moment. Within a branch, the copies must therefore come before the Send
 * that needs them. A name without a branch goes to IsSentAsItIs, and if that refuses it the client
 * is not called.
 */
#include "services/analytics/AppsFlyerAnalyticsService.h"

#include <algorithm>
#include <array>

namespace Tovu::Analytics::Services {

namespace {

// Matched as whole names. The size is written out, so it must grow with the list; a size larger
// than the list would leave an empty entry that matches an empty event name.
constexpr std::array<std::string_view, 6> kSentAsTheyAre = {
    "invite_pressed", "retention_d_1", "retention_d_6", "brag_posted", "facebook_link", "first_time_deposit"};

// Adds `to` with the value of `from`, when the event carries `from`.
void Copy(Events::AnalyticEvent& analyticEvent, const std::string& to, const std::string& from) {
    if (const std::string* value = analyticEvent.Find(from)) {
        const std::string copied = *value;  // the data may move while the key is added
        analyticEvent.AddData(to, copied);
    }
}

}  // namespace

AppsFlyerAnalyticsService::AppsFlyerAnalyticsService(std::shared_ptr<Platform::IAppsFlyerClient> client)
    : AnalyticsService("AppsFlyerAnalyticsService"), client_(std::move(client)) {}

Engine::Promise<> AppsFlyerAnalyticsService::Init() {
    return Engine::Promise<>::Resolved();
}

void AppsFlyerAnalyticsService::SetUser(const User::UserModel& userModel) {
    client_->SetCustomerUserId(userModel.userStateConfig->value.uid);
}

void AppsFlyerAnalyticsService::LogEvent(Events::AnalyticEvent& analyticEvent) {
    const std::string& name = analyticEvent.Name();
    if (name == "covel_complete") {
        // Sent before the copies, so this call goes out without the keys added below: with
        // "experience_balance" = "50", only the second send also carries "af_score" = "50".
        Send(name, analyticEvent);
        Copy(analyticEvent, "af_level", "completed_covel_id");
        Copy(analyticEvent, "af_score", "experience_balance");
        Send("af_level_achieved", analyticEvent);
    } else if (name == "purchase_success") {
        Copy(analyticEvent, "af_revenue", "purchase_amount_local");
        Copy(analyticEvent, "af_content_id", "iap_id");
        Copy(analyticEvent, "af_currency", "currency_local");
        Send("af_purchase", analyticEvent);
    } else if (name == "signup") {
        Copy(analyticEvent, "af_registration_method", "login_method");
        Send("af_complete_registration", analyticEvent);
    } else if (name == "login") {
        Send("af_login", analyticEvent);
    } else if (name == "tutorial_completed") {
        Send("af_tutorial_completion", analyticEvent);
    } else if (IsSentAsItIs(name)) {
        Send(name, analyticEvent);
    }
}

bool AppsFlyerAnalyticsService::IsSentAsItIs(std::string_view eventName) {
    // The prefix includes its last underscore, so "complete_covel_12" passes and "complete_covel"
    // does not.
    return eventName.starts_with(CompletedCovelEventPrefix) ||
           std::find(kSentAsTheyAre.begin(), kSentAsTheyAre.end(), eventName) != kSentAsTheyAre.end();
}

void AppsFlyerAnalyticsService::Send(const std::string& name, const Events::AnalyticEvent& analyticEvent) {
    client_->SendEvent(name, analyticEvent.EventData());
}

}  // namespace Tovu::Analytics::Services

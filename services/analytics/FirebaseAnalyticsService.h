#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/IFirebaseAnalyticsClient.h"
#include "platform/crashlog/ICrashReporter.h"
#include "services/analytics/AnalyticsService.h"

namespace Tovu::Analytics::Services {

// The Firebase Analytics back end. The player's id goes to analytics and to the crash reporter; some keys of
// an event are player attributes and become user properties instead of parameters; long values are cut.
//
// LogEvent(event):
//   1. "tutorial_completed" sets the user property "tutorial_completed" to "true"; else "tutorial_started"
//      sets "tutorial_started" to "true"; else "facebook_link" sets "login_method" to the current method.
//   2. Each key of UserPropertyKeys the event carries, in that list's order, sets the user property of that
//      name to its value unchanged.
//   3. Every other key becomes a text parameter, in the event's order, cut to its first 100 characters.
//   4. The event is logged under its name with those parameters.
// A character is a Unicode code point of the UTF-8 text (a byte that is not valid UTF-8 counts as one), so a
// cut value never ends inside a character.
class FirebaseAnalyticsService final : public AnalyticsService {
public:
    static constexpr std::array<const char*, 20> UserPropertyKeys = {"covel_name",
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
                                                                     "has_finished_all_covels"};
    static constexpr const char* UPLoginMethod = "login_method";
    static constexpr const char* UPTutorialStarted = "tutorial_started";
    static constexpr const char* UPTutorialCompleted = "tutorial_completed";
    static constexpr std::size_t MaxParameterCharacters = 100;

    // `crashReporter` null: the process-wide crash reporter at each call (Platform::CrashReporter::Current).
    FirebaseAnalyticsService(std::shared_ptr<Platform::IFirebaseAnalyticsClient> client,
                             LoginMethodProvider loginMethod,
                             std::shared_ptr<Platform::ICrashReporter> crashReporter = nullptr);

    // Resolved at once.
    Engine::Promise<> Init() override;
    void Dispose() override {}
    // The player's user id as the analytics and the crash-report user id; the user property "login_method".
    void SetUser(const User::UserModel& userModel) override;
    // The current screen, with the name as its class too.
    void SetScreen(const std::string& screenName) override;
    void LogEvent(Events::AnalyticEvent& analyticEvent) override;

    // The first `maxCharacters` characters of `text` (see above).
    static std::string CutToCharacters(std::string_view text, std::size_t maxCharacters);
    static bool IsUserPropertyKey(std::string_view key);

private:
    std::optional<std::string> LoginMethod() const;

    std::shared_ptr<Platform::IFirebaseAnalyticsClient> client_;
    LoginMethodProvider loginMethod_;
    std::shared_ptr<Platform::ICrashReporter> crashReporter_;
};

}  // namespace Tovu::Analytics::Services

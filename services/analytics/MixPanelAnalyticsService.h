#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics/IMixpanelClient.h"
#include "services/analytics/AnalyticsService.h"

namespace Tovu::Analytics::Services {

// The Mixpanel back end: the player as a Mixpanel person with a few properties and counters, and every event
// but the technical steps tracked with its keys as text properties.
//
// SetUser(player): identify by the user id; people e-mail, name (the display name), first and last name;
// set once "fb_user_id"; set "signup_timestamp" (the account creation time in milliseconds since 1970 UTC, a
// number), "has_finished_all_covels" (a boolean), "login_method" (text) and "covel_index" (the active covel's
// position on the map, a number).
//
// LogEvent(event), by name first: "facebook_link" sets "login_method"; "purchase_success" increments
// "purchases_count_ltv"; "token_sequence_completed" increments "tokens_completed"; "tutorial_completed" sets
// once "tutorial_completed" to true; "covel_complete" increments "covel_index" (each by 1); "tech_step" stops
// there and is not tracked. Then the event is tracked under its name with all its keys.
//
// What the player model does not hold comes from providers read at each use. A value that is not known is
// left out rather than written empty: no login method (no recognised sign-in), no Facebook user id (a set
// once with an empty id would keep a later real one out) and no active covel (a position below 0).
class MixPanelAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* LoginMethod = "login_method";
    static constexpr const char* TokensCompleted = "tokens_completed";

    struct Providers {
        LoginMethodProvider loginMethod;
        // The active covel's position on the map; below 0 when not known.
        std::function<int()> activeCovelIndex;
        // The player's Facebook user id; null (or empty) when not linked.
        std::function<std::optional<std::string>()> facebookUserId;
    };

    // `projectToken` is the Mixpanel project's token from the client configuration; it is handed to the
    // client only and never logged.
    MixPanelAnalyticsService(std::shared_ptr<Platform::IMixpanelClient> client, std::string projectToken,
                             Providers providers);

    // Sets the project token and starts the client; resolved at once.
    Engine::Promise<> Init() override;
    // Disables the client.
    void Dispose() override;
    void SetUser(const User::UserModel& userModel) override;
    void SetScreen(const std::string& /*screenName*/) override {}
    void LogEvent(Events::AnalyticEvent& analyticEvent) override;

private:
    void SetLoginMethod();

    std::shared_ptr<Platform::IMixpanelClient> client_;
    std::string projectToken_;
    Providers providers_;
};

}  // namespace Tovu::Analytics::Services

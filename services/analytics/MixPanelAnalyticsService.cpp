/*
 * Turns player data and game events into calls on one shared Mixpanel client. SetUser writes the
 * person's properties, while LogEvent first updates the person for certain event names and then
 * tracks the event. Both use SetLoginMethod, so the login method is written the same way at
 * identification and after a Facebook link. Init hands the token over before it starts the client.
 */
#include "services/analytics/MixPanelAnalyticsService.h"

namespace Tovu::Analytics::Services {

MixPanelAnalyticsService::MixPanelAnalyticsService(std::shared_ptr<Platform::IMixpanelClient> client,
                                                   std::string projectToken, Providers providers)
    : AnalyticsService("MixPanelAnalyticsService"),
      client_(std::move(client)),
      projectToken_(std::move(projectToken)),
      providers_(std::move(providers)) {}

Engine::Promise<> MixPanelAnalyticsService::Init() {
    client_->SetToken(projectToken_);
    client_->Initialise();
    return Engine::Promise<>::Resolved();
}

void MixPanelAnalyticsService::Dispose() {
    client_->Disable();
}

void MixPanelAnalyticsService::SetUser(const User::UserModel& userModel) {
    const User::UserState& state = userModel.userStateConfig->value;
    // Identify goes first because Mixpanel attaches the people properties that follow to the
    // current distinct id.
    client_->Identify(state.uid);
    client_->PeopleSetEmail(state.email);
    client_->PeopleSetName(userModel.displayName->value);
    client_->PeopleSetFirstName(state.firsName);
    client_->PeopleSetLastName(state.lastName);
    // Calling an empty std::function throws std::bad_function_call, so the provider itself is
    // tested before its answer.
    if (providers_.facebookUserId) {
        if (std::optional<std::string> facebookUserId = providers_.facebookUserId();
            facebookUserId && !facebookUserId->empty()) {
            client_->PeopleSetOnce("fb_user_id", std::move(*facebookUserId));
        }
    }
    client_->PeopleSet("signup_timestamp", state.createDate);
    client_->PeopleSet("has_finished_all_covels", userModel.hasFinishedAllCovels);
    SetLoginMethod();
    if (providers_.activeCovelIndex) {
        // Position 0 is a real covel and is written; -1 leaves the stored property as it was.
        if (const int covelIndex = providers_.activeCovelIndex(); covelIndex >= 0) {
            client_->PeopleSet("covel_index", covelIndex);
        }
    }
}

void MixPanelAnalyticsService::LogEvent(Events::AnalyticEvent& analyticEvent) {
    const std::string& name = analyticEvent.Name();
    if (name == "facebook_link") {
        SetLoginMethod();
    } else if (name == "purchase_success") {
        client_->PeopleIncrement("purchases_count_ltv", 1);
    } else if (name == "token_sequence_completed") {
        client_->PeopleIncrement(TokensCompleted, 1);
    } else if (name == "tutorial_completed") {
        client_->PeopleSetOnce("tutorial_completed", true);
    } else if (name == "covel_complete") {
        // Works on the number SetUser wrote, so 4 becomes 5 without asking the activeCovelIndex
        // provider.
        client_->PeopleIncrement("covel_index", 1);
    } else if (name == "tech_step") {
        // Returning here skips the Track call below, which names without a branch still reach.
        return;
    }
    client_->Track(name, analyticEvent.EventData());
}

void MixPanelAnalyticsService::SetLoginMethod() {
    if (!providers_.loginMethod) {
        return;
    }
    if (std::optional<std::string> method = providers_.loginMethod()) {
        client_->PeopleSet(LoginMethod, std::move(*method));
    }
}

}  // namespace Tovu::Analytics::Services

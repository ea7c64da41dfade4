/*
 * Builds the bonus-link events on one shared helper, so each starts with its name and campaign;
 * only the collected event adds reward amounts. Nothing is sent here: the caller gets the event
 * and passes it on.
 */
#include "social/services/SocialAnalyticsEvents.h"

namespace Tovu::Social {

using Analytics::Events::AnalyticEvent;

namespace {

std::shared_ptr<AnalyticEvent> CampaignEvent(const char* name, const std::string& campaign) {
    auto event = std::make_shared<AnalyticEvent>(name);
    event->AddData(SocialAnalyticsEvents::CampaignKey, campaign);
    return event;
}

}  // namespace

std::shared_ptr<AnalyticEvent> SocialAnalyticsEvents::CreateBonusLinkCollectedEvent(
    const std::string& campaign, const Rewards::RewardItemList& rewards) {
    auto event = CampaignEvent(BonusLinkCollectedEvent, campaign);
    for (const auto& reward : rewards) {
        if (reward) {
            // The key is built from the reward's type: type "coins" with quantity 500 gives
            // "reward_coins_amount" with the text "500".
            event->AddData("reward_" + reward->type + "_amount", std::to_string(reward->quantity));
        }
    }
    return event;
}

std::shared_ptr<AnalyticEvent> SocialAnalyticsEvents::CreateBonusLinkExpiredEvent(
    const std::string& campaign) {
    return CampaignEvent(BonusLinkExpiredEvent, campaign);
}

std::shared_ptr<AnalyticEvent> SocialAnalyticsEvents::CreateBonusLinkAlreadyCollectedEvent(
    const std::string& campaign) {
    return CampaignEvent(BonusLinkAlreadyCollectedEvent, campaign);
}

}  // namespace Tovu::Social

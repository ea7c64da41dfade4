#pragma once

#include <memory>
#include <string>

#include "core/analytics/AnalyticEvent.h"
#include "server/data/RewardItem.h"

namespace Tovu::Social {

// The analytics events the social services send, with their names and keys exactly as the analytics
// services receive them. Stateless; every creator returns a new event.
class SocialAnalyticsEvents {
public:
    SocialAnalyticsEvents() = delete;

    static constexpr const char* BonusLinkCollectedEvent = "bonus_link_collected";
    static constexpr const char* BonusLinkExpiredEvent = "bonus_link_expired";
    static constexpr const char* BonusLinkAlreadyCollectedEvent = "bonus_link_already_collected";
    static constexpr const char* CampaignKey = "campaign";

    // "campaign", then "reward_<type>_amount" = the granted quantity of every reward (null entries skipped).
    static std::shared_ptr<Analytics::Events::AnalyticEvent> CreateBonusLinkCollectedEvent(
        const std::string& campaign, const Rewards::RewardItemList& rewards);
    static std::shared_ptr<Analytics::Events::AnalyticEvent> CreateBonusLinkExpiredEvent(
        const std::string& campaign);
    static std::shared_ptr<Analytics::Events::AnalyticEvent> CreateBonusLinkAlreadyCollectedEvent(
        const std::string& campaign);
};

}  // namespace Tovu::Social

#pragma once

#include "testserver/Model.h"
#include "testserver/World.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Tovu::TestServer {

// Builders of the reply records, member for member as the client reads them. The server never shares
// record types with the client: a misspelt member on either side shows up in the other's tests.
// Addresses are resolved here ("{BASE_URL}" becomes the server's address).
class Wire {
public:
    using json = nlohmann::json;

    static json RewardItem(const World& world, const Reward& reward);
    static json RewardItems(const World& world, const std::vector<Reward>& rewards);
    static json ClaimedRewards(const World& world, const std::vector<ClaimedReward>& claimed);
    static json ClaimableRewards(const World& world, const Player& player);

    static json BuildingData(const World& world, const Player& player, std::size_t index);
    static json CovelData(const World& world, const Player& player);
    static json PetProgress(const Pet& pet);
    static json UserData(const World& world, const Player& player);
    static json SpinData(
        const Player& player);  // the {amount, maxAmount, ...} form of rewards and card sales

    static json TargetData(const World& world, const std::string& uid);  // null when there is no target
    static json NextLootTarget(const World& world, const Player& player);
    static json Target(const World& world, const Player& target);
    static json ExternalUser(const World& world, const Player& player);
    static json Action(const World& world, const Player& player);  // the pending action; null when none

    static json CovelMap(const World& world, const Player& player);
    static json DailyIncome(const World& world, const Player& player);
    static json Friends(const World& world, const Player& player);
    static json Leaderboards(const World& world, const Player& player);
    static json UserGifts(const World& world, const Player& player);
    static json FriendRewards(const World& world, const Player& player);
    static json FacebookLinkRewards(const World& world);
    static json DailyGifts(const World& world, const Player& player);

    static json Store(const World& world);
    static json SpecialOffers(const World& world, const Player& player);
    static json PackagesMap(const World& world);

    static json Album(const World& world, const Player& player);
    static json Packs(const World& world, const Player& player);
    static json Tokens(const World& world, const Player& player);
    static json ChallengeConfig(const World& world);
    static json ChallengeState(const World& world, const Player& player);

    static json Reports(const World& world, const Player& player);
    static json Stories(const World& world, const Player& player);
    // Reports and stories are sent unread once; afterwards they count as read.
    static void MarkReportsRead(Player& player);

    static std::string Date(std::int64_t unixMs);
};

}  // namespace Tovu::TestServer

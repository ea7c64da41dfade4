/*
 * Brings back the player, friends, linking rewards and leaderboards in one reply once Facebook is
 * linked. Each block is optional, so test it before reading.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimedReward.h"
#include "server/data/ExternalUserData.h"
#include "server/data/LeaderboardsData.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/social/FriendRewardsData.h"

namespace Tovu::Services::API::Response {

// The reply of "/login/link/facebook".
struct LinkWithFacebookResponse {
    std::optional<UserDataResponse> UserData;
    std::optional<std::vector<User::ExternalUserData>> FriendsData;
    std::optional<std::vector<Rewards::ClaimedReward>> ClaimedRewards;  // the rewards for linking
    std::optional<Social::FriendRewardsData> friendRewards;
    std::optional<Tovu::LeaderboardsData> leaderboardsData;

    // A second argument gives the JSON name where it differs from the member, as with UserData and
    // "userData"; friendRewards goes under its own name.
    TOVU_JSON_RECORD(LinkWithFacebookResponse, (UserData, "userData"), (FriendsData, "friendsData"),
                     (ClaimedRewards, "claimedRewards"), (friendRewards), (leaderboardsData, "leaderboards"))
};

}  // namespace Tovu::Services::API::Response

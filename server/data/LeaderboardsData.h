#pragma once

#include <vector>

#include "engine/data/Json.h"
#include "server/data/ExternalUserData.h"

namespace Tovu {

// The server's leaderboards, each ranked best first.
struct LeaderboardsData {
    std::vector<User::ExternalUserData> global;
    std::vector<User::ExternalUserData> country;

    TOVU_JSON_RECORD(LeaderboardsData, (global), (country))
};

}  // namespace Tovu

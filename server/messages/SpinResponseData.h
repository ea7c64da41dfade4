#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ActionResponse.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/SpinResult.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/covel/CovelReportData.h"
#include "server/records/covel/UserStoryData.h"
#include "server/records/social/ChallengesStateData.h"

namespace Tovu::Slot::Response {

// The reply of "/spin".
struct SpinResponseData {
    std::optional<SpinResult> spinResult;
    // What the spin granted; a paying or defence result carries at least one and its effect shows the first.
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<Services::API::Response::UserDataResponse> userData;
    // Present for "attack" and "loot" results: the attack or loot action record, read by its type.
    std::shared_ptr<Services::API::Response::ActionResponse> actionData;
    std::optional<std::vector<Covel::CovelReportData>> covelReportData;
    std::optional<std::vector<Covel::UserStoryData>> covelStoryData;
    std::optional<Challenges::ChallengesStateData> challengesStateData;
    std::optional<std::vector<Rewards::ClaimableRewards>> claimableRewards;

    TOVU_JSON_RECORD(SpinResponseData, (spinResult), (claimedRewards), (userData), (actionData),
                     (covelReportData), (covelStoryData), (challengesStateData), (claimableRewards))

    // The summed quantities of the claimed rewards of type "gold".
    std::int64_t GetGoldAmount() const;
    // A reel shows the challenge symbol.
    bool HasChallengeSymbols() const;
    // Why the slot cannot play this reply, or empty when it can: a spin result with exactly three reels, a
    // claimed reward when the result pays ("gold", "big_gold", "spins", "defense") and an action record for
    // "attack" and "loot". The API client refuses an unplayable reply before anything of it is stored.
    std::string ValidationError() const;
    bool IsValid() const { return ValidationError().empty(); }
};

}  // namespace Tovu::Slot::Response

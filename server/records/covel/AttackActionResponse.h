#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ActionResponse.h"
#include "server/data/ExternalUserData.h"

namespace Tovu::Covel {

// The action of an "attack" or "superAttack" spin result.
struct AttackActionResponse : Services::API::Response::ActionResponse {
    // Players the attacker may take revenge on, offered beside the spin's own target.
    std::vector<User::ExternalUserData> revengeList;
    // The entry standing for the spin's own target in the revenge list; its uid is "RANDOM".
    std::optional<User::ExternalUserData> randomTarget;

    TOVU_JSON_RECORD_DERIVED(AttackActionResponse, Services::API::Response::ActionResponse, (revengeList),
                             (randomTarget))
};

}  // namespace Tovu::Covel

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/data/ActionResponse.h"
#include "server/records/covel/ICovelBundleIds.h"

namespace Tovu::Covel {

// What the slot machine hands to the attack feature: the action record of the spin that opened the attack.
struct AttackData {
    std::shared_ptr<Services::API::Response::ActionResponse> response;

    // The transition into the attack screen: the pack of the target's covel (empty without a response, a
    // target or a covel service) and the target, none without a response.
    std::string CovelBundleId() const {
        return response ? TargetCovelBundleId(response->target) : std::string();
    }
    const std::optional<Services::API::Response::Target>& Target() const {
        static const std::optional<Services::API::Response::Target> none;
        return response ? response->target : none;
    }
};

}  // namespace Tovu::Covel

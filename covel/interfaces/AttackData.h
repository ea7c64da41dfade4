#pragma once

#include <memory>

#include "server/data/ActionResponse.h"

namespace Tovu::Covel {

// What the slot machine hands to the attack feature: the action record of the spin that opened the attack.
struct AttackData {
    std::shared_ptr<Services::API::Response::ActionResponse> response;
};

}  // namespace Tovu::Covel

#pragma once

#include <string>

#include "engine/data/Json.h"

namespace Tovu::Social {

// A gift between the player and one friend.
struct AssociatedGift {
    std::string uid;
    Engine::UtcTime nextPossibleGiftDate{};  // when a gift of this type may be sent to that friend again

    TOVU_JSON_RECORD(AssociatedGift, (uid), (nextPossibleGiftDate))
};

}  // namespace Tovu::Social

#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::Social {

// The body of "/gifts/send" and "/gifts/collect": the friends concerned and the gift type ("gold" or
// "spins").
struct AbstractGiftsRequest {
    std::vector<std::string> userIds;
    std::string type;

    TOVU_JSON_RECORD(AbstractGiftsRequest, (userIds), (type))
};

}  // namespace Tovu::Social

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/covel/StoryData.h"

namespace Tovu::Covel {

// The stories about one other player, newest first.
struct UserStoryData {
    std::string uid;
    std::string profileImageUrl;
    std::string displayName;
    std::vector<std::shared_ptr<StoryData>> stories;

    TOVU_JSON_RECORD(UserStoryData, (uid), (profileImageUrl), (displayName), (stories))
};

}  // namespace Tovu::Covel

#pragma once

#include <vector>

#include "core/variables/VarType.h"
#include "server/records/covel/UserStoryData.h"

namespace Tovu::Covel {

// The latest stories the server sent, grouped by the other player (newest story first in each group). The
// state manager replaces the value whenever a reply carries stories.
class CovelStoryModel : public Core::VarType<std::vector<UserStoryData>> {
public:
    using VarType::VarType;

    // The number of players with stories.
    int Count() const;
    // True when the newest story of at least one player is unread. Older stories do not count: a player
    // whose newest story is read has nothing new, whatever came before it.
    bool HasNewStory() const;
};

}  // namespace Tovu::Covel

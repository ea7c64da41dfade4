#pragma once

#include <memory>
#include <string>

#include "engine/data/Json.h"
#include "server/records/covel/StoryData.h"

namespace Tovu::Covel {

// One entry of the viewed-stories history: the last story of one other player that the player has watched.
// The entry keeps its own copy of the story's plain fields (type, date, flags, snapshot), never the reply's
// object, so recording it does not change the story the screen shows.
struct LastUserStorySeen {
    std::string uid;
    std::shared_ptr<StoryData> storyData;

    LastUserStorySeen() = default;
    // Copies the story and rewrites its date text into the standard form of its parsed date, so that the
    // stored text reads back the same after a restart. Throws TovuException "Unable to parse DateTime into
    // StoryData, " and the text when the story's date does not parse.
    LastUserStorySeen(std::string uid, const StoryData& story);

    TOVU_JSON_RECORD(LastUserStorySeen, (uid), (storyData))
};

}  // namespace Tovu::Covel

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "covel/stories/LastUserStorySeen.h"
#include "engine/base/Object.h"
#include "server/records/covel/StoryData.h"
#include "server/records/covel/UserStoryData.h"
#include "server/state/IViewedStoriesHistory.h"

namespace Tovu::Covel {

// The stories the player has already watched: for each other player, the last story seen, at most one entry
// per player. It lives in the stored settings under PrefsKey as {"history": [{"uid": ..., "storyData":
// {...}},
// ...]} and is reloaded after every sign-in; every change is saved at once.
//
// Dates are compared as parsed UTC instants, so "12:00+01:00" and "11:00Z" are the same moment. Every stored
// entry holds a date that parses (entries are made only from stories whose dates parse, and entries read back
// without one are dropped), so the comparisons on the stored side never fail.
//
// Data asset: one object for the whole process. Main thread only.
class ViewedStoriesModel : public Engine::Object, public IViewedStoriesHistory {
public:
    static constexpr const char* Path = "ViewedStoriesModel";
    // The stored-settings key: the asset's own name. Fixed, so that filing the asset under a longer
    // resource path does not move the player's history to another key.
    static constexpr const char* PrefsKey = "ViewedStoriesModel";

    ViewedStoriesModel();

    // Replaces the history with the stored one. Nothing stored gives an empty history. A stored text that
    // does not read gives an empty history and an error line (the text stays until the next save); stored
    // entries without a story, with a date that does not parse or repeating a player are left out with an
    // error line. Never throws.
    void Load() override;
    // Writes the history to the stored settings and flushes them to the device.
    void Save();

    // Records a story the player has watched, then saves. A player without an entry gets one. A player with
    // an entry has it replaced only by a strictly later story that is not a "friendJoined" one: watching an
    // older story, one of the same moment, or a friend-joined story keeps the stored one. Throws
    // TovuException (and changes nothing) when the story's date does not parse.
    void InsertOrUpdate(const std::string& uid, const StoryData& storyData);

    // The stored story of the player, or null.
    std::shared_ptr<const StoryData> GetLastStory(const std::string& uid) const;

    // True when the player has stories the player has not watched: no entry yet, or the newest story (index
    // 0) is not the stored one (same type and same moment). A player without any story has nothing new.
    bool HasNewStories(const UserStoryData& user) const;

    // Empties the history and saves.
    void ClearData();

    // Keeps only the entries whose player is in the list and whose stored story's moment is that of one of
    // the player's stories there (a story whose date does not parse matches nothing); saves.
    void ClearUnusedUserStories(const std::vector<UserStoryData>& users);

    const std::vector<LastUserStorySeen>& History() const { return history_; }

private:
    LastUserStorySeen* Find(const std::string& uid);
    const LastUserStorySeen* Find(const std::string& uid) const;

    std::vector<LastUserStorySeen> history_;
};

}  // namespace Tovu::Covel

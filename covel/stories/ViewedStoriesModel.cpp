/*
 * Keeps the watched-story history in memory and mirrors it to the stored settings as JSON text.
 * Load parses that text, filters it through UsableEntries and fills history_; InsertOrUpdate,
 * ClearData and ClearUnusedUserStories change history_ and then call Save, which writes the whole
 * history again. Lookups are linear searches by uid through Find. The comparisons dereference
 * storyData without a check, relying on the filter and on the LastUserStorySeen constructor to
 * admit only entries with a story and a readable date.
 */
#include "covel/stories/ViewedStoriesModel.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "engine/data/Iso8601.h"
#include "engine/data/Json.h"
#include "engine/data/JsonParseError.h"
#include "engine/device/Prefs.h"
#include "server/records/covel/CovelStoryTypes.h"

namespace Tovu::Covel {

namespace {

using Core::Logger::TovuLogger;

// The stored text's shape.
struct StoredHistory {
    std::vector<LastUserStorySeen> history;
    TOVU_JSON_RECORD(StoredHistory, (history))
};

std::optional<Engine::UtcTime> DateOf(const StoryData& story) {
    return Engine::Iso8601::Parse(story.ReportDateText());
}

// Entries read back that the comparisons could not use: no story, a date that does not parse, or a second
// entry for the same player. The first entry of a player wins.
std::vector<LastUserStorySeen> UsableEntries(std::vector<LastUserStorySeen> entries, std::size_t& dropped) {
    std::vector<LastUserStorySeen> usable;
    std::unordered_set<std::string> seen;
    dropped = 0;
    for (auto& entry : entries) {
        // The order of the tests matters: the null check guards the dereference, and the uid is
        // marked as seen only for an entry that passed the first two. A damaged entry for a player
        // therefore does not block a good one for the same player further on.
        if (entry.storyData == nullptr || !DateOf(*entry.storyData) || !seen.insert(entry.uid).second) {
            ++dropped;
            continue;
        }
        usable.push_back(std::move(entry));
    }
    return usable;
}

}  // namespace

ViewedStoriesModel::ViewedStoriesModel() : Engine::Object(PrefsKey) {}

void ViewedStoriesModel::Load() {
    // Cleared before the read, so the early return for an empty text also leaves no entries from
    // an earlier load.
    history_.clear();
    try {
        const std::string text = Engine::Prefs::GetString(PrefsKey);
        if (text.empty()) {
            return;
        }
        const Engine::JsonValue json = Engine::ParseJsonText(text);
        if (!json.is_object()) {
            throw Engine::JsonParseError("",
                                         "expected an object, got " + Engine::Detail::DescribeJsonType(json));
        }
        // Read into a local first, so a failure halfway through the JSON does not leave half a
        // list in history_.
        StoredHistory stored;
        Engine::ReadJson(json, stored);
        std::size_t dropped = 0;
        history_ = UsableEntries(std::move(stored.history), dropped);
        if (dropped > 0) {
            TovuLogger::Error(std::to_string(dropped) +
                              " stored viewed-story entries could not be used and are left out");
        }
    } catch (...) {
        // A damaged stored value must not stop the sign-in: the player just sees every story as new.
        history_.clear();
        TovuLogger::Error(std::current_exception(), std::string("The stored viewed stories under \"") +
                                                        PrefsKey +
                                                        "\" could not be read; the history starts empty");
    }
}

void ViewedStoriesModel::Save() {
    StoredHistory stored{history_};
    Engine::Prefs::SetString(PrefsKey, Engine::ToJsonText(stored));
    Engine::Prefs::Save();
}

void ViewedStoriesModel::InsertOrUpdate(const std::string& uid, const StoryData& storyData) {
    // Made first: a story whose date does not parse fails here, before the history changes.
    LastUserStorySeen seen(uid, storyData);
    if (LastUserStorySeen* entry = Find(uid)) {
        const bool later = entry->storyData->ReportDate() < seen.storyData->ReportDate();
        // The type test applies only to replacement; a friend-joined story still becomes the first
        // entry of a player who has none.
        if (later && storyData.type != CovelStoryTypes::FriendJoined) {
            entry->storyData = std::move(seen.storyData);
        }
    } else {
        history_.push_back(std::move(seen));
    }
    // Reached even when the stored entry was kept, so each successful call costs one write and one
    // flush.
    Save();
}

std::shared_ptr<const StoryData> ViewedStoriesModel::GetLastStory(const std::string& uid) const {
    const LastUserStorySeen* entry = Find(uid);
    // The caller shares the entry's object. A later InsertOrUpdate swaps the pointer instead of
    // editing the story, so a story already handed out keeps its content.
    return entry != nullptr ? entry->storyData : nullptr;
}

bool ViewedStoriesModel::HasNewStories(const UserStoryData& user) const {
    if (user.stories.empty() || user.stories.front() == nullptr) {
        return false;
    }
    const auto stored = GetLastStory(user.uid);
    return stored == nullptr || !stored->Equals(*user.stories.front());
}

void ViewedStoriesModel::ClearData() {
    history_.clear();
    Save();
}

void ViewedStoriesModel::ClearUnusedUserStories(const std::vector<UserStoryData>& users) {
    const auto stillShown = [&users](const LastUserStorySeen& entry) {
        const auto storedDate = DateOf(*entry.storyData);
        return std::any_of(users.begin(), users.end(), [&](const UserStoryData& user) {
            return user.uid == entry.uid &&
                   std::any_of(user.stories.begin(), user.stories.end(), [&](const auto& story) {
                       // A date that does not parse gives an empty optional, which cannot equal
                       // storedDate because stored dates parse. Were both empty, they would
                       // compare equal and keep the entry.
                       return story != nullptr && DateOf(*story) == storedDate;
                   });
        });
    };
    std::erase_if(history_, [&](const LastUserStorySeen& entry) { return !stillShown(entry); });
    Save();
}

LastUserStorySeen* ViewedStoriesModel::Find(const std::string& uid) {
    const auto it = std::find_if(history_.begin(), history_.end(),
                                 [&uid](const LastUserStorySeen& entry) { return entry.uid == uid; });
    return it != history_.end() ? &*it : nullptr;
}

const LastUserStorySeen* ViewedStoriesModel::Find(const std::string& uid) const {
    // Casting const away selects the other overload; without the cast this call would recurse into
    // itself. The search changes nothing, and the result goes out as a pointer to const.
    return const_cast<ViewedStoriesModel*>(this)->Find(uid);
}

}  // namespace Tovu::Covel

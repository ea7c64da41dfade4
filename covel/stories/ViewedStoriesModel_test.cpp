/*
 * Exercises the watched-story history against an in-memory settings store, with log output
 * captured so that error lines can be counted. The fixture installs a new store for each test, and
 * Reloaded reads that store through a second model, which separates what was saved from what is
 * merely in memory. Tables of cases cover the replacement and newness rules; the stored-form tests
 * write raw text under the key and then call Load. The last test needs no store and checks
 * CovelStoryModel alone.
 */
#include "covel/stories/ViewedStoriesModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/testing/TestLogCapture.h"
#include "covel/stories/CovelStoryModel.h"
#include "engine/data/Iso8601.h"
#include "engine/data/Json.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "server/records/covel/AttackStoryData.h"

namespace Tovu::Covel {
namespace {

using Engine::Prefs;

// Goes through the JSON reader, as a server reply would, so the date text is kept exactly as
// given. That lets tests build stories with texts such as "soon" that do not parse.
std::shared_ptr<StoryData> Story(const std::string& type, const std::string& date, bool isRead = true) {
    auto story = std::make_shared<StoryData>();
    Engine::ReadJson(Engine::JsonValue{{"type", type}, {"reportDate", date}, {"isRead", isRead}}, *story);
    return story;
}

UserStoryData User(const std::string& uid, std::vector<std::shared_ptr<StoryData>> stories) {
    UserStoryData user;
    user.uid = uid;
    user.stories = std::move(stories);
    return user;
}

// The optional is dereferenced unchecked, so the text passed in must be a date that parses.
Engine::UtcTime At(const std::string& text) {
    return *Engine::Iso8601::Parse(text);
}

class ViewedStoriesModelTest : public testing::Test {
protected:
    void SetUp() override {
        capture_ = std::make_unique<Tovu::Testing::TestLogCapture>();
        // Held by the fixture as well as by Prefs, so a test can read flushCount and size from the
        // very store the model writes to.
        prefs_ = std::make_shared<Engine::MemoryPrefsStore>();
        Prefs::UseStore(prefs_);
    }
    void TearDown() override {
        Prefs::Reset();
        capture_.reset();
    }

    // The stored history as a fresh model reads it back.
    std::vector<LastUserStorySeen> Reloaded() {
        // This model starts with no history, so whatever it returns can only have come from the
        // stored text.
        ViewedStoriesModel fresh;
        fresh.Load();
        return fresh.History();
    }

    std::unique_ptr<Tovu::Testing::TestLogCapture> capture_;
    std::shared_ptr<Engine::MemoryPrefsStore> prefs_;
};

// ---- Recording a watched story ----

TEST_F(ViewedStoriesModelTest, InsertOrUpdateRules) {
    struct Case {
        const char* what;
        const char* storedType;  // null: the player has no entry yet
        const char* storedDate;
        const char* seenType;
        const char* seenDate;
        const char* expectType;
        const char* expectDate;
    };
    // Two rows show why instants are compared: 12:00+02:00 is 10:00Z, equal to the stored moment,
    // so the attack stays; 09:30-01:00 is 10:30Z, so the loot replaces it although its text sorts
    // before "10:00".
    const Case cases[] = {
        {"a player without an entry gets one", nullptr, nullptr, "attack", "2026-01-01T10:00:00Z", "attack",
         "2026-01-01T10:00:00Z"},
        {"a friend-joined story is stored when there is no entry", nullptr, nullptr, "friendJoined",
         "2026-01-01T10:00:00Z", "friendJoined", "2026-01-01T10:00:00Z"},
        {"a later story replaces the stored one", "attack", "2026-01-01T10:00:00Z", "loot",
         "2026-01-01T10:00:01Z", "loot", "2026-01-01T10:00:01Z"},
        {"an older story keeps the stored one", "attack", "2026-01-01T10:00:00Z", "loot",
         "2025-12-31T23:00:00Z", "attack", "2026-01-01T10:00:00Z"},
        {"a story of the same moment keeps the stored one", "attack", "2026-01-01T10:00:00Z", "loot",
         "2026-01-01T10:00:00Z", "attack", "2026-01-01T10:00:00Z"},
        {"the same moment written in another zone is not later", "attack", "2026-01-01T10:00:00Z", "loot",
         "2026-01-01T12:00:00+02:00", "attack", "2026-01-01T10:00:00Z"},
        {"moments compare as instants, not as texts", "attack", "2026-01-01T10:00:00Z", "loot",
         "2026-01-01T09:30:00-01:00", "loot", "2026-01-01T10:30:00Z"},
        {"a later friend-joined story never replaces", "attack", "2026-01-01T10:00:00Z", "friendJoined",
         "2026-03-01T10:00:00Z", "attack", "2026-01-01T10:00:00Z"},
    };
    for (const Case& c : cases) {
        // The store outlives each round of the loop, so it is emptied to keep one case's history
        // out of the next.
        Prefs::DeleteAll();
        ViewedStoriesModel model;
        if (c.storedType != nullptr) {
            model.InsertOrUpdate("p1", *Story(c.storedType, c.storedDate));
        }
        // A second player's entry, there to show that recording for p1 leaves it alone.
        model.InsertOrUpdate("other", *Story("attack", "2020-01-01T00:00:00Z"));
        // Taken after the setup records, which flush too, so that the difference below belongs to
        // the one call under test.
        const int flushes = prefs_->flushCount();
        model.InsertOrUpdate("p1", *Story(c.seenType, c.seenDate));

        // Two entries in every case, one for p1 and one for "other": a replacement must not append
        // a second p1.
        ASSERT_EQ(model.History().size(), 2u) << c.what;
        const auto last = model.GetLastStory("p1");
        ASSERT_NE(last, nullptr) << c.what;
        EXPECT_EQ(last->type, c.expectType) << c.what;
        EXPECT_EQ(last->ReportDate(), At(c.expectDate)) << c.what;
        EXPECT_EQ(model.GetLastStory("other")->type, "attack") << c.what << ": other players are untouched";
        EXPECT_EQ(prefs_->flushCount(), flushes + 1) << c.what << ": every record is saved";
        const auto stored = Reloaded();
        ASSERT_EQ(stored.size(), 2u) << c.what;
        // New entries go to the end and a replacement keeps its place. With a stored p1 that entry
        // was made first; without one, "other" was recorded before p1 and leads.
        EXPECT_EQ(stored[0].uid, c.storedType != nullptr ? "p1" : "other") << c.what;
    }
}

TEST_F(ViewedStoriesModelTest, AnEntryHoldsItsOwnCopyWithTheDateInStandardForm) {
    ViewedStoriesModel model;
    // Noon at +01:00 is 11:00Z, and the standard form also drops the zero fraction, so the copy's
    // text must differ from the original's.
    const auto story = Story("attack", "2026-01-01T12:00:00.000+01:00");
    model.InsertOrUpdate("p1", *story);

    const auto last = model.GetLastStory("p1");
    EXPECT_EQ(last->ReportDateText(), "2026-01-01T11:00:00Z");
    EXPECT_EQ(story->ReportDateText(), "2026-01-01T12:00:00.000+01:00") << "the shown story is not changed";
    EXPECT_NE(last.get(), story.get());
}

TEST_F(ViewedStoriesModelTest, AStoryWhoseDateDoesNotParseFailsAndChangesNothing) {
    ViewedStoriesModel model;
    model.InsertOrUpdate("p1", *Story("attack", "2026-01-01T10:00:00Z"));
    const int flushes = prefs_->flushCount();
    const std::string storedBefore = Prefs::GetString(ViewedStoriesModel::PrefsKey);

    // p1 has an entry and p2 has none, so the failure is checked for the replacing path and for
    // the inserting path.
    for (const char* uid : {"p1", "p2"}) {
        try {
            model.InsertOrUpdate(uid, *Story("loot", "next tuesday"));
            // Reached only if the call did not throw. It marks the test as failed but lets the
            // loop go on to the next player.
            ADD_FAILURE() << uid << ": expected a failure";
        } catch (const Core::Error::TovuException& e) {
            EXPECT_STREQ(e.what(), "Unable to parse DateTime into StoryData, next tuesday");
        }
    }
    ASSERT_EQ(model.History().size(), 1u);
    EXPECT_EQ(model.GetLastStory("p1")->type, "attack");
    EXPECT_EQ(model.GetLastStory("p2"), nullptr);
    EXPECT_EQ(prefs_->flushCount(), flushes);
    // Comparing the text as well as the flush count also catches a value that was set but not
    // flushed.
    EXPECT_EQ(Prefs::GetString(ViewedStoriesModel::PrefsKey), storedBefore);
}

// ---- New stories ----

TEST_F(ViewedStoriesModelTest, HasNewStoriesLooksAtTheNewestStoryOnly) {
    ViewedStoriesModel model;
    // The one stored entry for all the cases below: an attack at 10:00Z. HasNewStories is const,
    // so the cases can share this model.
    model.InsertOrUpdate("p1", *Story("attack", "2026-01-01T10:00:00Z"));

    struct Case {
        const char* what;
        UserStoryData user;
        bool expected;
    };
    // In the other-zone row 11:00+01:00 is 10:00Z, so type and moment both match and nothing is
    // new. The row with superAttack has the same moment but fails on the type, and "soon" has no
    // moment that could match.
    const Case cases[] = {
        {"a player without an entry is new", User("p2", {Story("attack", "2026-01-01T10:00:00Z")}), true},
        {"the stored story is the newest", User("p1", {Story("attack", "2026-01-01T10:00:00Z")}), false},
        {"the stored story in another zone's text",
         User("p1", {Story("attack", "2026-01-01T11:00:00+01:00"), Story("loot", "2025-01-01T10:00:00Z")}),
         false},
        {"a newer story at index 0",
         User("p1", {Story("loot", "2026-01-02T10:00:00Z"), Story("attack", "2026-01-01T10:00:00Z")}), true},
        {"same moment, another type", User("p1", {Story("superAttack", "2026-01-01T10:00:00Z")}), true},
        {"a newest story whose date does not parse", User("p1", {Story("attack", "soon")}), true},
        {"a player without stories has nothing new", User("p1", {}), false},
        {"nor has a player without stories and without an entry", User("p3", {}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.HasNewStories(c.user), c.expected) << c.what;
    }
}

// ---- Pruning and clearing ----

TEST_F(ViewedStoriesModelTest, ClearUnusedUserStoriesKeepsEntriesStillAmongTheirPlayersStories) {
    // Each entry is named after what happens to its player in the list below. All five hold the
    // same moment, 10:00Z on 1 January, so only the list decides which ones stay.
    ViewedStoriesModel model;
    model.InsertOrUpdate("older-still-shown", *Story("attack", "2026-01-01T10:00:00Z"));
    model.InsertOrUpdate("story-gone", *Story("loot", "2026-01-01T10:00:00Z"));
    model.InsertOrUpdate("player-gone", *Story("loot", "2026-01-01T10:00:00Z"));
    model.InsertOrUpdate("same-moment-other-text", *Story("loot", "2026-01-01T10:00:00Z"));
    model.InsertOrUpdate("bad-date-only", *Story("loot", "2026-01-01T10:00:00Z"));

    // The first player's match sits at index 1, which shows that older stories count here, unlike
    // in HasNewStories. 05:00-05:00 is 10:00Z and matches as well. The garbage date and the null
    // story match nothing, and "never-seen" must not gain an entry.
    const std::vector<UserStoryData> users = {
        User("older-still-shown",
             {Story("loot", "2026-01-03T10:00:00Z"), Story("attack", "2026-01-01T10:00:00Z")}),
        User("story-gone", {Story("loot", "2026-01-02T10:00:00Z")}),
        User("same-moment-other-text", {Story("loot", "2026-01-01T05:00:00-05:00")}),
        User("bad-date-only", {Story("loot", "garbage"), nullptr}),
        User("never-seen", {Story("loot", "2026-01-01T10:00:00Z")}),
    };
    const int flushes = prefs_->flushCount();
    model.ClearUnusedUserStories(users);

    std::vector<std::string> kept;
    for (const auto& entry : model.History()) {
        kept.push_back(entry.uid);
    }
    // Compared as an ordered list: pruning keeps the surviving entries in the order they were
    // recorded.
    EXPECT_EQ(kept, (std::vector<std::string>{"older-still-shown", "same-moment-other-text"}));
    EXPECT_EQ(prefs_->flushCount(), flushes + 1);
    EXPECT_EQ(Reloaded().size(), 2u);

    // With no players in the list no entry can match, so an empty list wipes the whole history, in
    // the store too.
    model.ClearUnusedUserStories({});
    EXPECT_TRUE(model.History().empty());
    EXPECT_TRUE(Reloaded().empty());
}

TEST_F(ViewedStoriesModelTest, ClearDataEmptiesTheStoredHistoryToo) {
    ViewedStoriesModel model;
    model.InsertOrUpdate("p1", *Story("attack", "2026-01-01T10:00:00Z"));
    model.ClearData();
    EXPECT_TRUE(model.History().empty());
    EXPECT_TRUE(Reloaded().empty());
    // With the entry gone, the same story that was just watched counts as new again.
    EXPECT_TRUE(model.HasNewStories(User("p1", {Story("attack", "2026-01-01T10:00:00Z")})));
}

// ---- Stored form ----

TEST_F(ViewedStoriesModelTest, SaveAndLoadRoundTripUnderTheAssetsName) {
    {
        // The inner block ends this model's life, so the second one below has only the stored text
        // to work from.
        ViewedStoriesModel model;
        // A derived record passed as a plain StoryData: the entry copies just the base part, and
        // that is what gets stored. The half second in its date has to survive storage for the
        // comparison after the reload.
        auto attack = std::make_shared<AttackStoryData>();
        Engine::ReadJson(Engine::JsonValue{{"type", "attack"}, {"reportDate", "2026-01-01T10:00:00.5Z"}},
                         *attack);
        model.InsertOrUpdate("p1", *attack);
        // A type name the client does not know must come back unchanged. Midnight at +03:00 is
        // 21:00Z on the day before, hence 31 January in the check after the reload.
        model.InsertOrUpdate("p2", *Story("someFutureType", "2026-02-01T00:00:00+03:00"));
        model.set_name("Models/ViewedStoriesModel");  // filed under a longer path: the key does not move
        model.InsertOrUpdate("p3", *Story("friendJoined", "2026-03-01T00:00:00Z"));
    }
    ASSERT_TRUE(Prefs::HasKey("ViewedStoriesModel"));
    // One key in the store means that the save made after the rename went to the same place as the
    // earlier ones.
    EXPECT_EQ(prefs_->size(), 1u);

    ViewedStoriesModel model;
    EXPECT_EQ(model.name(), "ViewedStoriesModel");
    model.Load();
    ASSERT_EQ(model.History().size(), 3u);
    // The entries come back in the order they were recorded.
    EXPECT_EQ(model.History()[0].uid, "p1");
    EXPECT_EQ(model.History()[1].uid, "p2");
    EXPECT_EQ(model.History()[2].uid, "p3");
    EXPECT_EQ(model.GetLastStory("p2")->type, "someFutureType");
    EXPECT_EQ(model.GetLastStory("p2")->ReportDate(), At("2026-01-31T21:00:00Z"));

    // The comparisons still hold after the restart.
    EXPECT_FALSE(model.HasNewStories(User("p1", {Story("attack", "2026-01-01T10:00:00.500Z")})));
    // Half a second later than the stored 10:00:00.5, so the story is new.
    EXPECT_TRUE(model.HasNewStories(User("p1", {Story("attack", "2026-01-01T10:00:01Z")})));
    // The replacement rule runs against a reloaded entry here: the 2025 story is older, so the
    // attack must stay.
    model.InsertOrUpdate("p1", *Story("loot", "2025-01-01T00:00:00Z"));
    EXPECT_EQ(model.GetLastStory("p1")->type, "attack");
    EXPECT_TRUE(capture_->CrashLines().empty());
}

TEST_F(ViewedStoriesModelTest, LoadReplacesTheHistoryAndNothingStoredIsEmpty) {
    ViewedStoriesModel model;
    model.InsertOrUpdate("p1", *Story("attack", "2026-01-01T10:00:00Z"));
    // Only the stored text is removed; the model still holds p1 in memory, and Load has to drop
    // it.
    Prefs::DeleteKey(ViewedStoriesModel::PrefsKey);  // another player signed in on this device
    model.Load();
    EXPECT_TRUE(model.History().empty());
    // A missing value is the normal state of a new player, so it must not be logged as an error.
    EXPECT_TRUE(capture_->CrashLines().empty());
}

TEST_F(ViewedStoriesModelTest, AStoredValueThatDoesNotReadGivesAnEmptyHistoryWithAnErrorLine) {
    // Three kinds of failure: the first two are not valid JSON, the next three are valid but not
    // an object, and the last three are objects with a field of the wrong type. All must end in
    // the same state and the same error line.
    const char* cases[] = {
        "not json",
        "{\"history\": [",
        "[1, 2]",
        "42",
        "null",
        "{\"history\": 5}",
        "{\"history\": [{\"uid\": 7}]}",
        "{\"history\": [{\"uid\": \"p1\", \"storyData\": {\"type\": \"attack\", \"reportDate\": 3}}]}",
    };
    for (const char* stored : cases) {
        // Emptied for each case, because the checks below expect exactly one line and one
        // exception.
        capture_->Clear();
        ViewedStoriesModel model;
        // Puts an entry in memory so that the check for an empty history proves that Load
        // discarded it. The call also saves, so the damaged text has to be written after it.
        model.InsertOrUpdate("p9", *Story("attack", "2026-01-01T10:00:00Z"));
        Prefs::SetString(ViewedStoriesModel::PrefsKey, stored);
        EXPECT_NO_THROW(model.Load()) << stored;
        EXPECT_TRUE(model.History().empty()) << stored;
        ASSERT_EQ(capture_->CrashLines().size(), 1u) << stored;
        EXPECT_EQ(
            capture_->CrashLines()[0],
            "The stored viewed stories under \"ViewedStoriesModel\" could not be read; the history starts "
            "empty");
        EXPECT_EQ(capture_->Exceptions().size(), 1u) << stored;
        // Load does not save, so the damaged text is still there until the next change to the
        // history overwrites it.
        EXPECT_EQ(Prefs::GetString(ViewedStoriesModel::PrefsKey), stored) << "left for inspection";
        EXPECT_TRUE(model.HasNewStories(User("p9", {Story("attack", "2026-01-01T10:00:00Z")}))) << stored;
    }
}

TEST_F(ViewedStoriesModelTest, StoredEntriesTheComparisonsCannotUseAreLeftOut) {
    // Six items go in and two come out. The filter counts three: the entry without a story, the
    // one dated "yesterday" and the second p1. The null item is not in that count, so it is gone
    // before the filter runs.
    Prefs::SetString(ViewedStoriesModel::PrefsKey, R"({"history": [
        {"uid": "no-story"},
        {"uid": "bad-date", "storyData": {"type": "attack", "reportDate": "yesterday"}},
        {"uid": "p1", "storyData": {"type": "attack", "reportDate": "2026-01-01T10:00:00Z"}},
        null,
        {"uid": "p1", "storyData": {"type": "loot", "reportDate": "2027-01-01T10:00:00Z"}},
        {"uid": "p2", "storyData": {"type": "loot", "reportDate": "2026-01-01T10:00:00Z"}}
    ]})");
    ViewedStoriesModel model;
    model.Load();
    ASSERT_EQ(model.History().size(), 2u);
    // The repeated entry is dated a year later, yet it loses: on loading, position decides and
    // dates are not compared.
    EXPECT_EQ(model.GetLastStory("p1")->type, "attack") << "the first entry of a player wins";
    EXPECT_EQ(model.GetLastStory("p2")->type, "loot");
    EXPECT_EQ(model.GetLastStory("bad-date"), nullptr);
    // One line gives the total; the dropped entries are not logged one by one.
    ASSERT_EQ(capture_->CrashLines().size(), 1u);
    EXPECT_EQ(capture_->CrashLines()[0], "3 stored viewed-story entries could not be used and are left out");

    // Nothing left can make a later comparison fail.
    EXPECT_NO_THROW(model.ClearUnusedUserStories({User("p1", {Story("attack", "2026-01-01T10:00:00Z")})}));
    // p2 is a usable entry but is not in the list passed in, so pruning leaves only p1.
    EXPECT_EQ(model.History().size(), 1u);
}

// ---- The covel story model ----

TEST(CovelStoryModelTest, CountAndNewStoryLookAtEachPlayersNewestStory) {
    struct Case {
        const char* what;
        std::vector<UserStoryData> users;
        int count;
        bool hasNew;
    };
    // The unread older loot in the second row must not make the result true. In the last row an
    // empty list and a null first story both count as players, giving 2, but neither is new.
    const Case cases[] = {
        {"no players", {}, 0, false},
        {"a read newest story hides an unread older one",
         {User("p1", {Story("attack", "2026-01-02T00:00:00Z", true),
                      Story("loot", "2026-01-01T00:00:00Z", false)})},
         1,
         false},
        {"one player's unread newest story",
         {User("p1", {Story("attack", "2026-01-02T00:00:00Z", true)}),
          User("p2", {Story("loot", "2026-01-01T00:00:00Z", false)})},
         2,
         true},
        {"players without stories count but are not new", {User("p1", {}), User("p2", {nullptr})}, 2, false},
    };
    for (const Case& c : cases) {
        CovelStoryModel model;
        // The value is set directly, standing in for the list that a server reply would bring.
        model.value = c.users;
        EXPECT_EQ(model.Count(), c.count) << c.what;
        EXPECT_EQ(model.HasNewStory(), c.hasNew) << c.what;
    }
}

}  // namespace
}  // namespace Tovu::Covel

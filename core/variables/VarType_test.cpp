/*
 * Checks the value assets against an in-memory settings store and a recording crash reporter, so
 * that stored texts, flushes and error lines can be inspected. The fixture installs both before a
 * test and removes them afterwards. One test uses SQLite stores on a temporary file instead, to
 * show that values outlive the store object that wrote them. The tests go from notification
 * through the stored form and its failures to the arithmetic, text and validity of the separate
 * kinds.
 */
#include "core/variables/VarType.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/variables/DateTimeVar.h"
#include "core/variables/FloatVar.h"
#include "core/variables/IntRangeVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/LongVar.h"
#include "core/variables/StringVar.h"
#include "core/variables/Vector3Var.h"
#include "engine/data/Iso8601.h"
#include "engine/device/Console.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/device/SqlitePrefsStore.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Core {
namespace {

namespace fs = std::filesystem;
using Engine::Prefs;
using Engine::Vec3;

// A record a game model might hold, with its own validity rule.
struct Spins : IValidatable {
    // Both counts start at zero, so a default record is invalid until maxSpins is raised.
    int spins = 0;
    int maxSpins = 0;
    std::vector<std::string> tags;
    bool IsValid() const override { return maxSpins > 0; }
    TOVU_JSON_RECORD(Spins, (spins), (maxSpins), (tags))
};

// Inherits no constructors, so tests build it empty and fill in the fields. No extern declaration
// covers VarType<Spins>, so the template is instantiated in this file.
class SpinsModel : public VarType<Spins> {};

// A type with no JSON form.
struct Opaque {
    int handle = 0;
};

// Store, reporter, logger and console are process-wide, which is why they are set up and put back
// around each test rather than passed to the assets.
class VarTypeTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
        // The fixture keeps its own pointer to the store it hands over, so that tests can look up
        // entries and count flushes directly.
        memory_ = std::make_shared<Engine::MemoryPrefsStore>();
        Prefs::UseStore(memory_);
    }
    void TearDown() override {
        // Prefs is reset before the folder is removed, because a SQLite store may still have its
        // file open there.
        Prefs::Reset();
        Platform::CrashReporter::SetCurrent(nullptr);
        Logger::TovuLogger::ResetStaticSetUpForTests();
        Engine::Console::Reset();
        if (!dir_.empty()) {
            // With an error code, a failed clean-up is ignored instead of throwing out of
            // TearDown.
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }

    // A SQLite store in a fresh temporary folder; the same path each call within a test.
    std::string DatabasePath() {
        if (dir_.empty()) {
            // mkdtemp rewrites the six trailing X characters in place, so it needs a writable
            // string that ends in them.
            std::string pattern = (fs::temp_directory_path() / "tovu-vars-XXXXXX").string();
            EXPECT_NE(mkdtemp(pattern.data()), nullptr);
            dir_ = pattern;
        }
        return (fs::path(dir_) / "prefs.db").string();
    }

    // Collects the error lines and exceptions that the logger passes on, for tests to count and
    // compare.
    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
    std::shared_ptr<Engine::MemoryPrefsStore> memory_;
    // Empty until DatabasePath() first runs; TearDown takes empty to mean that there is no folder
    // to delete.
    std::string dir_;
};

// ---- Notification ----

TEST_F(VarTypeTest, HandlersRunInSubscriptionOrderWithTheNewValue) {
    IntVar gold;
    std::vector<std::string> calls;
    gold.Updated.Add([&](int v) { calls.push_back("A" + std::to_string(v)); });
    gold.Updated.Add([&](int v) { calls.push_back("B" + std::to_string(v)); });
    gold.Updated.Add([&](int v) { calls.push_back("C" + std::to_string(v)); });

    // SetValue leaves the handlers alone, so the first calls recorded come from Notify, which
    // delivers the 5 set here.
    gold.SetValue(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(gold.value, 5);
    gold.Notify();
    gold.SetAndNotify(7);
    // The order shows that one notification reaches its three handlers before the next begins.
    EXPECT_EQ(calls, (std::vector<std::string>{"A5", "B5", "C5", "A7", "B7", "C7"}));
}

TEST_F(VarTypeTest, AThrowingHandlerEndsTheNotificationAfterTheValueIsSet) {
    StringVar name;
    std::vector<std::string> calls;
    name.Updated.Add([&](const std::string& v) { calls.push_back("first " + v); });
    name.Updated.Add([&](const std::string&) { throw std::runtime_error("view is gone"); });
    name.Updated.Add([&](const std::string& v) { calls.push_back("third " + v); });
    // SetAndNotify assigns before it raises. The second handler's exception therefore reaches the
    // caller with "Ann" already in place, and the third handler is not reached.
    EXPECT_THROW(name.SetAndNotify("Ann"), std::runtime_error);
    EXPECT_EQ(name.value, "Ann");
    EXPECT_EQ(calls, std::vector<std::string>{"first Ann"});
}

TEST_F(VarTypeTest, SubscribingDuringANotificationCountsFromTheNextOne) {
    BoolVar flag;
    int late = 0;
    int early = 0;
    // Captured by reference while still unset; it receives its key below, before the first
    // notification runs the handler that uses it.
    Engine::DelegateKey earlyKey;
    flag.Updated.Add([&](bool) {
        // This handler adds another late one on every notification. During the second, the
        // snapshot holds just the one added in the first, so late ends at 1 and not 2.
        flag.Updated.Add([&](bool) { ++late; });
        flag.Updated.Remove(earlyKey);
    });
    earlyKey = flag.Updated.Add([&](bool) { ++early; });
    flag.SetAndNotify(true);
    EXPECT_EQ(early, 1);  // removed during this notification: still called by it
    EXPECT_EQ(late, 0);
    flag.Notify();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

struct GoldView : Engine::Object {
    // Bound by object and member pointer, so it can be removed by naming the same pair, without
    // keeping a key.
    void OnGold(std::int64_t v) { seen.push_back(v); }
    std::vector<std::int64_t> seen;
};

TEST_F(VarTypeTest, MemberHandlersUnsubscribeByObjectAndMember) {
    LongVar gold;
    GoldView view;
    gold.Updated.Add(&view, &GoldView::OnGold);
    // The value goes 10, 15, 16. The view sees only the 10: the second step asks for no
    // notification, and the third comes after its removal.
    gold.Add(10, true);
    gold.Add(5, false);
    gold.Updated.Remove(&view, &GoldView::OnGold);
    gold.Add(1, true);
    EXPECT_EQ(view.seen, std::vector<std::int64_t>{10});
    EXPECT_EQ(gold.value, 16);
    // Uses the asset's implicit conversion to its value.
    const std::int64_t asNumber = gold;
    EXPECT_EQ(asNumber, 16);
}

// ---- Stored form ----

TEST_F(VarTypeTest, StoredFormTexts) {
    // A row builds an asset and saves it inside make, then gives the exact text expected in the
    // store. Returning the common Object base lets one table hold different kinds.
    struct Case {
        std::function<std::unique_ptr<Engine::Object>()> make;
        const char* expected;
    };
    // Generic because the kinds derive from different VarType instantiations, and prefsKey is
    // declared in that template, not in a shared base.
    const auto prepare = [](auto& var, const char* key) { var.prefsKey = key; };
    const Case cases[] = {
        {[&] {
             auto v = std::make_unique<BoolVar>();
             prepare(*v, "music");
             v->value = true;
             v->Save();
             return v;
         },
         R"({"value":true,"defaultValue":false,"prefsKey":"music"})"},
        {[&] {
             auto v = std::make_unique<IntVar>();
             prepare(*v, "icon");
             v->value = -3;
             v->defaultValue = 2;
             v->Save();
             return v;
         },
         R"({"value":-3,"defaultValue":2,"prefsKey":"icon"})"},
        {[&] {
             auto v = std::make_unique<LongVar>();
             prepare(*v, "gold");
             // Needs more than 32 bits, so a narrowing anywhere on the way to the text would show.
             v->value = 12345678901234;
             v->Save();
             return v;
         },
         R"({"value":12345678901234,"defaultValue":0,"prefsKey":"gold"})"},
        {[&] {
             auto v = std::make_unique<FloatVar>();
             prepare(*v, "volume");
             // Must be written as 0.1; widened to a double first, it would bring along the float's
             // rounding digits.
             v->value = 0.1f;
             v->defaultValue = 1.5f;
             v->Save();
             return v;
         },
         R"({"value":0.1,"defaultValue":1.5,"prefsKey":"volume"})"},
        {[&] {
             auto v = std::make_unique<StringVar>();
             prepare(*v, "guest_name");
             // The inner quotes must come out escaped, or the stored text would no longer parse.
             v->value = "Guest \"7\"";
             v->Save();
             return v;
         },
         R"({"value":"Guest \"7\"","defaultValue":"","prefsKey":"guest_name"})"},
        {[&] {
             auto v = std::make_unique<Vector3Var>();
             prepare(*v, "pos");
             // Whole components keep their ".0" in the text, since they are written as
             // floating-point numbers.
             v->value = {1, 2.5f, -3};
             v->Save();
             return v;
         },
         R"({"value":{"x":1.0,"y":2.5,"z":-3.0},"defaultValue":{"x":0.0,"y":0.0,"z":0.0},"prefsKey":"pos"})"},
        {[&] {
             auto v = std::make_unique<DateTimeVar>();
             prepare(*v, "when");
             v->value = *Engine::Iso8601::Parse("2026-03-04T05:06:07Z");
             v->defaultValue = *Engine::Iso8601::Parse("2026-01-01T00:00:00Z");
             v->Save();
             return v;
         },
         R"({"value":"2026-03-04T05:06:07Z","defaultValue":"2026-01-01T00:00:00Z","prefsKey":"when"})"},
        {[&] {
             auto v = std::make_unique<CounterVar>();
             prepare(*v, "pending");
             // The counter's limits are left at 0 and 1000, and follow "prefsKey" because
             // WriteAddedFields runs last.
             v->value = 3;
             v->Save();
             return v;
         },
         R"({"value":3,"defaultValue":0,"prefsKey":"pending","minValue":0,"maxValue":1000})"},
        {[&] {
             auto v = std::make_unique<IntRangeVar>();
             prepare(*v, "range");
             v->min = 1;
             v->max = 9;
             v->value = 4;
             v->Save();
             return v;
         },
         R"({"value":4,"defaultValue":0,"prefsKey":"range","min":1,"max":9})"},
        {[&] {
             auto v = std::make_unique<SpinsModel>();
             prepare(*v, "spins");
             // The record is nested as an object under "value", while the untouched default is
             // still written out in full, with an empty list for its tags.
             v->value.spins = 4;
             v->value.maxSpins = 50;
             v->value.tags = {"a"};
             v->Save();
             return v;
         },
         R"({"value":{"spins":4,"maxSpins":50,"tags":["a"]},"defaultValue":{"spins":0,"maxSpins":0,"tags":[]},)"
         R"("prefsKey":"spins"})"},
    };
    for (const Case& c : cases) {
        // The rows share one store, so flushes are compared with the count before this row, not
        // with zero.
        const int flushes = memory_->flushCount();
        auto asset = c.make();
        // The key is taken from the expected text, so an asset that saved under a different key
        // fails at the lookup.
        const auto* key = memory_->Find(std::string(Engine::ParseJsonText(c.expected)["prefsKey"]));
        ASSERT_NE(key, nullptr) << c.expected;
        // Compared as text, so member order and number format count too. std::get throws if the
        // entry is not a string.
        EXPECT_EQ(std::get<std::string>(*key), c.expected);
        EXPECT_EQ(memory_->flushCount(), flushes + 1) << "Save flushes the stored settings";
    }
}

TEST_F(VarTypeTest, SaveLoadAndDeleteRoundTripThroughTheDeviceStore) {
    const std::string path = DatabasePath();
    Prefs::UseStore(std::make_shared<Engine::SqlitePrefsStore>(path));
    {
        // The first set of assets ends with this scope, so what is loaded later can come only from
        // the database file.
        BoolVar music;
        music.prefsKey = "music";
        music.value = true;
        music.Save();
        LongVar gold;
        gold.prefsKey = "gold";
        // Negative and beyond 32 bits, to cover both sign and width in the round trip.
        gold.value = -9'000'000'000;
        gold.Save();
        CounterVar counter;
        counter.prefsKey = "counter";
        counter.value = 12;
        // Differs from the built-in 1000, so reading 20 back proves that the added fields are
        // restored as well.
        counter.maxValue = 20;
        counter.Save();
        SpinsModel spins;
        spins.prefsKey = "spins";
        spins.value.spins = 8;
        spins.value.maxSpins = 40;
        spins.value.tags = {"x", "y"};
        spins.Save();
    }
    // A new process: a new store on the same file and fresh assets with their authored keys.
    Prefs::UseStore(std::make_shared<Engine::SqlitePrefsStore>(path));
    // Keys have to be set again by hand, because Load looks an entry up by prefsKey and does not
    // learn the key from it.
    BoolVar music;
    music.prefsKey = "music";
    LongVar gold;
    gold.prefsKey = "gold";
    CounterVar counter;
    counter.prefsKey = "counter";
    SpinsModel spins;
    spins.prefsKey = "spins";
    EXPECT_TRUE(music.Load());
    EXPECT_TRUE(gold.Load());
    EXPECT_TRUE(counter.Load());
    EXPECT_TRUE(spins.Load());
    EXPECT_TRUE(music.value);
    EXPECT_EQ(gold.value, -9'000'000'000);
    EXPECT_EQ(counter.value, 12);
    EXPECT_EQ(counter.maxValue, 20);
    EXPECT_EQ(spins.value.spins, 8);
    EXPECT_EQ(spins.value.tags, (std::vector<std::string>{"x", "y"}));

    // Delete leaves the zero value, not the default; the next Load finds nothing and takes the default.
    gold.defaultValue = 100;
    // With a default of 100, the 0 after Delete and the 100 after the following Load can be told
    // apart.
    gold.Delete();
    EXPECT_EQ(gold.value, 0);
    // Delete removes the entry without flushing, so the removal is flushed here before another
    // store opens the file.
    Prefs::Save();
    Prefs::UseStore(std::make_shared<Engine::SqlitePrefsStore>(path));
    EXPECT_FALSE(Prefs::HasKey("gold"));
    EXPECT_FALSE(gold.Load());
    EXPECT_EQ(gold.value, 100);
    // A missing entry is an ordinary first start, not a failure, so it leaves no error line.
    EXPECT_TRUE(crash_->entries().empty());
}

TEST_F(VarTypeTest, LoadWithNothingStoredTakesTheDefaultSilently) {
    StringVar name;
    name.prefsKey = "guest_name";
    name.defaultValue = "Guest";
    // Set apart from the default, so that falling back to "Guest" is visible.
    name.value = "changed";
    int calls = 0;
    name.Updated.Add([&](const std::string&) { ++calls; });
    EXPECT_FALSE(name.Load());
    EXPECT_EQ(name.value, "Guest");
    // An entry of another kind under the key reads as no text.
    Prefs::SetInt("guest_name", 4);
    name.value = "changed";
    // GetString gives an empty text for the integer entry, which sends Load down the same path as
    // no entry.
    EXPECT_FALSE(name.Load());
    EXPECT_EQ(name.value, "Guest");
    EXPECT_EQ(calls, 0);
}

TEST_F(VarTypeTest, LoadUndoesChangesSinceSaveWithoutNotifying) {
    BoolVar haptics;
    haptics.prefsKey = "haptics";
    haptics.value = true;
    haptics.Save();
    // This change is not saved, so Load must bring back the stored true, and must do so without
    // calling the handler.
    haptics.value = false;
    int calls = 0;
    haptics.Updated.Add([&](bool) { ++calls; });
    EXPECT_TRUE(haptics.Load());
    EXPECT_TRUE(haptics.value);
    EXPECT_EQ(calls, 0);
}

TEST_F(VarTypeTest, StoredTextThatDoesNotReadKeepsTheDefault) {
    // The rows fail at successive stages: text that does not parse, JSON that is not an object, a
    // member of the wrong type, a number no int can hold, and a bad added field. In the last row
    // "value" reads as 5, yet must not be applied, because ReadFields assigns only after
    // ReadAddedFields has succeeded.
    const char* cases[] = {
        "not json",
        "{\"value\": 5",
        "[1, 2]",
        "42",
        "{\"value\": \"five\"}",
        "{\"value\": 5, \"defaultValue\": true}",
        "{\"value\": 1e40}",
        "{\"value\": 5, \"maxValue\": \"lots\"}",
    };
    for (const char* stored : cases) {
        // Cleared per row, so that the single error line expected below belongs to this text.
        crash_->Clear();
        Prefs::SetString("pending", stored);
        CounterVar counter;
        counter.prefsKey = "pending";
        counter.defaultValue = 2;
        // 9 is neither the default nor a stored number, so ending at 2 shows that the fallback was
        // taken.
        counter.value = 9;
        int calls = 0;
        counter.Updated.Add([&](int) { ++calls; });
        EXPECT_FALSE(counter.Load()) << stored;
        EXPECT_EQ(counter.value, 2) << stored;
        // The default and the limit stay as they were, even where part of the text was readable.
        EXPECT_EQ(counter.defaultValue, 2) << stored;
        EXPECT_EQ(counter.maxValue, 1000) << stored;
        EXPECT_EQ(counter.prefsKey, "pending");
        EXPECT_EQ(calls, 0);
        ASSERT_EQ(crash_->lines().size(), 1u) << stored;
        EXPECT_EQ(crash_->lines()[0],
                  "The stored value under \"pending\" could not be read; the default is used");
        // The caught exception is recorded along with the message.
        EXPECT_EQ(crash_->exceptions().size(), 1u);
        EXPECT_EQ(Prefs::GetString("pending"), stored) << "the entry is left for inspection";
    }
}

// A number beyond the largest float would read as infinity, which the stored form writes as null: the next
// start would read the default instead of what was saved. Such a text does not read, like any other.
TEST_F(VarTypeTest, StoredNumbersBeyondTheLargestFloatDoNotRead) {
    // The flag serves twice: it is the result expected from Load, and it decides between no error
    // line and one.
    struct Case {
        const char* stored;
        bool reads;
    };
    // The "DefaultValue" row checks that the range test finds members without regard to case, as
    // the reader does. In the last row 1e-50 is too small for a float but is accepted, since only
    // large magnitudes are refused.
    const Case floatCases[] = {
        {R"({"value": 6.4e38})", false},
        {R"({"value": -1e39, "defaultValue": 1})", false},
        {R"({"value": 1, "DefaultValue": 3.5e38})", false},
        {R"({"value": 1e300})", false},
        {R"({"value": 3.4028234663852886e38})", true},  // the largest float itself
        {R"({"value": 3.4028235e38})", true},           // its shortest text, as the stored form writes it
        {R"({"value": 3.40282357e38})", false},         // past halfway to the next power of two
        {R"({"value": -3.4028234663852886e38, "defaultValue": 1e-50})", true},
    };
    for (const auto& c : floatCases) {
        crash_->Clear();
        Prefs::SetString("progress", c.stored);
        FloatVar progress;
        progress.prefsKey = "progress";
        // A finite fallback that no row stores, so a refused text is recognised by 0.25.
        progress.defaultValue = 0.25f;
        EXPECT_EQ(progress.Load(), c.reads) << c.stored;
        EXPECT_TRUE(std::isfinite(progress.value)) << c.stored;
        EXPECT_EQ(crash_->lines().size(), c.reads ? 0u : 1u) << c.stored;
        if (c.reads) {
            // What was read saves and reads back the same.
            const float read = progress.value;
            // Replaces the row's text with the asset's own output, which a fresh asset must then
            // read as the identical float.
            progress.Save();
            FloatVar again;
            again.prefsKey = "progress";
            EXPECT_TRUE(again.Load()) << c.stored;
            EXPECT_EQ(again.value, read) << c.stored;
        } else {
            EXPECT_EQ(progress.value, 0.25f) << c.stored;
        }
    }
    // Only y is too large in the first row, which shows that the check reaches inside nested
    // objects.
    const Case vectorCases[] = {
        {R"({"value": {"x": 1, "y": 4e38, "z": 0}})", false},
        {R"({"value": {"x": 1, "y": 2, "z": 3}})", true},
    };
    for (const auto& c : vectorCases) {
        Prefs::SetString("position", c.stored);
        Vector3Var position;
        position.prefsKey = "position";
        position.defaultValue = Vec3{9, 9, 9};
        EXPECT_EQ(position.Load(), c.reads) << c.stored;
        // One bad component rejects the whole vector: the result is (9, 9, 9), not a mix of stored
        // and default parts.
        EXPECT_EQ(position.value, c.reads ? (Vec3{1, 2, 3}) : (Vec3{9, 9, 9})) << c.stored;
    }
}

TEST_F(VarTypeTest, AStoredEntryCannotMoveTheAssetToAnotherKey) {
    Prefs::SetString("music", R"({"value": true, "defaultValue": true, "prefsKey": "auth_token"})");
    BoolVar music;
    music.prefsKey = "music";
    // Load applies both value fields from the entry but passes over its "prefsKey".
    EXPECT_TRUE(music.Load());
    EXPECT_TRUE(music.value);
    EXPECT_TRUE(music.defaultValue);
    EXPECT_EQ(music.prefsKey, "music");
    // Saving afterwards shows where the asset writes: had the key been taken over, an entry would
    // now exist under the other name.
    music.Save();
    EXPECT_FALSE(Prefs::HasKey("auth_token"));
}

TEST_F(VarTypeTest, LoadKeepsFieldsTheTextLacks) {
    Prefs::SetString("counter", R"({"VALUE": 7})");  // names match without regard to case
    CounterVar counter;
    counter.prefsKey = "counter";
    // Neither this 1 nor the 50 below is a built-in default, so a field reset by the load would be
    // noticed. The reader starts from the asset's current fields, and only the value changes, to
    // 7.
    counter.defaultValue = 1;
    counter.maxValue = 50;
    EXPECT_TRUE(counter.Load());
    EXPECT_EQ(counter.value, 7);
    EXPECT_EQ(counter.defaultValue, 1);
    EXPECT_EQ(counter.maxValue, 50);
}

TEST_F(VarTypeTest, AValueWithoutAJsonFormIsReportedNotStored) {
    // The template still compiles for such a type, because the JSON code sits in constexpr
    // branches that are dropped. Save then reports the type's name and touches no settings.
    VarType<Opaque> opaque;
    opaque.prefsKey = "opaque";
    opaque.Save();
    EXPECT_FALSE(Prefs::HasKey("opaque"));
    ASSERT_EQ(crash_->lines().size(), 1u);
    EXPECT_EQ(
        crash_->lines()[0],
        "Tovu::Core::(anonymous namespace)::Opaque is not serializable and cannot be used in VarType<T>");
}

// ---- Kinds ----

TEST_F(VarTypeTest, CounterStepsTable) {
    struct Case {
        int start;
        int maxValue;
        bool increase;
        int expected;
    };
    // A start above the cap falls to it: min(5 + 1, 3) is 3. A negative start is lifted by
    // Decrease: max(-4 - 1, 0) is 0. The INT_MAX row would overflow if the step were taken in 32
    // bits.
    const Case cases[] = {
        {0, 1000, true, 1},
        {999, 1000, true, 1000},
        {1000, 1000, true, 1000},
        {5, 3, true, 3},
        {INT_MAX, INT_MAX, true, INT_MAX},
        {1, 1000, false, 0},
        {0, 1000, false, 0},
        {-4, 1000, false, 0},
    };
    for (const Case& c : cases) {
        CounterVar counter;
        counter.minValue = 10;  // not the floor of Decrease
        counter.maxValue = c.maxValue;
        counter.value = c.start;
        int calls = 0;
        counter.Updated.Add([&](int) { ++calls; });
        // Neither step raises Updated, so a caller that wants listeners told must call Notify
        // itself.
        c.increase ? counter.Increase() : counter.Decrease();
        EXPECT_EQ(counter.value, c.expected) << c.start;
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(memory_->size(), 0u) << "steps store nothing";
}

TEST_F(VarTypeTest, RangeAddTable) {
    struct Case {
        int min;
        int max;
        int start;
        int amount;
        int expected;
    };
    // With the limits crossed at 5 and 2, the cap applies first and the floor last: 0 + 1 gives 1,
    // then 5, and 9 + 0 gives 2, then 5. The last two rows step past the ends of int, which the
    // 64-bit sum can hold until it is clamped.
    const Case cases[] = {
        {0, 10, 5, 3, 8},
        {0, 10, 5, 30, 10},
        {0, 10, 5, -30, 0},
        {5, 2, 0, 1, 5},
        {5, 2, 9, 0, 5},
        {0, INT_MAX, INT_MAX, 1, INT_MAX},
        {INT_MIN, 0, INT_MIN, -1, INT_MIN},
    };
    for (const Case& c : cases) {
        IntRangeVar range;
        range.min = c.min;
        range.max = c.max;
        range.value = c.start;
        // The one-argument Add clamps; the inherited form with a notify flag wraps and ignores the
        // limits.
        range.Add(c.amount);
        EXPECT_EQ(range.value, c.expected) << c.min << ".." << c.max << " " << c.start << "+" << c.amount;
    }
    IntRangeVar range;
    range.max = 4;
    range.value = 1;
    // The fraction is value over max, here 1 / 4, and does not take min into account.
    EXPECT_FLOAT_EQ(range.Normalized(), 0.25f);
    range.max = 0;
    // Float division by zero does not trap: 1 / 0 is infinite, and 0 / 0 below is not a number.
    // Callers with a zero max must expect both.
    EXPECT_TRUE(std::isinf(range.Normalized()));
    range.value = 0;
    EXPECT_TRUE(std::isnan(range.Normalized()));
}

TEST_F(VarTypeTest, IntegerAddsWrapInsteadOfOverflowing) {
    IntVar small;
    small.value = INT_MAX;
    // One past the top comes round to the bottom of the range.
    small.Add(1, false);
    EXPECT_EQ(small.value, INT_MIN);
    LongVar big;
    big.value = INT64_MIN;
    // As an unsigned number, -1 is the largest 64-bit value, so adding it to INT64_MIN wraps to
    // INT64_MAX.
    big.Add(-1, false);
    EXPECT_EQ(big.value, INT64_MAX);
}

TEST_F(VarTypeTest, SetAndSaveStoresWithoutNotifying) {
    IntVar index;
    index.prefsKey = "guest_icon";
    int calls = 0;
    index.Updated.Add([&](int) { ++calls; });
    index.SetAndSave(6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Prefs::GetString("guest_icon"), R"({"value":6,"defaultValue":0,"prefsKey":"guest_icon"})");
    // Setting and saving costs exactly one flush.
    EXPECT_EQ(memory_->flushCount(), 1);
}

TEST_F(VarTypeTest, TextsOfValues) {
    // The constructor argument sets only the value; the default stays at the type's zero value.
    BoolVar on(true);
    BoolVar off;
    FloatVar half(0.5f);
    // The exponent form is chosen because it is shorter than writing out eleven digits.
    FloatVar big(1e10f);
    FloatVar tenth(0.1f);
    Vector3Var position(Vec3(1, 2.5f, -3));
    DateTimeVar date(*Engine::Iso8601::Parse("2026-01-02T03:04:05Z"));
    StringVar name("Ann");
    LongVar gold(-42);
    // Spins has no ToString of its own, so its text is its JSON.
    SpinsModel spins;
    spins.value.spins = 1;
    // A null pointer has no value to print and gives the empty text.
    VarType<std::shared_ptr<Spins>> none;
    const std::pair<std::string, std::string> cases[] = {
        {on.ToString(), "True"},
        {off.ToString(), "False"},
        {half.ToString(), "0.5"},
        {big.ToString(), "1E+10"},
        {tenth.ToString(), "0.1"},
        {position.ToString(), "(1.00, 2.50, -3.00)"},
        {date.ToString(), "2026-01-02T03:04:05Z"},
        {name.ToString(), "Ann"},
        {gold.ToString(), "-42"},
        {spins.ToString(), R"({"spins":1,"maxSpins":0,"tags":[]})"},
        {none.ToString(), ""},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(VarTypeTest, ValidityFollowsTheValue) {
    SpinsModel spins;
    // An asset holding an IValidatable record passes the question on, and maxSpins is still 0.
    EXPECT_FALSE(spins.IsValid());
    spins.value.maxSpins = 10;
    EXPECT_TRUE(spins.IsValid());
    VarType<std::shared_ptr<Spins>> shared;
    EXPECT_TRUE(shared.IsValid());  // nothing to ask
    // Once the pointer is set, the record behind it is asked, and a default Spins is invalid.
    shared.value = std::make_shared<Spins>();
    EXPECT_FALSE(shared.IsValid());
    IntVar plain;
    // An int has no rule of its own, so the asset counts as valid whatever its number.
    EXPECT_TRUE(plain.IsValid());
}

TEST_F(VarTypeTest, ExportToJsonFileDoesNothingInTheGame) {
    IntVar gold;
    gold.prefsKey = "gold";
    // The export must leave no trace in the game: no stored entry and no error line.
    gold.ExportToJsonFile(true);
    EXPECT_EQ(memory_->size(), 0u);
    EXPECT_TRUE(crash_->entries().empty());
}

}  // namespace
}  // namespace Tovu::Core

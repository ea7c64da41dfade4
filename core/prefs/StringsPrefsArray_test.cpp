/*
 * Runs the set operations against an in-memory store that counts writes, so the tests pin when a
 * call writes as well as what it leaves behind. The fixture puts a new store behind Engine::Prefs
 * before each test and resets Prefs afterwards, which keeps one test's entries and counts out of
 * the next.
 */
#include "core/prefs/StringsPrefsArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/prefs/ArrayPrefs.h"
#include "engine/device/Console.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"

namespace Tovu::Core::Data {
namespace {

using Texts = std::vector<std::string>;

// Counts the writes that reach the store.
class CountingStore final : public Engine::IPrefsStore {
public:
    const Engine::PrefsValue* Find(const std::string& key) const override { return inner.Find(key); }
    // Counted here alone: deletions pass through without touching the count.
    void Set(const std::string& key, Engine::PrefsValue value) override {
        ++writes;
        inner.Set(key, std::move(value));
    }
    void DeleteKey(const std::string& key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
    // Counted but not passed on, since the tests only ask whether a flush was requested.
    void Flush() override { ++flushes; }

    Engine::MemoryPrefsStore inner;
    int writes = 0;
    int flushes = 0;
};

class StringsPrefsArrayTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        store_ = std::make_shared<CountingStore>();
        Engine::Prefs::UseStore(store_);
    }
    void TearDown() override {
        Engine::Prefs::Reset();
        Engine::Console::Reset();
    }
    // Shared with Prefs, so a test can read the counters while the code under test uses the same
    // store.
    std::shared_ptr<CountingStore> store_;
};

TEST_F(StringsPrefsArrayTest, AddOneWritesOnlyWhenNew) {
    EXPECT_TRUE(StringsPrefsArray::Add("cards", "c1"));
    EXPECT_TRUE(StringsPrefsArray::Add("cards", "c2"));
    // Taken after two real additions; the repeated c1 must leave it unchanged.
    const int writes = store_->writes;
    EXPECT_FALSE(StringsPrefsArray::Add("cards", "c1"));
    EXPECT_EQ(store_->writes, writes);
    EXPECT_EQ(StringsPrefsArray::Get("cards"), (Texts{"c1", "c2"}));
    EXPECT_TRUE(StringsPrefsArray::Has("cards", "c2"));
    EXPECT_FALSE(StringsPrefsArray::Has("cards", "C2"));
    EXPECT_EQ(store_->flushes, 0);
}

TEST_F(StringsPrefsArrayTest, SetOperationsTable) {
    enum class Op { AddMany, RemoveMany, RemoveOne };
    struct Case {
        Texts stored;
        Op op;
        Texts items;
        bool result;
        Texts after;
    };
    const Case cases[] = {
        {{"a", "b"}, Op::AddMany, {"c", "a", "d", "c"}, true, {"a", "b", "c", "d"}},
        {{}, Op::AddMany, {}, true, {}},
        {{"a", "a"}, Op::AddMany, {"b"}, true, {"a", "a", "b"}},  // stored repeats stay
        {{"a", "b", "a", "c", "c"}, Op::RemoveMany, {"b"}, true, {"a", "c"}},
        {{"a", "b"}, Op::RemoveMany, {"x"}, true, {"a", "b"}},
        {{"a", "b"}, Op::RemoveMany, {"a", "b"}, true, {}},
        {{"a", "b", "a"}, Op::RemoveOne, {"a"}, true, {"b", "a"}},
        {{"a"}, Op::RemoveOne, {"x"}, false, {"a"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StringsPrefsArray::Set("k", c.stored));
        // Read after the preparing Set, which is itself a write, so the check for one more write
        // measures the operation alone.
        const int writes = store_->writes;
        bool result = false;
        switch (c.op) {
            case Op::AddMany:
                result = StringsPrefsArray::Add("k", c.items);
                break;
            case Op::RemoveMany:
                result = StringsPrefsArray::Remove("k", c.items);
                break;
            case Op::RemoveOne:
                // front needs a non-empty list, so a RemoveOne row must name an item; only the
                // first is used.
                result = StringsPrefsArray::Remove("k", c.items.front());
                break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(StringsPrefsArray::Get("k"), c.after);
        // Holds for the rows that change nothing too: removing x from {a} returns false and still
        // writes once.
        EXPECT_EQ(store_->writes, writes + 1) << "stores once, in every case";
    }
}

TEST_F(StringsPrefsArrayTest, ClearStoresAnEmptyArray) {
    StringsPrefsArray::Set("k", {"a"});
    EXPECT_TRUE(StringsPrefsArray::Clear("k"));
    EXPECT_TRUE(Engine::Prefs::HasKey("k"));
    // Pins the exact stored text, so a change to the array encoding shows up here. The key itself
    // must survive a Clear.
    EXPECT_EQ(Engine::Prefs::GetString("k"), "Aw==|");
    EXPECT_TRUE(StringsPrefsArray::Get("k").empty());
}

TEST_F(StringsPrefsArrayTest, UnreadableEntryCountsAsEmpty) {
    // Written as a plain string, past the array layer, so it does not read back as an array. The
    // Add below then starts from an empty list and overwrites it.
    Engine::Prefs::SetString("k", "garbage");
    EXPECT_TRUE(StringsPrefsArray::Get("k").empty());
    EXPECT_FALSE(StringsPrefsArray::Has("k", "garbage"));
    EXPECT_TRUE(StringsPrefsArray::Add("k", "a"));
    EXPECT_EQ(StringsPrefsArray::Get("k"), Texts{"a"});
}

}  // namespace
}  // namespace Tovu::Core::Data

/*
 * Checks the static settings calls against in-memory stores: typed reads, replacement, deletion
 * and the swapping of the current store. That store is shared by the whole process, so the fixture
 * resets it before and after each test to keep entries from leaking into others.
 */
#include "engine/device/Prefs.h"

#include <gtest/gtest.h>

#include "engine/device/MemoryPrefsStore.h"

namespace Tovu::Engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Reset(); }
    void TearDown() override { Prefs::Reset(); }
};

TEST_F(PrefsTest, ValuesKeepTheirTypeAndOtherTypesReadAsTheDefault) {
    Prefs::SetInt("count", 7);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "Ada");

    EXPECT_EQ(Prefs::GetInt("count"), 7);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Ada");

    // Nothing is converted between types: the int 7 read as a float gives the caller's default,
    // not 7.0.
    EXPECT_EQ(Prefs::GetFloat("count", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("count", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);
    EXPECT_EQ(Prefs::GetInt("missing", 42), 42);
    EXPECT_EQ(Prefs::GetString("missing"), "");
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheEntry) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "one");
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "one");
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));  // an empty text is still a stored entry
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    // Deleting a key that was never stored must pass quietly.
    Prefs::DeleteKey("never-there");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, CallsReachTheInstalledStoreAndSaveFlushesIt) {
    auto store = std::make_shared<MemoryPrefsStore>();
    store->SetInt("preset", 3);
    Prefs::UseStore(store);
    EXPECT_EQ(Prefs::GetInt("preset"), 3);
    Prefs::SetString("x", "y");
    EXPECT_EQ(store->GetString("x"), "y");
    Prefs::Save();
    Prefs::Flush();
    // Save and Flush each reach the store once, hence two.
    EXPECT_EQ(store->flushCount(), 2);

    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("preset"));
    // The local pointer still owns the old store, so its address cannot have been reused by the
    // new one.
    EXPECT_NE(&Prefs::Store(), store.get());
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Exercises the text table from JSON, from stored settings, from a resource file and from sheet
 * lines, then reads it back through the lookups. Most table tests start either from kTableJson or
 * from contexts built by the Context helper. Tests that touch stored settings create an
 * EngineHarness first, and those that expect an error line create the log capture before the call
 * that logs it.
 */
#include "server/dictionary/DictionaryConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Prefs.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Dictionary {
namespace {

// Builds a context whose title equals its id, with items in the order given and empty
// descriptions.
DictionaryContext Context(std::string id, std::vector<std::pair<std::string, std::string>> texts) {
    DictionaryContext context;
    context.id = std::move(id);
    context.title = context.id;
    for (auto& [key, value] : texts) {
        DictionaryItem item;
        item.key = key;
        item.value = value;
        context.items.push_back(item);
    }
    return context;
}

// "settings" has no description, so reading an item with a missing field is covered too. The text
// must begin with its opening brace, because the asset test cuts off the first character.
const char* kTableJson = R"({"items":[
  {"title":"Slot","id":"Slot","items":[{"key":"spin","value":"SPIN","description":""},
                                       {"key":"win","value":"You won {0}!","description":"big"}]},
  {"title":"Menu","id":"Menu","items":[{"key":"settings","value":"Settings"}]}],
  "dontOverrideFromRemote":true})";

TEST(DictionaryConfig, LooksUpByContextAndKeyExactly) {
    DictionaryConfig table;
    ASSERT_TRUE(table.LoadFromJson(kTableJson));
    EXPECT_EQ(table.GetValue("Slot", "win"), "You won {0}!");
    EXPECT_EQ(table.GetItemDescription("Slot", "win"), "big");
    EXPECT_EQ(table.GetValue("slot", "win"), std::nullopt);  // case-sensitive
    EXPECT_EQ(table.GetValue("Slot", "WIN"), std::nullopt);
    EXPECT_EQ(table.GetValue("Nope", "win"), std::nullopt);
    EXPECT_EQ(table.GetItem("Menu", "spin"), nullptr);
    // Ids and keys come back in list order, not sorted: "Slot" stands before "Menu" as in the
    // JSON.
    EXPECT_EQ(table.GetContextIds(), (std::vector<std::string>{"Slot", "Menu"}));
    EXPECT_EQ(table.GetKeysForContext("Slot"), (std::vector<std::string>{"spin", "win"}));
    EXPECT_TRUE(table.dontOverrideFromRemote);
}

TEST(DictionaryConfig, DuplicateContextIdsFindTheFirstAndAddIgnoresTheSecond) {
    DictionaryConfig table;
    // Pushing straight into `items` goes round the duplicate check in Add, which is how two
    // contexts named "A" can exist at all.
    table.items.push_back(Context("A", {{"k", "first"}}));
    table.items.push_back(Context("A", {{"k", "second"}}));
    EXPECT_EQ(table.GetValue("A", "k"), "first");

    table.Add(Context("A", {{"k", "third"}}));
    // Still 2, since "A" is taken; the new id "B" then brings the count to 3.
    EXPECT_EQ(table.Count(), 2);
    table.Add(Context("B", {{"k", "b"}}));
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.GetValue("B", "k"), "b");
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
}

TEST(DictionaryConfig, MissingContextKeysLogAnErrorAndGiveNothing) {
    Tovu::Testing::TestLogCapture log;
    DictionaryConfig table;
    EXPECT_TRUE(table.GetKeysForContext("Ghost").empty());
    EXPECT_GT(log.CountCrashLinesContaining("No context exists with id Ghost"), 0);
}

TEST(DictionaryConfig, LoadFromJsonReplacesTheContextsAndReportsEmptiness) {
    DictionaryConfig table;
    table.items.push_back(Context("Old", {{"k", "v"}}));
    // Reading succeeds here; false means that the table has no contexts afterwards.
    EXPECT_FALSE(table.LoadFromJson(R"({"items":[]})"));
    EXPECT_EQ(table.Count(), 0);

    table.items.push_back(Context("Old", {{"k", "v"}}));
    // Without "items" the contexts stay.
    EXPECT_TRUE(table.LoadFromJson(R"({"dontOverrideFromRemote":true})"));
    EXPECT_EQ(table.GetValue("Old", "k"), "v");
    EXPECT_TRUE(table.dontOverrideFromRemote);
}

TEST(DictionaryConfig, BadJsonThrowsAndLeavesTheTableWhole) {
    DictionaryConfig table;
    table.items.push_back(Context("Old", {{"k", "v"}}));
    EXPECT_THROW(table.LoadFromJson("{not json"), Engine::JsonParseError);
    // This text is well-formed JSON, but "id" is a number where the context has a string. The
    // failure therefore comes from fitting the form, a different path from the parse error above,
    // and the old context must survive both.
    EXPECT_THROW(table.LoadFromJson(R"({"dontOverrideFromRemote":false,"items":[{"id":5}]})"),
                 Engine::JsonParseError);
    EXPECT_EQ(table.GetValue("Old", "k"), "v");
    EXPECT_FALSE(table.dontOverrideFromRemote);
}

TEST(DictionaryConfig, SavedCopyReadsBack) {
    Engine::EngineHarness h;
    DictionaryConfig table;
    ASSERT_TRUE(table.LoadFromJson(kTableJson));
    table.SaveToStoredSettings();
    // The key is written out instead of using the constant, so that a changed constant fails here:
    // copies already saved on devices would no longer be found.
    EXPECT_FALSE(Engine::Prefs::GetString("dictionary_config").empty());

    DictionaryConfig restored;
    ASSERT_TRUE(restored.InitFromStoredSettings());
    EXPECT_EQ(restored.GetValue("Slot", "win"), "You won {0}!");
    EXPECT_EQ(restored.GetValue("Menu", "settings"), "Settings");
}

TEST(DictionaryConfig, MainAndAlbumTablesKeepSeparateCopies) {
    Engine::EngineHarness h;
    DictionaryConfig texts;
    texts.items.push_back(Context("Slot", {{"spin", "SPIN"}}));
    DictionaryConfig cards;
    // The key is set before saving; with the default one the second save would replace the first
    // copy.
    cards.storedSettingsKey = DictionaryConfig::CardsStoredSettingsKey;
    cards.items.push_back(Context("Sets", {{"pets", "Pets"}}));
    texts.SaveToStoredSettings();
    cards.SaveToStoredSettings();

    DictionaryConfig textsBack;
    ASSERT_TRUE(textsBack.InitFromStoredSettings());
    EXPECT_EQ(textsBack.GetValue("Slot", "spin"), "SPIN");
    // An item from the album table here would mean that both copies went to one key.
    EXPECT_EQ(textsBack.GetItem("Sets", "pets"), nullptr);

    DictionaryConfig cardsBack;
    // The key is not in the JSON form, so a restoring table must be given it again before it
    // reads.
    cardsBack.storedSettingsKey = DictionaryConfig::CardsStoredSettingsKey;
    ASSERT_TRUE(cardsBack.InitFromStoredSettings());
    EXPECT_EQ(cardsBack.GetValue("Sets", "pets"), "Pets");
}

TEST(DictionaryConfig, NothingOrGarbageStoredGivesFalse) {
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture log;
    DictionaryConfig table;
    EXPECT_FALSE(table.InitFromStoredSettings());
    // The first call found nothing stored; now there is text that does not parse, which must give
    // false and not let the exception out.
    Engine::Prefs::SetString("dictionary_config", "{garbage");
    EXPECT_FALSE(table.InitFromStoredSettings());
    // The error line ends with the storage key, which tells the two tables apart in a log.
    EXPECT_GT(log.CountCrashLinesContaining("dictionary_config"), 0);
}

TEST(DictionaryConfig, LoadsAsADataAsset) {
    Engine::AssetTypeRegistry types;
    DictionaryConfig::RegisterAssetType(types);
    auto files = std::make_shared<Engine::MemoryResourceProvider>();
    // Adding 1 skips the opening brace of kTableJson, so its fields follow "$type" inside one
    // object: {"$type":"DictionaryConfig","items":[...
    files->Add("Texts/Main.json", std::string(R"({"$type":"DictionaryConfig",)") + (kTableJson + 1));
    Engine::AssetDatabase db(files, &types);
    // The table is asked for without the ".json" ending that the file was added with.
    auto table = db.Load<DictionaryConfig>("Texts/Main");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetValue("Menu", "settings"), "Settings");
    EXPECT_TRUE(table->dontOverrideFromRemote);
    EXPECT_EQ(table->storedSettingsKey, "dictionary_config");
}

TEST(DictionaryContext, BuildsFromSheetLines) {
    DictionaryConfig table;
    // Seven lines give three items: the title and the header are no items, the empty line and
    // "lonely" (no tab) are skipped, and the fourth column "extra" is dropped.
    table.Add(std::vector<std::string>{"collect_gold", "key\tvalue\tdescription", "btn-ok\tOK", "", "lonely",
                                       "set-1\tPets\t#FF0000", "x\ty\tz\textra"});
    ASSERT_EQ(table.Count(), 1);
    const DictionaryContext& context = table[0];
    EXPECT_EQ(context.title, "collect_gold");
    EXPECT_EQ(context.id, "CollectGold");
    ASSERT_EQ(context.Count(), 3);
    EXPECT_EQ(context[0].key, "btn_ok");
    EXPECT_EQ(context[0].value, "OK");
    EXPECT_EQ(context[0].description, "");
    EXPECT_EQ(context["set_1"]->description, "#FF0000");
    EXPECT_EQ(context["x"]->value, "y");
    // The hyphen was replaced when the key was stored, and lookups do not convert theirs, so the
    // sheet's own spelling finds nothing.
    EXPECT_EQ(context["btn-ok"], nullptr);
}

TEST(DictionaryContext, ShortSheetGivesAContextWithoutItems) {
    DictionaryContext context;
    context.SetFromTabSeparatedTextLines({"Title", "a\tb"});
    EXPECT_EQ(context.id, "Title");
    EXPECT_EQ(context.Count(), 0);
}

}  // namespace
}  // namespace Tovu::Dictionary

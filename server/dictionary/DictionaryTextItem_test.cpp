/*
 * Drives a DictionaryTextItem through enabling, formatting, key changes and the authoring tools
 * against a small table with the single context "Slot". Make builds an inactive label showing
 * "authored", and a test activates it to trigger the write. A text that still reads "authored"
 * afterwards was therefore left alone.
 */
#include "server/dictionary/DictionaryTextItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/testing/TestLogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "server/dictionary/DictionaryExtensions.h"

namespace Tovu::Dictionary {
namespace {

using Engine::GameObject;
using Engine::Text;

class DictionaryTextItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.scene();
        config = std::make_shared<DictionaryConfig>();
        // The values cover a plain text, one and two placeholders, an unclosed brace and escaped
        // braces.
        ASSERT_TRUE(config->LoadFromJson(R"({"items":[{"id":"Slot","items":[
            {"key":"spin","value":"SPIN"},{"key":"win","value":"You won {0}!"},
            {"key":"pair","value":"{0} of {1}"},{"key":"bad","value":"Bad {0"},
            {"key":"braces","value":"{{{0}}}"}]}]})"));
    }

    // An inactive object with a text and an item pointing at Slot/key; active when the test says so.
    DictionaryTextItem* Make(const std::string& key, bool isDynamic = false) {
        object = GameObject::CreateUI("Label");
        text = object->AddComponent<Text>();
        text->set_text("authored");
        // Must come before the item is added: on an active object OnEnable could run while the
        // table and key are still unset.
        object->SetActive(false);
        auto* item = object->AddComponent<DictionaryTextItem>();
        item->uiText = text;
        item->config = config;
        item->contextId = "Slot";
        item->key = key;
        item->isDynamic = isDynamic;
        return item;
    }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture log;
    std::shared_ptr<DictionaryConfig> config;
    // Both point at the label from the latest Make call, so a test that calls it again loses sight
    // of the earlier one.
    GameObject* object = nullptr;
    Text* text = nullptr;
};

TEST_F(DictionaryTextItemTest, EnableWritesPlainValuesOnly) {
    struct Case {
        const char* key;
        bool isDynamic;
        const char* expected;
    };
    const Case cases[] = {
        {"spin", false, "SPIN"},
        {"spin", true, "authored"},    // filled by code
        {"win", false, "authored"},    // has a placeholder
        {"ghost", false, "authored"},  // no such text
    };
    for (const auto& c : cases) {
        // A new label for each case, so a text written by one case cannot pass for the result of
        // the next.
        Make(c.key, c.isDynamic);
        object->SetActive(true);
        EXPECT_EQ(text->text(), c.expected) << c.key << " dynamic=" << c.isDynamic;
    }
}

TEST_F(DictionaryTextItemTest, FormatFillsPlaceholdersAndShowsBadFormatsRaw) {
    struct Case {
        const char* key;
        const char* expected;
    };
    // In "{{{0}}}" the doubled braces stand for literal ones around the placeholder, hence
    // "{500}". "Bad {0" does not contain "{0}", so enabling already writes it raw, and formatting
    // must leave it so.
    const Case cases[] = {
        {"win", "You won 500!"},
        {"pair", "{0} of {1}"},  // second value missing: the raw text, no throw
        {"bad", "Bad {0"},       // malformed
        {"braces", "{500}"},
    };
    for (const auto& c : cases) {
        Make(c.key);
        object->SetActive(true);
        EXPECT_NO_THROW(DictionaryExtensions::FormatDictionaryText(*text, 500)) << c.key;
        EXPECT_EQ(text->text(), c.expected) << c.key;
    }
    Make("pair");
    object->SetActive(true);
    // With both arguments given, a number and a string, the same "pair" value formats fully.
    DictionaryExtensions::FormatDictionaryText(*text, 3, std::string("five"));
    EXPECT_EQ(text->text(), "3 of five");
}

TEST_F(DictionaryTextItemTest, FormatLogsWhenItemOrValueIsMissing) {
    // This object has a text but no item, the first of the two error paths.
    auto* bare = GameObject::CreateUI("Bare")->AddComponent<Text>();
    bare->set_text("keep");
    DictionaryExtensions::FormatDictionaryText(*bare, 1);
    EXPECT_EQ(bare->text(), "keep");
    EXPECT_GT(log.CountCrashLinesContaining(
                  "FormatDictionaryText: Text component Bare doesn't include DictionaryTextItem"),
              0);

    // Here the item exists but its key is not in the table, the second error path; the text keeps
    // what it had.
    Make("ghost");
    object->SetActive(true);
    DictionaryExtensions::FormatDictionaryText(*text, 1);
    EXPECT_EQ(text->text(), "authored");
    EXPECT_GT(log.CountCrashLinesContaining(
                  "Dictionary doesn't contain value for context: 'Slot' and key: 'ghost'"),
              0);
}

TEST_F(DictionaryTextItemTest, UpdateKeyKeepsContextWhenNoneGiven) {
    auto* item = Make("spin");
    DictionaryExtensions::UpdateDictionaryKey(*text, "win", "");
    EXPECT_EQ(item->key, "win");
    EXPECT_EQ(item->contextId, "Slot");
    // The table has no context "Menu": the key and context are stored without being checked
    // against it.
    DictionaryExtensions::UpdateDictionaryKey(*text, "settings", "Menu");
    EXPECT_EQ(item->key, "settings");
    EXPECT_EQ(item->contextId, "Menu");

    auto* bare = GameObject::CreateUI("Bare")->AddComponent<Text>();
    EXPECT_NO_THROW(DictionaryExtensions::UpdateDictionaryKey(*bare, "k", "c"));
}

TEST_F(DictionaryTextItemTest, AuthoringToolsApplyAndFindKeys) {
    auto* item = Make("spin");
    // Works although the label was never activated, as the tool writes the text directly.
    item->ApplyTextKey();
    EXPECT_EQ(text->text(), "SPIN");
    item->key = "ghost";
    item->ApplyTextKey();
    EXPECT_GT(log.CountCrashLinesContaining("Label can't find value with context Slot, and key ghost"), 0);

    text->set_text("spin");  // matches "SPIN" in PascalCase form
    // Both are cleared so that the values found below can come from the search alone.
    item->contextId.clear();
    item->key.clear();
    item->SetContextAndKeyFromText();
    EXPECT_EQ(item->contextId, "Slot");
    EXPECT_EQ(item->key, "spin");

    text->set_text("no such text");
    item->SetContextAndKeyFromText();
    // A search without a match keeps the earlier key.
    EXPECT_EQ(item->key, "spin");

    // With the reference gone, OnValidate must find the text component on the label itself.
    item->uiText = nullptr;
    item->OnValidate();
    EXPECT_EQ(item->uiText.Get(), text);
}

}  // namespace
}  // namespace Tovu::Dictionary

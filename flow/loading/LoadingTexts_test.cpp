/*
 * Checks the rotation of the loading texts before and after Init, and the key list Init walks.
 * Each LoadingTexts test builds its own object, so list and index start fresh, and reads through
 * GetNext, which moves the index on with every call.
 */
#include "flow/loading/LoadingTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/loading/DictionaryLoginKeys.h"

namespace Tovu::Loading {
namespace {

std::vector<std::string> Next(LoadingTexts& texts, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(texts.GetNext());
    }
    return out;
}

TEST(DictionaryLoginKeysTest, EachKeyIsItsOwnNameInOrder) {
    const auto keys = Dictionary::DictionaryLoginKeys::All();
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()),
              (std::vector<std::string>{"loading_text_one", "loading_text_two", "loading_text_three",
                                        "loading_text_four", "loading_text_five"}));
}

TEST(LoadingTextsTest, BeforeInitTheBuiltInLinesCycle) {
    LoadingTexts texts;
    // Four reads over three lines use positions 0, 1, 2 and 3 % 3 = 0, so the first line comes
    // back.
    EXPECT_EQ(Next(texts, 4), (std::vector<std::string>{"Filling the pool...", "Mixing Margaritas...",
                                                        "Cleaning the cabanas...", "Filling the pool..."}));
}

TEST(LoadingTextsTest, InitTakesTheLoginTextsOfTheKeysAndStartsOver) {
    // The "Other" context holds the first key too: a lookup that ignored the context could give
    // "Wrong context" instead of "A". The third key has no entry.
    auto dictionary = std::make_shared<Dictionary::DictionaryConfig>();
    ASSERT_TRUE(dictionary->LoadFromJson(
        R"({"items":[{"id":"Other","items":[{"key":"loading_text_one","value":"Wrong context"}]},)"
        R"({"id":"Login","items":[{"key":"loading_text_one","value":"A"},{"key":"loading_text_two","value":"B"},)"
        R"({"key":"loading_text_four","value":"D"},{"key":"loading_text_five","value":"E"}]}]})"));
    LoadingTexts texts;
    texts.dictionaryConfig = dictionary;
    (void)Next(texts, 2);
    // The two reads above left the index at 2, so the zero below shows that Init resets it.
    texts.Init();
    EXPECT_EQ(texts.index, 0);
    ASSERT_EQ(texts.loadingTexts.size(), 5u);
    // A key the table lacks gives an empty text in its place; the cycle wraps after five.
    EXPECT_EQ(Next(texts, 7), (std::vector<std::string>{"A", "B", "", "D", "E", "A", "B"}));
    // The index is 7 by now, and 7 % 5 = 2 would give the empty third text; "A" proves the
    // restart.
    texts.Init();
    EXPECT_EQ(texts.GetNext(), "A");
}

TEST(LoadingTextsTest, WithoutADictionaryEveryTextIsEmpty) {
    LoadingTexts texts;
    texts.Init();
    ASSERT_EQ(texts.loadingTexts.size(), 5u);
    EXPECT_EQ(texts.GetNext(), "");
}

}  // namespace
}  // namespace Tovu::Loading

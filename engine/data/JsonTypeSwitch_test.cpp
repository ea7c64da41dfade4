/*
 * Checks how pointers to a polymorphic record are read from JSON and written back. Pointers in an
 * array, in a map and alone as a member are filled through the process-wide type switch, which is
 * reached from inside FromJsonText and ToJsonText. The fixture registers two classes before each
 * of its tests and empties the switch afterwards. A record left out shows as a console warning or
 * a handler call, a failed read as a JsonParseError with its path.
 */
#include "engine/data/JsonTypeSwitch.h"

#include <gtest/gtest.h>

#include "engine/device/Console.h"

namespace Tovu::Engine {
namespace {

// The virtual destructor makes the class polymorphic, which typeid and dynamic_pointer_cast need
// below, and which lets the switch find a writer by the object's own class.
struct Reward {
    virtual ~Reward() = default;
    std::string type;
    std::int64_t quantity = 0;
    TOVU_JSON_RECORD(Reward, (type), (quantity))
};

struct CardReward : Reward {
    std::string id;
    int rarity = 0;
    TOVU_JSON_RECORD_DERIVED(CardReward, Reward, (id), (rarity))
};

struct Reply {
    std::vector<std::shared_ptr<Reward>> rewards;
    std::map<std::string, std::shared_ptr<Reward>> byName;
    std::shared_ptr<Reward> main;
    TOVU_JSON_RECORD(Reply, (rewards), (byName), (main))
};

class JsonTypeSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& types = JsonTypeSwitch<Reward>::Shared();
        // The switch lives for the whole process, so anything registered earlier is dropped first.
        types.Clear();
        types.Register<Reward>("gold");
        types.Register<CardReward>("card");
    }
    // Clear also drops the handler; the one set below refers to a test's local variable and must
    // not stay for a later read.
    void TearDown() override { JsonTypeSwitch<Reward>::Shared().Clear(); }
};

TEST_F(JsonTypeSwitchTest, ReadsEachRecordIntoItsClassAndLeavesUnknownTypesOut) {
    RecordingConsoleSink log;
    const Reply reply = FromJsonText<Reply>(R"({"rewards": [
        {"type": "gold", "quantity": 10},
        {"type": "Gold", "quantity": 11},
        {"type": "card", "id": "c1", "rarity": 2},
        {"quantity": 12},
        {"type": null},
        {"type": 5, "quantity": 13},
        {"type": "mystery"}
    ]})");
    // Positions 0 and 2 of the text have a class, so the card ends up at index 1 here, while the
    // warnings count by position in the text.
    ASSERT_EQ(reply.rewards.size(), 2u);
    for (const auto& r : reply.rewards) {
        EXPECT_NE(r, nullptr);  // never kept as null
    }
    EXPECT_EQ(typeid(*reply.rewards[0]), typeid(Reward));
    EXPECT_EQ(reply.rewards[0]->quantity, 10);
    auto card = std::dynamic_pointer_cast<CardReward>(reply.rewards[1]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->type, "card");  // the "type" member is read like any other
    EXPECT_EQ(card->id, "c1");
    EXPECT_EQ(card->rarity, 2);

    // One warning per record left out, naming its place and its type text: exact match only, a missing or
    // null type is the empty text, a number's type text is its JSON text.
    const auto warnings = log.Texts(LogType::Warning);
    ASSERT_EQ(warnings.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {
        {"rewards[1]", "\"Gold\""}, {"rewards[3]", "\"\""},        {"rewards[4]", "\"\""},
        {"rewards[5]", "\"5\""},    {"rewards[6]", "\"mystery\""},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(warnings[i].find(expected[i].first), std::string::npos) << warnings[i];
        EXPECT_NE(warnings[i].find(expected[i].second), std::string::npos) << warnings[i];
    }
}

TEST_F(JsonTypeSwitchTest, UnknownTypesInMapsAndSingleMembers) {
    RecordingConsoleSink log;
    const Reply reply =
        FromJsonText<Reply>(R"({"byName": {"a": {"type": "card", "id": "x"}, "b": {"type": "nope"}},
                                "main": {"type": "nope"}})");
    ASSERT_EQ(reply.byName.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<CardReward>(reply.byName.at("a"))->id, "x");
    EXPECT_EQ(reply.main, nullptr);
    EXPECT_EQ(log.Texts(LogType::Warning).size(), 2u);
}

TEST_F(JsonTypeSwitchTest, AnElementThatIsNotAnObjectFailsTheRead) {
    try {
        // A string element has no type to look up and ends the whole read, where an unknown type
        // only costs its own record.
        FromJsonText<Reply>(R"({"rewards": [{"type": "gold"}, "gold"]})");
        FAIL();
    } catch (const JsonParseError& e) {
        EXPECT_EQ(e.path(), "rewards[1]");
    }
}

TEST_F(JsonTypeSwitchTest, AFailureInsideAConcreteRecordNamesItsPath) {
    try {
        FromJsonText<Reply>(R"({"rewards": [{"type": "card", "rarity": "rare"}]})");
        FAIL();
    } catch (const JsonParseError& e) {
        EXPECT_EQ(e.path(), "rewards[0].rarity");
    }
}

TEST_F(JsonTypeSwitchTest, WritingThroughTheBaseWritesTheConcreteMembers) {
    Reply reply;
    auto card = std::make_shared<CardReward>();
    card->type = "card";
    card->id = "c9";
    reply.rewards.push_back(card);
    // The null main is left out, while the empty byName is written as {}; a quantity or rarity of
    // zero is a value and stays.
    EXPECT_EQ(ToJsonText(reply),
              R"({"rewards":[{"type":"card","quantity":0,"id":"c9","rarity":0}],"byName":{}})");
}

TEST_F(JsonTypeSwitchTest, FallbackAndUnknownTypeHandler) {
    auto& types = JsonTypeSwitch<Reward>::Shared();
    std::vector<std::string> unknown;
    types.SetUnknownTypeHandler(
        [&](const std::string& type, const std::string& path) { unknown.push_back(type + "@" + path); });
    RecordingConsoleSink log;
    auto reply = FromJsonText<Reply>(R"({"rewards": [{"type": "x"}]})");
    EXPECT_TRUE(reply.rewards.empty());
    EXPECT_EQ(unknown, std::vector<std::string>{"x@rewards[0]"});
    EXPECT_TRUE(log.Texts(LogType::Warning).empty());  // the handler speaks instead

    // The fallback is chosen before the handler is considered, so the handler still set above is
    // not called.
    types.SetFallback<Reward>();
    reply = FromJsonText<Reply>(R"({"rewards": [{"type": "x", "quantity": 3}]})");
    ASSERT_EQ(reply.rewards.size(), 1u);
    EXPECT_EQ(reply.rewards[0]->type, "x");
    EXPECT_EQ(reply.rewards[0]->quantity, 3);
}

struct Plain {
    int v = 0;
    TOVU_JSON_RECORD(Plain, (v))
};

TEST(JsonPointerTest, WithoutRegisteredTypesAPointerHoldsThePlainRecord) {
    const auto items =
        FromJsonText<std::vector<std::shared_ptr<Plain>>>(R"([{"v": 1}, null, {"type": "z"}])");
    // The null element is dropped; the object with only an undeclared "type" still gives a Plain
    // with its default v.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->v, 1);
}

}  // namespace
}  // namespace Tovu::Engine

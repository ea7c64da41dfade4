/*
 * Tests three helpers for authored data: ScriptableList with its lookups and loading, the
 * StringInList pick lists, and TypeJsonConverter, which chooses a class from a record's type
 * member. The list tests use one record type, held by value and by shared_ptr, because the id
 * lookup has a separate branch for each. The converter tests use a small reward hierarchy and a
 * converter that notes the type texts it is asked for, so a test sees both the object made and the
 * question that led to it.
 */
#include "core/lists/ScriptableList.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/StringInList.h"
#include "core/lists/TypeJsonConverter.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Console.h"

namespace Tovu::Core {
namespace {

struct SoundEntry : IIdentifiable {
    std::string id;
    // Stays at 1 when a resource file leaves the volume out, which the loading test relies on.
    float volume = 1;
    std::string Id() const override { return id; }
    TOVU_JSON_RECORD(SoundEntry, (id), (volume))
};

class SoundList : public ScriptableList<SoundEntry> {};
class SharedSoundList : public ScriptableList<std::shared_ptr<SoundEntry>> {};

// A type with virtual functions is not an aggregate, so the fields are set one by one instead of
// in braces.
SoundEntry Sound(std::string id, float volume) {
    SoundEntry e;
    e.id = std::move(id);
    e.volume = volume;
    return e;
}

TEST(ScriptableListTest, LookupByPositionAndById) {
    SoundList list;
    // Holds a repeated id and an empty one: the lookup must stop at the first "spin", and treat
    // the empty text as an id like any other.
    list.items = {Sound("spin", 0.5f), Sound("win", 1), Sound("spin", 0.25f), Sound("", 0.75f)};
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1].id, "win");
    ASSERT_NE(list["spin"], nullptr);
    EXPECT_EQ(list["spin"]->volume, 0.5f) << "the first of two items with the same id";
    EXPECT_EQ(list[std::string("")]->volume, 0.75f);
    EXPECT_EQ(list["Spin"], nullptr) << "ids compare exactly";
    EXPECT_EQ(list["missing"], nullptr);
    // One below the range, the first index past the end, and one far outside.
    for (int bad : {-1, 4, 100}) {
        EXPECT_THROW(list[bad], Engine::ArgumentOutOfRangeException) << bad;
    }
}

TEST(ScriptableListTest, EmptyListAndPointerItems) {
    SoundList empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty["spin"], nullptr);
    // The literal 0 could also become a null const char*, but int is the exact match, so this
    // reaches the lookup by position.
    EXPECT_THROW(empty[0], Engine::ArgumentOutOfRangeException);

    SharedSoundList shared;
    // The null item comes first, so finding "win" shows that the lookup steps over it.
    shared.items = {nullptr, std::make_shared<SoundEntry>(Sound("win", 0.5f))};
    const std::shared_ptr<SoundEntry> found = shared["win"];
    ASSERT_NE(found, nullptr);
    // The lookup hands back the stored pointer itself, not a copy of the record.
    EXPECT_EQ(found, shared.items[1]);
    EXPECT_EQ(shared["spin"], nullptr);
}

TEST(ScriptableListTest, ListAssetsLoadTheirItems) {
    // The database is given this registry by address, so it is declared earlier and destroyed
    // later.
    Engine::AssetTypeRegistry types;
    RegisterListType<SoundList>(types, "SoundList");
    auto files = std::make_shared<Engine::MemoryResourceProvider>();
    files->Add("Sounds/SoundList.json",
               R"({"$type": "SoundList", "items": [{"id": "spin", "volume": 0.5}, {"id": "win"}]})");
    Engine::AssetDatabase db(files, &types);
    // The asset path leaves out the ".json" that the file was added with.
    auto list = db.Load<SoundList>("Sounds/SoundList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->items[0].volume, 0.5f);
    EXPECT_EQ(list->items[1].volume, 1.0f);
    // A second load gives the same object, so holders of one list asset share its items.
    EXPECT_EQ(db.Load<SoundList>("Sounds/SoundList"), list);
}

// ---- Pick lists ----

struct Colours {
    static constexpr const char* Red = "red";
    static constexpr const char* Blue = "blue";
    // The order here is the order in which the pick list shows the values. NoConstants has no such
    // function, which is the case that logs an error.
    static constexpr std::array<std::string_view, 2> ConstFields() { return {Red, Blue}; }
};
struct NoConstants {};
std::vector<std::string> Sizes() {
    return {"S", "M"};
}

TEST(StringInListTest, FormsAndCheck) {
    Engine::Console::Reset();
    // In place before the first list is made, so the check for an empty console covers the forms
    // built before NoConstants.
    Engine::RecordingConsoleSink console;

    const StringInList colours = StringInList::Of<Colours>();
    EXPECT_EQ(colours.List(), (std::vector<std::string>{"red", "blue"}));
    EXPECT_TRUE(colours.Contains("blue"));
    EXPECT_FALSE(colours.Contains("Blue"));
    EXPECT_FALSE(colours.Contains(""));

    EXPECT_EQ(StringInList(Sizes).List(), (std::vector<std::string>{"S", "M"}));
    // A null function counts as an empty list and logs nothing, unlike a type without constants.
    EXPECT_TRUE(StringInList(StringInList::GetStringList{nullptr}).List().empty());
    EXPECT_TRUE(StringInList(std::vector<std::string>{"a"}).Contains("a"));
    EXPECT_TRUE(console.entries().empty());

    const StringInList none = StringInList::Of<NoConstants>();
    EXPECT_TRUE(none.List().empty());
    // The text includes the type's full name with its namespaces, so moving or renaming
    // NoConstants means changing it.
    EXPECT_EQ(console.Texts(Engine::LogType::Error),
              std::vector<std::string>{"StringInList: can't find any const fields for type "
                                       "Tovu::Core::(anonymous namespace)::NoConstants"});
}

// ---- Polymorphic reading ----

struct Reward {
    std::string type;
    int quantity = 0;
    // Makes the type polymorphic, which the dynamic_cast in the test needs, and lets a derived
    // reward be destroyed through a base pointer.
    virtual ~Reward() = default;
    TOVU_JSON_RECORD(Reward, (type), (quantity))
};
struct CardReward : Reward {
    std::string cardId;
    TOVU_JSON_RECORD_DERIVED(CardReward, Reward, (cardId))
};

class RewardConverter : public Data::TypeJsonConverter<Reward> {
public:
    // Mutable because CreateInstanceByType is const and still has to record its calls.
    mutable std::vector<std::string> askedFor;

protected:
    std::shared_ptr<Reward> CreateInstanceByType(const std::string& itemType) const override {
        // Noted before the choice, so refused types are recorded too.
        askedFor.push_back(itemType);
        if (itemType == "card") {
            return Create<CardReward>();
        }
        // The empty text stands for a null or absent type, and "5" for a number turned into text.
        if (itemType == "gold" || itemType == "" || itemType == "5") {
            return Create<Reward>();
        }
        return nullptr;
    }
};

TEST(TypeJsonConverterTest, ReadsTheClassNamedByType) {
    RewardConverter converter;
    // No reward has a field named extra, so this also shows that unknown members do not stop the
    // reading.
    auto card = converter.ReadJsonText(R"({"type": "card", "quantity": 2, "cardId": "c7", "extra": 1})");
    ASSERT_NE(card, nullptr);
    auto* asCard = dynamic_cast<CardReward*>(card.get());
    ASSERT_NE(asCard, nullptr);
    EXPECT_EQ(asCard->type, "card") << "the type member fills a field named type";
    EXPECT_EQ(asCard->quantity, 2);
    EXPECT_EQ(asCard->cardId, "c7");

    struct Case {
        const char* json;
        const char* typeText;
        bool made;
    };
    const Case cases[] = {
        {R"({"type": "gold", "quantity": 5})", "gold", true},
        {R"({"type": null, "quantity": 5})", "", true},
        {R"({"quantity": 5})", "", true},
        {R"({"type": 5})", "5", false},  // made, but 5 does not fit the text field
        {R"({"type": "gem"})", "gem", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison below also proves that the converter asks
        // exactly once a read.
        converter.askedFor.clear();
        std::shared_ptr<Reward> read;
        try {
            read = converter.ReadJsonText(c.json);
        } catch (const Engine::JsonParseError&) {
            // A refusal may come as an exception or as a null result; the table treats both as not
            // made.
            read = nullptr;
        }
        EXPECT_EQ(read != nullptr, c.made) << c.json;
        EXPECT_EQ(converter.askedFor, std::vector<std::string>{c.typeText}) << c.json;
    }
}

TEST(TypeJsonConverterTest, RefusesWhatIsNotARecordAndNeverWrites) {
    RewardConverter converter;
    EXPECT_THROW(converter.ReadJsonText("[1, 2]"), Engine::JsonParseError);
    EXPECT_THROW(converter.ReadJsonText("\"card\""), Engine::JsonParseError);
    // The class is found, but a number does not fit the text field cardId, so the failure comes
    // while filling it.
    EXPECT_THROW(converter.ReadJsonText(R"({"type": "card", "cardId": 3})"), Engine::JsonParseError);
    EXPECT_TRUE(converter.CanRead());
    EXPECT_FALSE(converter.CanWrite());
    EXPECT_THROW(converter.WriteJson(Reward{}), Engine::NotSupportedException);
    // Settled at compile time: a class derived from Reward is accepted, an unrelated record is
    // not.
    static_assert(RewardConverter::CanConvert<CardReward>());
    static_assert(!RewardConverter::CanConvert<SoundEntry>());
}

}  // namespace
}  // namespace Tovu::Core

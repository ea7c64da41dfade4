/*
 * Tests the stored byte forms of ArrayPrefs and how its readers treat good, missing and damaged
 * entries, then checks the base64 coder on its own. The ArrayPrefs tests share a fixture that
 * clears the console and the settings around each of them and records console lines, so a test can
 * check both a result and the errors it caused. Data usually goes in through a setter and comes
 * back through the matching getter; tests of damaged or hand-made entries write the raw text with
 * Prefs::SetString instead. Two tests install their own store with Prefs::UseStore, one to make
 * writes fail and one to read values back from an SQLite file.
 */
#include "core/prefs/ArrayPrefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/prefs/Base64.h"
#include "engine/device/Console.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/device/SqlitePrefsStore.h"

namespace Tovu::Core::Data {
namespace {

using Engine::Color;
using Engine::LogType;
using Engine::Prefs;
using Engine::Vec2;
using Engine::Vec3;

class ArrayPrefsTest : public testing::Test {
protected:
    // The settings and the console are process-wide, so both are cleared first and the recording
    // sink is made last, on an already clean console.
    void SetUp() override {
        Engine::Console::Reset();
        Prefs::Reset();
        console_ = std::make_unique<Engine::RecordingConsoleSink>();
    }
    // Runs in the reverse order of SetUp: the sink goes before the console is reset, and the
    // settings are emptied so that no key reaches the next test.
    void TearDown() override {
        console_.reset();
        Prefs::Reset();
        Engine::Console::Reset();
    }
    // Error lines recorded since the sink was made or last cleared, in order; comparing the whole
    // list also catches an extra line.
    std::vector<std::string> Errors() const { return console_->Texts(LogType::Error); }

    std::unique_ptr<Engine::RecordingConsoleSink> console_;
};

// Pins the exact text of each form, because entries already on a device must stay readable. A
// round trip alone would not notice a change made to the writer and reader together.
TEST_F(ArrayPrefsTest, StoredFormsAreByteExact) {
    struct Case {
        const char* what;
        std::function<bool()> store;
        const char* expected;
    };
    // The floats show the layout: type byte 00, then 1.5 as 00 00 C0 3F and -2 as 00 00 00 C0,
    // nine bytes in all and so twelve base64 characters without padding. A single vector begins
    // with type 0, while a vector array carries its own type byte, which is why the two vector3
    // texts differ only at the start.
    const Case cases[] = {
        {"ints 1, -2",
         [] {
             return ArrayPrefs::SetIntArray("k", std::vector<std::int32_t>{1, -2});
         },
         "AQEAAAD+////"},  // 01 | 01 00 00 00 | FE FF FF FF
        {"no ints", [] { return ArrayPrefs::SetIntArray("k", {}); }, "AQ=="},
        {"floats 1.5, -2",
         [] {
             return ArrayPrefs::SetFloatArray("k", std::vector<float>{1.5f, -2.f});
         },
         "AAAAwD8AAADA"},
        {"9 flags, first and last set",
         [] {
             return ArrayPrefs::SetBoolArray("k",
                                             {true, false, false, false, false, false, false, false, true});
         },
         "AgkAAAABAQ=="},  // 02 | 09 00 00 00 | 01 | 01
        {"no flags", [] { return ArrayPrefs::SetBoolArray("k", {}); }, "AgAAAAA="},
        {"texts ab, c",
         [] {
             return ArrayPrefs::SetStringArray("k", {"ab", "c"});
         },
         "AwIB|abc"},
        {"no texts", [] { return ArrayPrefs::SetStringArray("k", {}); }, "Aw==|"},
        {"vector3 array",
         [] {
             return ArrayPrefs::SetVector3Array("k", std::vector<Vec3>{{1, 2, 3}});
         },
         "BQAAgD8AAABAAABAQA=="},
        {"single vector3 as floats",
         [] {
             return ArrayPrefs::SetVector3("k", {1, 2, 3});
         },
         "AAAAgD8AAABAAABAQA=="},
        {"single vector2 as floats",
         [] {
             return ArrayPrefs::SetVector2("k", {1, 2});
         },
         "AAAAgD8AAABA"},
        {"colour array",
         [] {
             return ArrayPrefs::SetColorArray("k", std::vector<Color>{{1, 0.5f, 0, 1}});
         },
         "BwAAgD8AAAA/AAAAAAAAgD8="},
    };
    for (const Case& c : cases) {
        // All cases write the same key, so without the reset a setter that stored nothing could
        // pass on the text of the case before it.
        Prefs::Reset();
        EXPECT_TRUE(c.store()) << c.what;
        EXPECT_EQ(Prefs::GetString("k"), c.expected) << c.what;
    }
    EXPECT_TRUE(Errors().empty());
}

// Each type has its own key, and all are written before any is read, so an entry that disturbed
// another would show.
TEST_F(ArrayPrefsTest, ArraysRoundTrip) {
    const std::vector<std::int32_t> ints = {0, 1, -1, INT_MAX, INT_MIN};
    const std::vector<float> floats = {0.f, -0.f, 3.25f, 1e-30f, -7.5e20f};
    const std::vector<Vec2> v2 = {{1, 2}, {-3, 4.5f}};
    const std::vector<Vec3> v3 = {{1, 2, 3}};
    const std::vector<Quaternion> q = {{0, 0, 0, 1}, {0.5f, -0.5f, 0.25f, 0.75f}};
    const std::vector<Color> colors = {{1, 0, 0, 1}, {0, 0, 0, 0}};
    // Eleven flags need two bytes: indices 0, 1 and 3 give 0B, and indices 9 and 10 become bits 1
    // and 2 of the second byte, 06.
    const std::vector<bool> flags = {true, true, false, true, false, false, false, false, false, true, true};
    // Covers an empty text, texts containing the separator and the longest length allowed. A bar
    // inside a text does no harm, because base64 has no bar and so the first one in the entry
    // always ends the header.
    const std::vector<std::string> texts = {"",          "a|b",           "|",
                                            "caf\u00E9", "\U0001F600 ok", std::string(255, 'x')};

    ASSERT_TRUE(ArrayPrefs::SetIntArray("i", ints));
    ASSERT_TRUE(ArrayPrefs::SetFloatArray("f", floats));
    ASSERT_TRUE(ArrayPrefs::SetVector2Array("v2", v2));
    ASSERT_TRUE(ArrayPrefs::SetVector3Array("v3", v3));
    ASSERT_TRUE(ArrayPrefs::SetQuaternionArray("q", q));
    ASSERT_TRUE(ArrayPrefs::SetColorArray("c", colors));
    ASSERT_TRUE(ArrayPrefs::SetBoolArray("b", flags));
    ASSERT_TRUE(ArrayPrefs::SetStringArray("s", texts));

    EXPECT_EQ(ArrayPrefs::GetIntArray("i"), ints);
    EXPECT_EQ(ArrayPrefs::GetFloatArray("f"), floats);
    EXPECT_EQ(ArrayPrefs::GetVector2Array("v2"), v2);
    EXPECT_EQ(ArrayPrefs::GetVector3Array("v3"), v3);
    EXPECT_EQ(ArrayPrefs::GetQuaternionArray("q"), q);
    EXPECT_EQ(ArrayPrefs::GetColorArray("c"), colors);
    EXPECT_EQ(ArrayPrefs::GetBoolArray("b"), flags);
    EXPECT_EQ(ArrayPrefs::GetStringArray("s"), texts);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ArrayPrefsTest, TextLengthsCountUtf16Units) {
    // "é" is one unit, the emoji two: the header holds 1 and 2.
    ASSERT_TRUE(ArrayPrefs::SetStringArray("k", {"\u00E9", "\U0001F600"}));
    const std::string stored = Prefs::GetString("k");
    // Everything before the first bar is the base64 header: the type byte 3, then one length byte
    // per text.
    const auto header = Base64::Decode(stored.substr(0, stored.find('|')));
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, (std::vector<std::uint8_t>{3, 1, 2}));

    // 255 units is the most one text may have; 254 plus a two-unit character is 256.
    EXPECT_TRUE(ArrayPrefs::SetStringArray("ok", {std::string(253, 'a') + "\U0001F600"}));
    Prefs::SetString("long", "kept");
    // The first text alone would fit, but the second has 256 units and a length byte ends at 255.
    // The refusal covers the whole array, so the earlier value under the key must survive.
    EXPECT_FALSE(ArrayPrefs::SetStringArray("long", {"short", std::string(254, 'a') + "\U0001F600"}));
    EXPECT_EQ(Prefs::GetString("long"), "kept");
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Strings cannot be longer than 255 characters when setting long"});
}

// Feeds damaged entries straight into the store and expects an empty result, exactly one error
// line and an unchanged entry for each.
TEST_F(ArrayPrefsTest, UntrustedEntriesGiveEmptyResultsAndAnErrorLine) {
    enum class Reader { Ints, Floats, Vector3s, Flags, Texts };
    struct Case {
        const char* stored;
        Reader reader;
        const char* error;
    };
    // The two Vector3s cases fix the order of the checks. Two floats are 8 bytes of components,
    // not a multiple of 12, so the entry is corrupt before its type matters; three floats fit, and
    // only then is the wrong type reported. The flag count 2^31-1 matters because rounding it up
    // to whole bytes with n + 7 would overflow a 32-bit int. An existing but empty text is corrupt
    // too, unlike a missing key.
    const Case cases[] = {
        {"", Reader::Ints, "Corrupt preference file for k"},
        {"!!!!", Reader::Ints, "Corrupt preference file for k"},      // not base64
        {"AQ", Reader::Ints, "Corrupt preference file for k"},        // cut base64
        {"AQEAAA==", Reader::Ints, "Corrupt preference file for k"},  // 1 + 3 bytes
        {"AAAAwD8AAADA", Reader::Ints, "k is not a Int32 array"},     // floats read as ints
        {"AQEAAAD+////", Reader::Floats, "k is not a Float array"},
        {"AAAAgD8AAABA", Reader::Vector3s, "Corrupt preference file for k"},  // 2 floats for 3 components
        {"AAAAgD8AAABAAABAQA==", Reader::Vector3s, "k is not a Vector3 array"},
        {"AgAAAA==", Reader::Flags, "Corrupt preference file for k"},   // 4 bytes
        {"Av////8=", Reader::Flags, "Corrupt preference file for k"},   // count -1
        {"Av///3// ", Reader::Flags, "Corrupt preference file for k"},  // white space is not base64
        {"Av///3//", Reader::Flags, "Corrupt preference file for k"},   // count 2^31-1, one byte of flags
        {"AgkAAACq", Reader::Flags, "Corrupt preference file for k"},   // 9 flags, 8 bits stored
        {"AQEAAAD+////", Reader::Flags, "k is not a boolean array"},
        {"abc", Reader::Texts, "Corrupt preference file for k"},       // no "|"
        {"AwI|ab", Reader::Texts, "Corrupt preference file for k"},    // header shorter than a block
        {"!!!!|abc", Reader::Texts, "Corrupt preference file for k"},  // header not base64
        {"AQ==|", Reader::Texts, "k is not a string array"},
        {"AwIB|ab", Reader::Texts, "Corrupt preference file for k"},  // lengths 2 + 1, two units stored
        {"AwI=|", Reader::Texts, "Corrupt preference file for k"},
    };
    for (const Case& c : cases) {
        Prefs::Reset();
        // Clears the lines of the previous case, since the check below compares the complete list
        // of errors.
        console_->Clear();
        Prefs::SetString("k", c.stored);
        // No reader returns 99 elements for these entries, so a case that reached no branch of the
        // switch would fail the size check.
        std::size_t size = 99;
        switch (c.reader) {
            case Reader::Ints:
                size = ArrayPrefs::GetIntArray("k").size();
                break;
            case Reader::Floats:
                size = ArrayPrefs::GetFloatArray("k").size();
                break;
            case Reader::Vector3s:
                size = ArrayPrefs::GetVector3Array("k").size();
                break;
            case Reader::Flags:
                size = ArrayPrefs::GetBoolArray("k").size();
                break;
            case Reader::Texts:
                size = ArrayPrefs::GetStringArray("k").size();
                break;
        }
        EXPECT_EQ(size, 0u) << c.stored;
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.stored;
        EXPECT_EQ(Prefs::GetString("k"), c.stored) << "a read changed the entry";
    }
}

// Marks the edge of what counts as damage: these entries have leftovers or odd splits, yet hold
// enough data for every length they state, so they are read without an error line.
TEST_F(ArrayPrefsTest, LenientReadsThatStayInBounds) {
    // Text beyond the last length is ignored; a length that splits a character gives U+FFFD, not a bad read.
    Prefs::SetString("extra", "AwIB|abcdef");
    EXPECT_EQ(ArrayPrefs::GetStringArray("extra"), (std::vector<std::string>{"ab", "c"}));
    Prefs::SetString("split", "AwEC|\U0001F600x");  // lengths 1, 2
    // The emoji is a surrogate pair, so the three stored units are high half, low half and x.
    // Length 1 takes the lone high half and length 2 takes the low half with x; each lone half
    // becomes U+FFFD.
    EXPECT_EQ(ArrayPrefs::GetStringArray("split"), (std::vector<std::string>{"\uFFFD", "\uFFFDx"}));
    // Fewer flags than stored bits: the rest of the byte is ignored.
    Prefs::SetString("flags", "AgMAAAD/");  // 3 flags, byte FF
    EXPECT_EQ(ArrayPrefs::GetBoolArray("flags"), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Errors().empty());
}

// A missing key is a normal state, not damage: it gives an empty array or the requested defaults,
// and no error line.
TEST_F(ArrayPrefsTest, MissingKeysAndDefaults) {
    EXPECT_TRUE(ArrayPrefs::GetIntArray("none").empty());
    EXPECT_TRUE(ArrayPrefs::GetBoolArray("none").empty());
    EXPECT_TRUE(ArrayPrefs::GetStringArray("none").empty());
    EXPECT_EQ(ArrayPrefs::GetIntArray("none", 7, 3), (std::vector<std::int32_t>{7, 7, 7}));
    EXPECT_EQ(ArrayPrefs::GetBoolArray("none", true, 2), (std::vector<bool>{true, true}));
    EXPECT_EQ(ArrayPrefs::GetStringArray("none", "x", 2), (std::vector<std::string>{"x", "x"}));
    EXPECT_EQ(ArrayPrefs::GetColorArray("none", Color::White(), 1), std::vector<Color>{Color::White()});
    // The size is checked before anything could be allocated from it; -1 converted to an unsigned
    // size would ask for an enormous vector.
    EXPECT_THROW(ArrayPrefs::GetFloatArray("none", 1.f, -1), Engine::ArgumentOutOfRangeException);
    // A stored entry wins over the default, even when it is empty.
    ArrayPrefs::SetIntArray("empty", {});
    EXPECT_TRUE(ArrayPrefs::GetIntArray("empty", 7, 3).empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ArrayPrefsTest, SingleVectorsWithTooFewComponents) {
    ArrayPrefs::SetVector2("two", {1, 2});
    EXPECT_EQ(ArrayPrefs::GetVector2("two"), Vec2(1, 2));
    // Two floats cannot fill three components, so the result is the zero vector as a whole, not
    // (1, 2, 0).
    EXPECT_EQ(ArrayPrefs::GetVector3("two"), Vec3());
    EXPECT_EQ(ArrayPrefs::GetVector3("two", Vec3(5, 5, 5)), Vec3());  // the key exists
    EXPECT_EQ(ArrayPrefs::GetVector3("none", Vec3(5, 5, 5)), Vec3(5, 5, 5));
    EXPECT_EQ(ArrayPrefs::GetQuaternion("two"), Quaternion::Identity());
    EXPECT_EQ(ArrayPrefs::GetColor("two"), Color(0, 0, 0, 0));
    ArrayPrefs::SetQuaternion("q", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(ArrayPrefs::GetQuaternion("q"), (Quaternion{0.1f, 0.2f, 0.3f, 0.4f}));
    ArrayPrefs::SetColor("c", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(ArrayPrefs::GetColor("c", Color::White()), Color(0.1f, 0.2f, 0.3f, 0.4f));
    // Longer arrays give their first components.
    ArrayPrefs::SetColor("four", {1, 2, 3, 4});
    // This works because single values share the Float array type: the colour is stored as four
    // floats and the vector takes the first three. Arrays of colours and of vectors have different
    // type bytes and cannot be read as each other.
    EXPECT_EQ(ArrayPrefs::GetVector3("four"), Vec3(1, 2, 3));
}

// Covers the two forms kept as plain int entries, with no base64: a flag in one entry and a 64-bit
// integer split over two.
TEST_F(ArrayPrefsTest, FlagsAndLongs) {
    EXPECT_FALSE(ArrayPrefs::GetBool("none"));
    EXPECT_TRUE(ArrayPrefs::GetBool("none", true));
    ArrayPrefs::SetBool("on", true);
    ArrayPrefs::SetBool("off", false);
    EXPECT_EQ(Prefs::GetInt("on"), 1);
    EXPECT_TRUE(ArrayPrefs::GetBool("on"));
    EXPECT_FALSE(ArrayPrefs::GetBool("off", true));
    Prefs::SetInt("two", 2);
    // Only 1 means true, so a present value of 2 is false, not true as any nonzero int would be in
    // C++.
    EXPECT_FALSE(ArrayPrefs::GetBool("two"));

    struct Case {
        std::int64_t value;
        std::int32_t low;
        std::int32_t high;
    };
    // The value 0xFFFFFFFF is the telling one: its low half is stored as -1, so joining the halves
    // must treat the low one as unsigned. Sign extension would fill the upper 32 bits and turn
    // 4294967295 into -1.
    const Case cases[] = {
        {0, 0, 0},
        {-1, -1, -1},
        {1, 1, 0},
        {0xFFFFFFFFll, -1, 0},
        {1ll << 32, 0, 1},
        {INT64_MAX, -1, INT32_MAX},
        {INT64_MIN, 0, INT32_MIN},
        {-(1ll << 32), 0, -1},
    };
    for (const Case& c : cases) {
        // Both outputs start at 9, which no case expects, so a half that SplitLong left unwritten
        // would show.
        std::int32_t low = 9;
        std::int32_t high = 9;
        ArrayPrefs::SplitLong(c.value, low, high);
        EXPECT_EQ(low, c.low) << c.value;
        EXPECT_EQ(high, c.high) << c.value;
        ArrayPrefs::SetLong("long", c.value);
        EXPECT_EQ(Prefs::GetInt("long_lowBits"), c.low);
        EXPECT_EQ(Prefs::GetInt("long_highBits"), c.high);
        EXPECT_EQ(ArrayPrefs::GetLong("long"), c.value);
    }
    // A missing half comes from the same half of the default.
    Prefs::DeleteKey("long_highBits");
    Prefs::SetInt("long_lowBits", 5);
    EXPECT_EQ(ArrayPrefs::GetLong("long", (3ll << 32) | 7), (3ll << 32) | 5);
    EXPECT_EQ(ArrayPrefs::GetLong("none", -42), -42);
}

// The type comes from the stored byte, not from the setter's name, so a single vector is reported
// as a Float array. An unknown byte is printed as its number, while an empty or missing entry
// prints nothing.
TEST_F(ArrayPrefsTest, ShowArrayTypeNamesTheStoredType) {
    ArrayPrefs::SetIntArray("ints", std::vector<std::int32_t>{1});
    ArrayPrefs::SetStringArray("texts", {"a"});
    ArrayPrefs::SetVector2("vec", {1, 2});
    Prefs::SetString("odd", "Cg==");  // byte 10
    Prefs::SetString("blank", "");
    for (const char* key : {"ints", "texts", "vec", "odd", "blank", "none"}) {
        ArrayPrefs::ShowArrayType(key);
    }
    EXPECT_EQ(console_->Texts(LogType::Info),
              (std::vector<std::string>{"ints is a Int32 array", "texts is a String array",
                                        "vec is a Float array", "odd is a 10 array"}));
}

// Stored settings that refuse every write, as a full device would.
class RefusingStore final : public Engine::IPrefsStore {
public:
    // Finding nothing makes every key look missing, so a setter cannot appear to succeed by way of
    // an old value.
    const Engine::PrefsValue* Find(const std::string&) const override { return nullptr; }
    // Throws as its way of refusing; the setters under test must catch this and turn it into their
    // false result.
    void Set(const std::string&, Engine::PrefsValue) override { throw std::runtime_error("disk full"); }
    void DeleteKey(const std::string&) override {}
    void DeleteAll() override {}
    void Flush() override {}
};

TEST_F(ArrayPrefsTest, SettersReportAStoreThatRefuses) {
    Prefs::UseStore(std::make_shared<RefusingStore>());
    EXPECT_FALSE(ArrayPrefs::SetIntArray("k", std::vector<std::int32_t>{1}));
    EXPECT_FALSE(ArrayPrefs::SetBoolArray("k", {true}));
    EXPECT_FALSE(ArrayPrefs::SetStringArray("k", {"a"}));
    EXPECT_FALSE(ArrayPrefs::SetBool("k", true));
    // SetLong returns nothing, so all that can be checked is that the store's exception does not
    // escape to the caller.
    EXPECT_NO_THROW(ArrayPrefs::SetLong("k", 5));
}

// Writes through one SQLite store and reads through a second one on the same path, so the values
// must have come from the file and not from memory.
TEST_F(ArrayPrefsTest, ArraysSurviveReopeningTheDeviceStore) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovu-arrayprefs-XXXXXX").string();
    // mkdtemp creates the directory and replaces the six X characters in place, so it needs the
    // string's writable buffer, and the path below can only be built afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/prefs.db";
    {
        Prefs::UseStore(std::make_shared<Engine::SqlitePrefsStore>(path));
        ArrayPrefs::SetIntArray("ints", std::vector<std::int32_t>{3, -4});
        ArrayPrefs::SetBoolArray("flags", {false, true});
        ArrayPrefs::SetStringArray("texts", {"new_card_1", "a|b"});
        // A negative value beyond 32 bits uses both halves: the low entry is 1097262572 and the
        // high one -29, since -29 * 2^32 + 1097262572 = -123456789012.
        ArrayPrefs::SetLong("long", -123456789012);
        // The setters do not flush, so the save has to come before the reset that lets go of this
        // store.
        Prefs::Save();
        Prefs::Reset();
    }
    Prefs::UseStore(std::make_shared<Engine::SqlitePrefsStore>(path));
    EXPECT_EQ(ArrayPrefs::GetIntArray("ints"), (std::vector<std::int32_t>{3, -4}));
    EXPECT_EQ(ArrayPrefs::GetBoolArray("flags"), (std::vector<bool>{false, true}));
    EXPECT_EQ(ArrayPrefs::GetStringArray("texts"), (std::vector<std::string>{"new_card_1", "a|b"}));
    EXPECT_EQ(ArrayPrefs::GetLong("long"), -123456789012);
    // Lets go of the store before its directory is deleted. The removal takes an error code, so a
    // failed cleanup does not throw and fail the test.
    Prefs::Reset();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

TEST(Base64Test, EncodesAndRejectsMalformedText) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* text;
    };
    // The byte counts 0, 1, 2, 3 and 4 cover each kind of ending: no padding, one sign and two
    // signs, alone and after a full block.
    const Case cases[] = {
        {{}, ""}, {{0}, "AA=="}, {{0xFF, 0xFE}, "//4="}, {{1, 2, 3}, "AQID"}, {{3, 2, 1, 0}, "AwIBAA=="}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), c.bytes);
    }
    // Each text breaks a rule: a length that is no multiple of 4, padding too early in a block or
    // before the last block, a character after padding, or one outside the alphabet. The text with
    // the line break has four characters, so it passes the length check and is refused for the
    // break itself.
    for (const char* bad : {"A", "AA=", "A===", "AA==AA==", "AQ=D", "AQI-", "AQ\nI", "====", "AQ IA"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Tovu::Core::Data

/*
 * Checks the rules for turning JSON text into records and back, mostly on one record that mixes
 * numbers, text, optionals, containers, nested records, an enum, a time and a vector. Two tables
 * drive the reading tests: one pairs a text with a check of the filled record, the other pairs a
 * bad text with the path its JsonParseError must name. The single tests after them cover malformed
 * and deeply nested text, the exact form of written text, a full round trip, filling an existing
 * object, and records that are derived, private, very wide or templates.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/base/Object.h"

namespace Tovu::Engine {
namespace {

using namespace std::chrono;

// Stays an aggregate, so the tests can fill it in braces, as in {2, "two"}. It has no operator==,
// which is why the tests compare its members one at a time.
struct Inner {
    int n = 0;
    std::string s;
    TOVU_JSON_RECORD(Inner, (n), (s))
};

// The values leave a gap at 1. An enum travels as its number: 2 reads as Angry, while the text
// "Angry" is refused.
enum class Mood { Calm = 0, Angry = 2 };

// Some defaults are deliberately distinct from zero or empty (7, 0.5, "default"), so a member left
// alone can be told from one that was reset. The member name is known to JSON only as
// "displayName".
struct Sample {
    bool flag = false;
    int count = 7;
    std::int64_t big = 0;
    float ratio = 0.5f;
    double precise = 0;
    std::string name = "default";
    std::optional<std::string> nickname;
    std::optional<int> maybe;
    std::vector<int> numbers;
    std::map<std::string, int> counts;
    Inner inner;
    std::vector<Inner> inners;
    std::shared_ptr<Inner> ptr;
    std::vector<std::optional<int>> holes;
    Mood mood = Mood::Calm;
    UtcTime when{};
    Vec3 position;
    TOVU_JSON_RECORD(Sample, (flag), (count), (big), (ratio), (precise), (name, "displayName"), (nickname),
                     (maybe), (numbers), (counts), (inner), (inners), (ptr), (holes), (mood), (when),
                     (position))
};

// The label becomes part of the test's name through the generator at the end of the table, so it
// must be unique and hold only letters, digits and underscores.
struct ReadCase {
    const char* label;
    const char* json;
    std::function<void(const Sample&)> check;
};

class JsonReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadTest, MemberRules) {
    const Sample s = FromJsonText<Sample>(GetParam().json);
    // An ASSERT inside a check returns from that lambda only, so steps added after this call would
    // still run.
    GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadTest,
    ::testing::Values(
        ReadCase{"exact_name", R"({"count": 3, "displayName": "Ada"})",
                 [](const Sample& s) {
                     EXPECT_EQ(s.count, 3);
                     EXPECT_EQ(s.name, "Ada");
                 }},
        ReadCase{"any_letter_case", R"({"COUNT": 3, "displayname": "Ada", "Flag": true})",
                 [](const Sample& s) {
                     // Letter case is ignored on the JSON name, so "displayname" finds the member
                     // mapped to "displayName".
                     EXPECT_EQ(s.count, 3);
                     EXPECT_EQ(s.name, "Ada");
                     EXPECT_TRUE(s.flag);
                 }},
        ReadCase{"exact_wins_when_listed_after", R"({"Count": 1, "count": 2})",
                 [](const Sample& s) { EXPECT_EQ(s.count, 2); }},
        ReadCase{"exact_wins_when_listed_before", R"({"count": 2, "COUNT": 1})",
                 [](const Sample& s) { EXPECT_EQ(s.count, 2); }},
        ReadCase{"member_name_is_not_the_json_name", R"({"name": "ignored"})",
                 [](const Sample& s) { EXPECT_EQ(s.name, "default"); }},
        ReadCase{"undeclared_members_ignored", R"({"zzz": [1, {"a": null}], "count": 4, "other": "x"})",
                 [](const Sample& s) { EXPECT_EQ(s.count, 4); }},
        ReadCase{"null_keeps_default",
                 R"({"count": null, "displayName": null, "ratio": null, "inner": null})",
                 [](const Sample& s) {
                     // These are the initializers of Sample: null leaves a plain member as it was
                     // instead of setting it to zero or empty.
                     EXPECT_EQ(s.count, 7);
                     EXPECT_EQ(s.name, "default");
                     EXPECT_EQ(s.ratio, 0.5f);
                     EXPECT_EQ(s.inner.n, 0);
                 }},
        ReadCase{"absent_keeps_default", R"({})",
                 [](const Sample& s) {
                     EXPECT_EQ(s.count, 7);
                     EXPECT_FALSE(s.nickname.has_value());
                     EXPECT_EQ(s.ptr, nullptr);
                 }},
        ReadCase{"numbers_widen",
                 R"({"ratio": 2, "precise": 1e300, "count": 10.0, "big": -9223372036854775808})",
                 [](const Sample& s) {
                     // A whole number fits a float, and 10.0 fits an int because it has no
                     // fraction; 1.5 is refused in the table below. The value for big is the
                     // lowest a 64-bit integer holds.
                     EXPECT_EQ(s.ratio, 2.f);
                     EXPECT_EQ(s.precise, 1e300);
                     EXPECT_EQ(s.count, 10);
                     EXPECT_EQ(s.big, std::numeric_limits<std::int64_t>::min());
                 }},
        ReadCase{"optionals", R"({"nickname": "", "maybe": 0})",
                 [](const Sample& s) {
                     // Empty text and zero are values, so the optionals hold them; only a null or
                     // absent member leaves an optional without one.
                     ASSERT_TRUE(s.nickname.has_value());
                     EXPECT_EQ(*s.nickname, "");
                     EXPECT_EQ(s.maybe, 0);
                 }},
        ReadCase{"nested_and_arrays",
                 R"({"inner": {"N": 1, "s": "a"}, "inners": [{"n": 1}, null, {"n": 3}], "numbers": [1, 2, 3],
                     "ptr": {"n": 9}})",
                 [](const Sample& s) {
                     EXPECT_EQ(s.inner.n, 1);
                     EXPECT_EQ(s.inner.s, "a");
                     ASSERT_EQ(s.inners.size(), 2u);  // the null element is left out
                     // With the null gone, the record at position 2 of the text is at index 1.
                     EXPECT_EQ(s.inners[1].n, 3);
                     EXPECT_EQ(s.numbers, (std::vector<int>{1, 2, 3}));
                     ASSERT_NE(s.ptr, nullptr);
                     EXPECT_EQ(s.ptr->n, 9);
                 }},
        ReadCase{"null_kept_where_nullable", R"({"holes": [1, null, 3]})",
                 [](const Sample& s) {
                     // The element type can hold null itself, so the null keeps its place and the
                     // later positions do not shift, unlike in inners above.
                     EXPECT_EQ(s.holes, (std::vector<std::optional<int>>{1, std::nullopt, 3}));
                 }},
        ReadCase{"largest_float", R"({"ratio": 3.4028235e38})",
                 [](const Sample& s) { EXPECT_EQ(s.ratio, std::numeric_limits<float>::max()); }},
        ReadCase{"maps", R"({"counts": {"a": 1, "b": null, "c": 3}})",
                 [](const Sample& s) {
                     // An int cannot hold null, so the entry "b" is dropped together with its key.
                     EXPECT_EQ(s.counts, (std::map<std::string, int>{{"a", 1}, {"c", 3}}));
                 }},
        ReadCase{"enum_date_vector",
                 R"({"mood": 2, "when": "2026-03-04T05:06:07.5+01:00", "position": {"x": 1,
                     "y": 2, "z": 3}})",
                 [](const Sample& s) {
                     EXPECT_EQ(s.mood, Mood::Angry);
                     // The offset is taken off to get UTC: 05:06:07.5 at +01:00 is 04:06:07.5.
                     EXPECT_EQ(s.when, sys_days{2026y / 3 / 4} + 4h + 6min + 7s + 500ms);
                     EXPECT_EQ(s.position, Vec3(1, 2, 3));
                 }}),
    [](const auto& info) { return std::string(info.param.label); });

// The path uses JSON names, so a bad name member is reported as "displayName". It is empty when
// the text as a whole has the wrong type, as with an array read into a record.
struct WrongTypeCase {
    const char* json;
    const char* path;
};

class JsonWrongTypeTest : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(JsonWrongTypeTest, FailsNamingTheMember) {
    try {
        FromJsonText<Sample>(GetParam().json);
        // Reached only when nothing was thrown; FAIL returns from the test.
        FAIL() << "no failure for " << GetParam().json;
    } catch (const JsonParseError& e) {
        EXPECT_EQ(e.path(), GetParam().path) << e.what();
        // The path must also appear in the message itself. For the empty path this holds for any
        // message.
        EXPECT_NE(std::string(e.what()).find(GetParam().path), std::string::npos);
    }
}

// The numeric cases sit at the edges of their types: 3000000000 is above the int limit of
// 2147483647, and 9223372036854775808 is one more than the largest 64-bit integer. For floats,
// 3.40282357e38 is refused although 3.4028235e38 in the table above is read as the largest float.
// Paths grow with depth, by position in an array (inners[1].n) and by key in a map (counts.b).
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWrongTypeTest,
    ::testing::Values(
        WrongTypeCase{R"({"count": "3"})", "count"}, WrongTypeCase{R"({"count": 1.5})", "count"},
        WrongTypeCase{R"({"count": 3000000000})", "count"},
        WrongTypeCase{R"({"big": 9223372036854775808})", "big"}, WrongTypeCase{R"({"flag": 1})", "flag"},
        WrongTypeCase{R"({"displayName": 5})", "displayName"}, WrongTypeCase{R"({"ratio": "0.5"})", "ratio"},
        WrongTypeCase{R"({"inner": []})", "inner"}, WrongTypeCase{R"({"numbers": {}})", "numbers"},
        WrongTypeCase{R"({"inners": [{"n": 1}, {"n": "x"}]})", "inners[1].n"},
        WrongTypeCase{R"({"counts": {"a": 1, "b": "x"}})", "counts.b"},
        WrongTypeCase{R"({"when": "yesterday"})", "when"}, WrongTypeCase{R"({"mood": "Angry"})", "mood"},
        // Beyond the largest float: no infinity in its place.
        WrongTypeCase{R"({"ratio": 1e39})", "ratio"}, WrongTypeCase{R"({"ratio": -6.4e38})", "ratio"},
        WrongTypeCase{R"({"ratio": 3.40282357e38})", "ratio"},
        WrongTypeCase{R"({"position": {"x": 1, "y": 1e39, "z": 0}})", "position.y"},
        WrongTypeCase{R"([1, 2])", ""}));

TEST(JsonTest, TextThatIsNotJsonFailsWithoutQuotingIt) {
    // In order: no text, an unclosed object, a bare word, a trailing comma and a number beyond the
    // range of a double. Each fails as text, so no member is named, and the message must not
    // repeat the content it choked on.
    for (const char* text : {"", "{", "{\"count\": secret-token-123}", "[1,]", "{\"count\": 123e400}"}) {
        try {
            FromJsonText<Sample>(text);
            FAIL() << text;
        } catch (const JsonParseError& e) {
            EXPECT_EQ(e.path(), "");
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonTest, DeepNestingIsRefused) {
    // The brackets are balanced, so this is well-formed JSON 100000 arrays deep; the read must end
    // in an exception and not exhaust the stack.
    const std::string deep = "{\"inner\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THROW(FromJsonText<Sample>(deep), JsonParseError);
    // Brackets inside strings do not count.
    EXPECT_EQ(FromJsonText<Sample>("{\"displayName\": \"" + std::string(1000, '[') + "\"}").name,
              std::string(1000, '['));
}

TEST(JsonTest, WritingKeepsDeclarationOrderAndLeavesNullsOut) {
    Sample s;
    s.name = "";
    // Must come out as 0.1, the short text of the float; widened to a double first, it would show
    // digits such as 0.10000000149.
    s.ratio = 0.1f;
    s.when = sys_days{2026y / 1 / 2} + 3h;
    // The members without a value (nickname, maybe, ptr) are missing from the text, while empty
    // text, arrays and maps are written. Floating-point zeros keep their ".0".
    EXPECT_EQ(ToJsonText(s),
              R"({"flag":false,"count":7,"big":0,"ratio":0.1,"precise":0.0,"displayName":"","numbers":[],)"
              R"("counts":{},"inner":{"n":0,"s":""},"inners":[],"holes":[],"mood":0,)"
              R"("when":"2026-01-02T03:00:00Z","position":{"x":0.0,"y":0.0,"z":0.0}})");
}

TEST(JsonTest, RoundTrip) {
    Sample s;
    s.flag = true;
    s.count = -5;
    // Needs more than 32 bits, so a detour through int would lose it.
    s.big = 1LL << 50;
    // One third has no exact decimal form, so the equality below holds only if enough digits are
    // written.
    s.ratio = 1.f / 3.f;
    s.precise = 0.1;
    s.name = "naïve \"quoted\" 😀";
    s.nickname = "nick";
    s.maybe = 4;
    s.numbers = {3, 1};
    s.counts = {{"x", 1}};
    s.inner = {2, "two"};
    s.inners = {{1, "a"}, {2, "b"}};
    s.ptr = std::make_shared<Inner>(Inner{5, "five"});
    // Nulls are left out of records but must be written inside an array, or the 1 would move to
    // the front.
    s.holes = {std::nullopt, 1};
    s.mood = Mood::Angry;
    // 1234567us is 1.234567 seconds, so the sum rolls over to 2031-01-01 00:00:00.234567. This
    // tests the fraction down to the microsecond.
    s.when = sys_days{2030y / 12 / 31} + 23h + 59min + 59s + 1234567us;
    s.position = {1.5f, -2.f, 0.25f};

    const Sample r = FromJsonText<Sample>(ToJsonText(s));
    EXPECT_EQ(r.flag, s.flag);
    EXPECT_EQ(r.count, s.count);
    EXPECT_EQ(r.big, s.big);
    EXPECT_EQ(r.ratio, s.ratio);
    EXPECT_EQ(r.precise, s.precise);
    EXPECT_EQ(r.name, s.name);
    EXPECT_EQ(r.nickname, s.nickname);
    EXPECT_EQ(r.maybe, s.maybe);
    EXPECT_EQ(r.numbers, s.numbers);
    EXPECT_EQ(r.counts, s.counts);
    EXPECT_EQ(r.inner.s, "two");
    EXPECT_EQ(r.inners[1].s, "b");
    EXPECT_EQ(r.ptr->s, "five");
    EXPECT_EQ(r.holes, s.holes);
    EXPECT_EQ(r.mood, s.mood);
    EXPECT_EQ(r.when, s.when);
    EXPECT_EQ(r.position, s.position);
}

TEST(JsonTest, OverwriteKeepsAbsentMembersAndFillsNestedRecordsMemberByMember) {
    Sample s;
    s.count = 1;
    s.name = "kept";
    s.inner = {5, "five"};
    s.numbers = {1, 2, 3};
    FromJsonOverwrite(R"({"count": 2, "inner": {"s": "new"}, "numbers": [9]})", s);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.name, "kept");
    // The nested record is filled in place: its text has only "s", so n keeps the 5 set before the
    // read.
    EXPECT_EQ(s.inner.n, 5);
    EXPECT_EQ(s.inner.s, "new");
    EXPECT_EQ(s.numbers, std::vector<int>{9});  // arrays are replaced whole
}

TEST(JsonTest, InvalidUtf8IsReplacedWhenWriting) {
    // The byte 0xFF cannot occur in UTF-8. It is written as U+FFFD, the bytes EF BF BD, and the
    // write goes through. The space after the escape matters: a following "b" would be taken as
    // another hex digit.
    Inner i{1, "bad \xff byte"};
    EXPECT_EQ(ToJsonText(i), "{\"n\":1,\"s\":\"bad \xEF\xBF\xBD byte\"}");
}

struct Base {
    int id = 0;
    std::string label;
    TOVU_JSON_RECORD(Base, (id), (label))
};

struct Derived : Base {
    double extra = 0;
    TOVU_JSON_RECORD_DERIVED(Derived, Base, (extra))
};

// The macro stands inside the class, so it can name a private member; the second name keeps the
// trailing underscore out of the JSON.
class PrivateRecord {
public:
    int visible() const { return hidden_; }

private:
    int hidden_ = 0;
    TOVU_JSON_RECORD(PrivateRecord, (hidden_, "hidden"))
};

TEST(JsonTest, DerivedRecordsListBaseMembersFirst) {
    Derived d;
    d.id = 1;
    d.label = "x";
    d.extra = 2.5;
    EXPECT_EQ(ToJsonText(d), R"({"id":1,"label":"x","extra":2.5})");
    // The order in the text does not matter, and inherited members follow the same letter-case
    // rule: "ID" fills the base's id.
    const Derived r = FromJsonText<Derived>(R"({"extra": 1.5, "ID": 4, "label": "y"})");
    EXPECT_EQ(r.id, 4);
    EXPECT_EQ(r.label, "y");
    EXPECT_EQ(r.extra, 1.5);
}

TEST(JsonTest, PrivateMembersCanBeMapped) {
    EXPECT_EQ(FromJsonText<PrivateRecord>(R"({"hidden": 3})").visible(), 3);
}

// Forty members, each with its own index as default, so a member that is skipped or swapped shows
// up in the written text.
struct Wide {
    int m0 = 0;
    int m1 = 1;
    int m2 = 2;
    int m3 = 3;
    int m4 = 4;
    int m5 = 5;
    int m6 = 6;
    int m7 = 7;
    int m8 = 8;
    int m9 = 9;
    int m10 = 10;
    int m11 = 11;
    int m12 = 12;
    int m13 = 13;
    int m14 = 14;
    int m15 = 15;
    int m16 = 16;
    int m17 = 17;
    int m18 = 18;
    int m19 = 19;
    int m20 = 20;
    int m21 = 21;
    int m22 = 22;
    int m23 = 23;
    int m24 = 24;
    int m25 = 25;
    int m26 = 26;
    int m27 = 27;
    int m28 = 28;
    int m29 = 29;
    int m30 = 30;
    int m31 = 31;
    int m32 = 32;
    int m33 = 33;
    int m34 = 34;
    int m35 = 35;
    int m36 = 36;
    int m37 = 37;
    int m38 = 38;
    int m39 = 39;
    TOVU_JSON_RECORD(Wide, (m0), (m1), (m2), (m3), (m4), (m5), (m6), (m7), (m8), (m9), (m10), (m11), (m12),
                     (m13), (m14), (m15), (m16), (m17), (m18), (m19), (m20), (m21), (m22), (m23), (m24),
                     (m25), (m26), (m27), (m28), (m29), (m30), (m31), (m32), (m33), (m34), (m35), (m36),
                     (m37), (m38), (m39))
};

TEST(JsonTest, ManyMembers) {
    Wide w;
    w.m39 = 100;
    const std::string text = ToJsonText(w);
    EXPECT_EQ(text.substr(0, 16), R"({"m0":0,"m1":1,")");
    // The closing brace in the searched text proves that m39 is written last.
    EXPECT_NE(text.find(R"("m38":38,"m39":100})"), std::string::npos);
    EXPECT_EQ(FromJsonText<Wide>(R"({"M39": 7, "m20": -1})").m39, 7);
    EXPECT_EQ(FromJsonText<Wide>(R"({"M39": 7, "m20": -1})").m20, -1);
}

// A record that is a template and derives from Object; only the three members listed in the macro
// appear in the JSON.
template <class T>
class Var : public Object {
public:
    T value{};
    T defaultValue{};
    std::string prefsKey;
    TOVU_JSON_RECORD(Var, (value), (defaultValue), (prefsKey))
};

// The base is passed as a macro argument, where a comma inside angle brackets would split it; a
// base such as Var<std::map<K, V>> would need an alias first.
class HistoryVar : public Var<std::vector<int>> {
public:
    std::vector<std::string> history;
    TOVU_JSON_RECORD_DERIVED(HistoryVar, Var<std::vector<int>>, (history))
};

TEST(JsonTest, TemplateRecordsAndAssetsReadInPlace) {
    HistoryVar var;
    var.prefsKey = "viewed";
    var.history = {"u1"};
    EXPECT_EQ(ToJsonText(var), R"({"value":[],"defaultValue":[],"prefsKey":"viewed","history":["u1"]})");
    // Reads into the existing object: the absent prefsKey stays, and history is replaced, not
    // appended to, so "u1" is gone.
    FromJsonOverwrite(R"({"value": [1, 2], "History": ["u2", "u3"]})", var);
    EXPECT_EQ(var.value, (std::vector<int>{1, 2}));
    EXPECT_EQ(var.prefsKey, "viewed");
    EXPECT_EQ(var.history, (std::vector<std::string>{"u2", "u3"}));
}

TEST(JsonTest, TopLevelValues) {
    EXPECT_EQ(FromJsonText<std::vector<int>>("[1,2]"), (std::vector<int>{1, 2}));
    // A null for the whole text is no failure and gives a record with its defaults.
    EXPECT_EQ(FromJsonText<Inner>("null").n, 0);
    // A map entry without a value is written as null with its key, whereas a record member without
    // one is left out.
    EXPECT_EQ(ToJsonText(std::map<std::string, std::optional<int>>{{"a", 1}, {"b", std::nullopt}}),
              R"({"a":1,"b":null})");
}

}  // namespace
}  // namespace Tovu::Engine

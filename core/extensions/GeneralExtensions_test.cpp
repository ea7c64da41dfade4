/*
 * Checks the helpers that need no scene: number formats, weighted and random picks, lists, texts,
 * links, paths, dates, promises and error reporting. Many tests are tables of inputs and expected
 * results, run in a loop that compares one row at a time. The fixture puts the process-wide state
 * that the helpers read or write (console, logger, crash reporter, culture, time) back around the
 * tests, so that one test cannot change the result of the next. What gets reported as an error is
 * read back from a recording crash reporter.
 */
#include "core/extensions/GeneralExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "engine/base/Random.h"
#include "engine/data/Iso8601.h"
#include "engine/device/Console.h"
#include "engine/device/Culture.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Extensions {
namespace {

namespace GE = GeneralExtensions;

// A test may switch the culture or the clock without undoing it, because TearDown also runs after
// a failed assertion.
class GeneralExtensionsTest : public testing::Test {
protected:
    // The logger and console are cleared before the recorder is installed, so the recorder starts
    // empty and sees only what the test itself causes.
    void SetUp() override {
        Engine::Console::Reset();
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
        Engine::Culture::Reset();
    }
    // Time::Reset matters most after the dates test, whose clock is a local variable of the test
    // body: the engine must not keep a pointer to it once the body has ended.
    void TearDown() override {
        Engine::Culture::Reset();
        Engine::Time::Reset();
        Platform::CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        Engine::Console::Reset();
    }
    // Shared with CrashReporter, so the tests can read the recorded lines while the reporter is in
    // use.
    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
};

// ---- KiloFormat ----

TEST_F(GeneralExtensionsTest, KiloFormatTable) {
    struct Case {
        std::int64_t n;
        // The smallest number that is shortened. Below it the number is written in full with group
        // separators: 12345 with a minimum of 100000 gives "12,345".
        std::int64_t min;
        const char* expected;
    };
    // The rows sit on both sides of each change of form. Below 100 of a unit one decimal is kept,
    // above that none (99,999 gives "99.9K", 123,456 gives "123K"), and a zero decimal is dropped.
    // Billions are the last unit and are rounded, not cut, so 123,456,789,012 gives "123.5B" and
    // INT64_MAX stays in B. Negative numbers are never shortened; INT64_MIN is included because it
    // has no positive counterpart in 64 bits. With a minimum of 100, 500 gives ".5K" without a
    // leading zero.
    const Case cases[] = {
        {0, 1000, "0"},
        {999, 1000, "999"},
        {1'000, 1000, "1K"},
        {1'234, 1000, "1.2K"},
        {1'949, 1000, "1.9K"},
        {1'950, 1000, "1.9K"},  // cut, not rounded
        {1'960, 1000, "2K"},    // the small offset only cuts the third hidden digit
        {9'999, 1000, "10K"},
        {12'345, 1000, "12.3K"},
        {99'999, 1000, "99.9K"},
        {100'000, 1000, "100K"},
        {123'456, 1000, "123K"},
        {999'999, 1000, "999K"},
        {1'000'000, 1000, "1M"},
        {1'234'567, 1000, "1.2M"},
        {12'345'678, 1000, "12.3M"},
        {99'999'999, 1000, "99.9M"},
        {123'456'789, 1000, "123M"},
        {999'999'999, 1000, "999M"},
        {1'000'000'000, 1000, "1B"},
        {1'234'567'890, 1000, "1.2B"},
        {123'456'789'012, 1000, "123.5B"},
        {INT64_MAX, 1000, "9223372036.8B"},
        {-1, 1000, "-1"},
        {-1'234'567, 1000, "-1,234,567"},
        {INT64_MIN, 1000, "-9,223,372,036,854,775,808"},
        {500, 100, ".5K"},
        {100, 100, ".1K"},
        {99, 100, "99"},
        {12'345, 100'000, "12,345"},
        {99'999, 100'000, "99,999"},
        {100'000, 100'000, "100K"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GE::KiloFormat(c.n, c.min), c.expected) << c.n << " with minimum " << c.min;
    }
}

TEST_F(GeneralExtensionsTest, KiloFormatOfIntAndText) {
    // Without a second argument 1234 is already shortened, so the default minimum is at most that.
    EXPECT_EQ(GE::KiloFormat(1234), "1.2K");
    EXPECT_EQ(GE::KiloFormat(INT_MIN), "-2,147,483,648");
    struct Case {
        const char* text;
        const char* expected;
    };
    // Surrounding spaces and one leading plus are accepted. Text that is not a whole number in the
    // 64-bit range comes back unchanged: "1,234" because of its separator, "99999999999999999999"
    // because it is too large.
    const Case cases[] = {
        {"1234", "1.2K"},    {" 12345 ", "12.3K"}, {"+999", "999"},
        {"-5000", "-5,000"}, {"abc", "abc"},       {"", ""},
        {"1,234", "1,234"},  {"12.5", "12.5"},     {"99999999999999999999", "99999999999999999999"},
        {"1234x", "1234x"},  {"+-1", "+-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GE::KiloFormat(std::string(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(GeneralExtensionsTest, KiloFormatTakesSeparatorsFromTheCulture) {
    // Swaps the two separators, so a result that still used fixed ones would show at once.
    Engine::Culture german;
    german.name = "de-DE";
    german.groupSeparator = ".";
    german.decimalSeparator = ",";
    Engine::Culture::Use(german);
    EXPECT_EQ(GE::KiloFormat(std::int64_t{1'234}), "1,2K");
    // The minimum of 100,000 keeps the number in full, which brings the group separator into play;
    // the other two lines use the decimal separator.
    EXPECT_EQ(GE::KiloFormat(std::int64_t{12'345}, 100'000), "12.345");
    EXPECT_EQ(GE::KiloFormat(std::int64_t{1'234'567}), "1,2M");
}

// ---- Random picks ----

TEST_F(GeneralExtensionsTest, IndexInPercentageArrayTable) {
    struct Case {
        std::vector<int> table;
        int v;
        int expected;
    };
    // An entry is picked when v is not above the sum of the entries up to it. For {10, 20, 70} the
    // sums are 10, 30 and 100, so 10 gives index 0, 11 and 30 give 1, and 31 gives 2. A v above
    // the total falls to the last entry and a negative one to the first. In {0, 0, 100} the value
    // 0 still picks entry 0, since 0 is not above 0.
    const Case cases[] = {
        {{10, 20, 70}, 0, 0},  {{10, 20, 70}, 10, 0},  {{10, 20, 70}, 11, 1},  {{10, 20, 70}, 30, 1},
        {{10, 20, 70}, 31, 2}, {{10, 20, 70}, 100, 2}, {{10, 20, 70}, 500, 2}, {{10, 20, 70}, -1, 0},
        {{0, 0, 100}, 0, 0},   {{0, 0, 100}, 1, 2},    {{50}, 99, 0},          {{50}, -7, 0},
        {{100, 0}, 100, 0},    {{0, 100}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GE::GetIndexInPercentageArray(c.table, c.v), c.expected) << "v = " << c.v;
    }
    // An empty table has no index to fall back on, so it throws.
    EXPECT_THROW(GE::GetIndexInPercentageArray(std::vector<int>{}, 0), Engine::IndexOutOfRangeException);
}

TEST_F(GeneralExtensionsTest, RandomPercentageDrawCoversZeroToHundredInclusive) {
    // Entry 0 is 0 and every other entry 1, so the picked index equals the drawn value.
    std::vector<int> table(102, 1);
    // The running sums become 0, 1, 2 and so on up to 101. The table has one entry more than the
    // 101 values expected, so a draw of 101 would show up as index 101.
    table[0] = 0;
    // A fixed seed makes the run repeatable.
    Engine::Random::Shared().Seed(7);
    std::set<int> seen;
    // About 198 draws fall on each of the 101 values, so a value that never turns up points to a
    // wrong range, not to bad luck.
    for (int i = 0; i < 20'000; ++i) {
        seen.insert(GE::GetRandomIndexInPercentageArray(table));
    }
    // The set is sorted, so its two ends are the smallest and the largest index seen; with 101
    // different values between 0 and 100 there is no gap.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 100);
    EXPECT_EQ(seen.size(), 101u);
}

// ---- Collections ----

TEST_F(GeneralExtensionsTest, MinByTakesTheFirstOfEqualKeys) {
    const std::vector<std::pair<int, std::string>> items = {{3, "a"}, {1, "b"}, {1, "c"}, {2, "d"}};
    const auto byKey = [](const std::pair<int, std::string>& p) { return p.first; };
    EXPECT_EQ(GE::MinBy(items, byKey).second, "b");
    // The comparer turns the order round, so the "smallest" key is now 3.
    EXPECT_EQ(GE::MinBy(items, byKey, std::greater<>()).second, "a");

    EXPECT_THROW(GE::MinBy(std::vector<int>{}, [](int v) { return v; }), Engine::InvalidOperationException);
    // Called a second time because EXPECT_THROW checks the type but does not hand over the
    // exception, and the message is part of what is checked.
    try {
        GE::MinBy(std::vector<int>{}, [](int v) { return v; });
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "Sequence contains no elements");
    }
    // An empty std::function counts as a missing selector. The list has an element here, so the
    // error cannot come from an empty sequence.
    const std::function<int(const int&)> none;
    EXPECT_THROW(GE::MinBy(std::vector<int>{1}, none), Engine::ArgumentNullException);
    // A typed null pointer selects the overload that takes a pointer to a list.
    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(GE::MinBy(missing, [](int v) { return v; }), Engine::ArgumentNullException);
}

TEST_F(GeneralExtensionsTest, PopFirstAndRandomElementOnEmptyLists) {
    std::vector<int> list = {4, 5};
    EXPECT_EQ(GE::PopFirst(list), 4);
    EXPECT_EQ(list, std::vector<int>{5});
    EXPECT_EQ(GE::PopFirst(list), 5);
    // The two pops above have emptied the list. A null list gives the same exception as an empty
    // one.
    EXPECT_THROW(GE::PopFirst(list), Engine::ArgumentOutOfRangeException);
    std::vector<int>* none = nullptr;
    EXPECT_THROW(GE::PopFirst(none), Engine::ArgumentOutOfRangeException);

    EXPECT_THROW(GE::RandomElement(std::vector<int>{}), Engine::ArgumentOutOfRangeException);
    // Here null and empty differ: a null list gives a null result, while an empty list throws.
    const std::vector<int>* noList = nullptr;
    EXPECT_EQ(GE::RandomElement(noList), nullptr);
    const std::vector<int> one = {9};
    EXPECT_EQ(GE::RandomElement(one), 9);
}

TEST_F(GeneralExtensionsTest, ShuffleKeepsEveryElementOnce) {
    // Filled with 0 to 49 in ascending order, so sorting a shuffled copy has to give the source
    // back. A lost or doubled element would break that, and so would a Shuffle that reordered the
    // source in place.
    std::vector<int> source(50);
    for (int i = 0; i < 50; ++i) {
        source[static_cast<std::size_t>(i)] = i;
    }
    const auto first = GE::Shuffle(source);
    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, source);
    EXPECT_NE(first, GE::Shuffle(source));  // new keys per call; 50! orders make a repeat negligible
    EXPECT_TRUE(GE::Shuffle(std::vector<int>{}).empty());
}

TEST_F(GeneralExtensionsTest, NullOrEmptyTests) {
    const std::vector<int> empty;
    const std::vector<int> full = {1};
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(GE::IsNullOrEmpty(empty));
    EXPECT_FALSE(GE::IsNullOrEmpty(full));
    EXPECT_TRUE(GE::IsNullOrEmpty(none));
    EXPECT_TRUE(GE::IsNullOrEmpty(std::string()));
    // The casts and typed variables pick the overload under test: list, pointer to list, string, C
    // string and optional string.
    EXPECT_TRUE(GE::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(GE::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_FALSE(GE::IsNullOrEmpty(std::optional<std::string>("x")));
    EXPECT_TRUE(GE::HasValue("x"));
    EXPECT_FALSE(GE::HasValue(std::string_view()));
}

// ---- Texts ----

TEST_F(GeneralExtensionsTest, TextHelpers) {
    struct Case {
        // Holds a result that is already computed, so the helpers run while the table is built and
        // the loop only compares.
        std::string actual;
        std::string expected;
    };
    // A hyphen stays but starts a new capital, while underscores and spaces vanish. Colour
    // channels are clamped, scaled to 255 and rounded: 0.5 gives 127.5 and so 80 in hex, 0.0039
    // gives 01; alpha is not written. FixRtlMark drops control characters and the two direction
    // marks but keeps U+00A0 and U+200D. The literal is split after \x7F because the d would
    // otherwise be read as part of the hex escape, and "a\0b" needs its length given because a C
    // string ends at the zero.
    const Case cases[] = {
        {GE::ToPascalCase("collect_gold"), "CollectGold"},
        {GE::ToPascalCase("COLLECT_GOLD"), "CollectGold"},
        {GE::ToPascalCase("open store now"), "OpenStoreNow"},
        {GE::ToPascalCase("_a__b_"), "AB"},
        {GE::ToPascalCase("spin-button"), "Spin-Button"},
        {GE::ToPascalCase(""), ""},
        {GE::Bold("win"), "<b>win</b>"},
        {GE::AddColor("x", Engine::Color(1, 0.5f, 0, 0.2f)), "<color=#FF8000>x</color>"},
        {GE::AddColor("", Engine::Color(2, -1, 0.0039f)), "<color=#FF0001></color>"},
        {GE::FixRtlMark("\u200F$1.99\u200E"), "$1.99"},
        {GE::FixRtlMark("a\tb\nc\x7F"
                        "d"),
         "abcd"},
        {GE::FixRtlMark("x\u0085\u009Fy"), "xy"},
        {GE::FixRtlMark("caf\u00E9\u00A0\u200D"), "caf\u00E9\u00A0\u200D"},
        {GE::FixRtlMark(std::string("a\0b", 3)), "ab"},
        {GE::ToString({"a", "b", "c"}), "a,b,c"},
        {GE::ToString({"a", "b"}, " | "), "a | b"},
        {GE::ToString({}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
    // Both bounds belong to the range.
    EXPECT_TRUE(GE::IsInRange(5, 5, 10));
    EXPECT_TRUE(GE::IsInRange(10, 5, 10));
    EXPECT_FALSE(GE::IsInRange(11, 5, 10));
}

// ---- Links ----

TEST_F(GeneralExtensionsTest, ExtractQueryParamsTable) {
    using Params = std::map<std::string, std::string>;
    struct Case {
        const char* link;
        Params expected;
    };
    // Parameters are read between the first question mark and the next one, if any. A part without
    // an equals sign is dropped, a repeated name keeps its last value, and a value ends at a
    // second equals sign, so "k=v=w" gives v. An empty name or value is kept. Nothing is decoded
    // or trimmed: "%20", "#frag" and spaces stay in the result.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"https://tovu.example/bonus", {}},
        {"https://tovu.example/b?bonus=abc&x", {{"bonus", "abc"}}},
        {"https://tovu.example/b?b=1&b=2", {{"b", "2"}}},
        {"a?k=v?x=y", {{"k", "v"}}},
        {"a?k=v=w", {{"k", "v"}}},
        {"a?=v&k=", {{"", "v"}, {"k", ""}}},
        {"a?k=v#frag", {{"k", "v#frag"}}},
        {"a?k=%20&&m=1", {{"k", "%20"}, {"m", "1"}}},
        {" a?k = v ", {{"k ", " v "}}},
        {"?", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GE::ExtractQueryParams(c.link), c.expected) << '"' << c.link << '"';
    }
}

// ---- Paths ----

TEST_F(GeneralExtensionsTest, RelativePathsTable) {
    struct Case {
        // An empty optional means that the folder does not occur in the path, which is different
        // from an empty relative path.
        std::optional<std::string> actual;
        std::optional<std::string> expected;
    };
    // With two Resources folders the path starts after the last one. The result is cut at the
    // first dot after the folder, not at the file's extension, so "v1.2/file.txt" gives "v1". The
    // parent may be named with or without its closing slash, and the result has no leading slash
    // either way.
    const Case cases[] = {
        {GE::GetRelativePathInResourcesFolder("Assets/Resources/Popups/Store.prefab"), "Popups/Store"},
        {GE::GetRelativePathInResourcesFolder("Assets/Resources/a/Resources/b.json"), "b"},
        {GE::GetRelativePathInResourcesFolder("Assets/Art/b.png"), std::nullopt},
        {GE::GetRelativePathInResourcesFolder(""), std::nullopt},
        {GE::GetRelativePathToParentDirectory("x/Data/v1.2/file.txt", "Data/"), "v1"},
        {GE::GetRelativePathToParentDirectory("x/Data/file", "Data"), "file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// ---- Dates ----

TEST_F(GeneralExtensionsTest, FutureDatesAgainstTheEngineClock) {
    Engine::FakeClock clock;  // 2026-01-01T00:00:00Z
    // From here on "now" stands still until the test advances the clock, which lets the rows test
    // one second on either side.
    Engine::Time::UseClock(&clock);
    struct Case {
        const char* text;
        bool future;
    };
    // The present moment itself is not in the future. Offsets are applied before comparing: 01:00
    // at +02:00 is 23:00 UTC of the day before and so past, while 23:00 at -02:00 is 01:00 UTC of
    // the new year and so future. Text that cannot be read as a date counts as not future and does
    // not throw.
    const Case cases[] = {
        {"2026-01-01T00:00:01Z", true},
        {"2026-01-01T00:00:00Z", false},
        {"2025-12-31T23:59:59Z", false},
        {"2026-01-01T01:00:00+02:00", false},
        {"2025-12-31T23:00:00-02:00", true},
        {"2026-01-02", true},
        {"not a date", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GE::IsFutureDate(c.text), c.future) << c.text;
    }
    EXPECT_FALSE(GE::IsFutureDate(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(GE::IsFutureDate(std::optional<Engine::UtcTime>()));
    const auto inOneHour = *Engine::Iso8601::Parse("2026-01-01T01:00:00Z");
    EXPECT_TRUE(GE::IsFutureDate(std::optional<Engine::UtcTime>(inOneHour)));
    EXPECT_EQ(GE::TimeFromNow(inOneHour), std::chrono::hours(1));
    // Two hours on, the date one hour after the start lies one hour back, so the span turns
    // negative instead of stopping at zero.
    clock.Advance(7200);
    EXPECT_EQ(GE::TimeFromNow(inOneHour), -std::chrono::hours(1));
    EXPECT_FALSE(GE::IsFutureDate(inOneHour));
}

// ---- Promises ----

TEST_F(GeneralExtensionsTest, IsPendingFollowsThePromise) {
    Engine::Promise<int> promise;
    // A copy of the promise shares its state, so resolving the original below also settles this
    // one.
    std::optional<Engine::Promise<int>> held = promise;
    EXPECT_TRUE(GE::IsPending(&promise));
    EXPECT_TRUE(GE::IsPending(held));
    promise.Resolve(3);
    EXPECT_FALSE(GE::IsPending(held));
    // No promise at all, whether an empty optional or a null pointer, counts as not pending.
    EXPECT_FALSE(GE::IsPending(std::optional<Engine::Promise<int>>()));
    EXPECT_FALSE(GE::IsPending(static_cast<const Engine::Promise<>*>(nullptr)));
}

// ---- Diagnostics ----

TEST_F(GeneralExtensionsTest, ValidateFieldsReportsTheFirstMissingField) {
    int wired = 0;
    const std::shared_ptr<int> missing;
    const std::shared_ptr<int> alsoMissing;
    // A set field adds no line to the recorder, which the comparison at the end relies on.
    EXPECT_TRUE(GE::ValidateFields({{"wired", &wired}}));
    EXPECT_FALSE(
        GE::ValidateFields({{"wired", &wired}, {"apiService", missing}, {"userModel", alsoMissing}}));
    // Checking stops at the first null field, so userModel is not reported although it is null as
    // well.
    EXPECT_EQ(crash_->lines(), std::vector<std::string>{"field apiService is null!"});
}

TEST_F(GeneralExtensionsTest, AggregatedFailuresAreLoggedEachWithItsMessage) {
    GE::PrintAggregatedExceptions({});
    EXPECT_TRUE(crash_->entries().empty());
    // The null entry in the middle is skipped, and the failure after it is still logged: three
    // entries, two lines.
    GE::PrintAggregatedExceptions({std::make_exception_ptr(std::runtime_error("first")), nullptr,
                                   std::make_exception_ptr(Engine::TimeoutException("second"))});
    EXPECT_EQ(crash_->lines(), (std::vector<std::string>{"Error in task - Message - first",
                                                         "Error in task - Message - second"}));
    // The exceptions themselves reach the reporter too, not just their messages.
    EXPECT_EQ(crash_->exceptions().size(), 2u);
}

}  // namespace
}  // namespace Tovu::Extensions

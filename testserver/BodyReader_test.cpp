/*
 * Checks the body reader's refusals by their error codes, then IsoTime's formatting, parsing and
 * next UTC midnight. The refusal checks hand a lambda to CodeOf, so one comparison shows both that
 * the call failed and with which code. Inputs are small values built in memory.
 */
#include "testserver/BodyReader.h"
#include "testserver/ApiError.h"
#include "testserver/IsoTime.h"

#include <gtest/gtest.h>

namespace Tovu::TestServer {
namespace {

using nlohmann::json;

// Gives 0 when nothing is thrown, so an expected 4100 also fails when the call succeeds. Other
// exception types pass through and fail the test, which would reveal a JSON library exception
// getting out.
int CodeOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ApiError& e) {
        return e.Code();
    }
    return 0;
}

TEST(BodyReaderTest, RefusesBodiesThatAreNotSmallShallowObjects) {
    // The 70000 spaces exceed the limit of 65536 bytes, and the trailing {}x keeps that body from
    // counting as blank. The 40 brackets exceed the depth limit of 32.
    const std::string cases[] = {"not json",
                                 "[1,2]",
                                 "\"text\"",
                                 "12",
                                 "{\"a\":",
                                 std::string(70000, ' ') + "{}x",
                                 std::string(40, '[') + std::string(40, ']')};
    for (const auto& body : cases) {
        EXPECT_EQ(CodeOf([&] { BodyReader::ParseObject(body, false); }), 4100) << body.substr(0, 20);
    }
    EXPECT_EQ(CodeOf([&] { BodyReader::ParseObject("", false); }), 4100);
    EXPECT_EQ(BodyReader::ParseObject("", true), json::object());
    // The four brackets inside the string do not count; the object, the array and the inner object
    // make 3.
    EXPECT_EQ(BodyReader::NestingDepth(R"({"a":"[[[[","b":[{}]})"), 3);
}

TEST(BodyReaderTest, TypedReadsRefuseWrongTypesAndRanges) {
    // The numbers take different paths: 1e30 is floating point and fails on its type, huge is
    // unsigned and does not fit a signed 64-bit integer, and neg is signed and below the minimum.
    json body = {{"n", 5},           {"big", 1e30},   {"huge", 18446744073709551615ULL},
                 {"neg", -3},        {"s", "x"},      {"b", true},
                 {"list", {"a", 1}}, {"nul", nullptr}};
    BodyReader r(body);
    EXPECT_EQ(r.Integer("n", 1, 10), 5);
    EXPECT_EQ(CodeOf([&] { r.Integer("big", 0, 100); }), 4100);
    EXPECT_EQ(CodeOf([&] { r.Integer("huge", 0, INT64_MAX); }), 4100);
    EXPECT_EQ(CodeOf([&] { r.Integer("neg", 0, 10); }), 4100);
    EXPECT_EQ(CodeOf([&] { r.Integer("s", 0, 10); }), 4100);
    EXPECT_EQ(CodeOf([&] { r.String("n"); }), 4100);
    EXPECT_EQ(CodeOf([&] { r.String("missing"); }), 4100);
    EXPECT_EQ(CodeOf([&] { r.String("nul"); }), 4100);  // null counts as missing
    EXPECT_EQ(CodeOf([&] { r.Bool("s"); }), 4100);
    EXPECT_EQ(CodeOf([&] { r.StringArray("list"); }), 4100);
    // The code given to the constructor replaces the default 4100.
    EXPECT_EQ(CodeOf([&] { BodyReader(body, 4108).String("n"); }), 4108);
}

TEST(IsoTimeTest, FormatsUtcWithMillisecondsAndParsesZones) {
    EXPECT_EQ(IsoTime::Format(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(IsoTime::Format(1714557600123), "2024-05-01T10:00:00.123Z");
    EXPECT_EQ(IsoTime::Parse("2024-05-01T10:00:00.123Z"), 1714557600123);
    // 12:00 at two hours ahead of UTC is 10:00 UTC, the same instant as the line below.
    EXPECT_EQ(IsoTime::Parse("2024-05-01T12:00:00+02:00"), 1714557600000);
    EXPECT_EQ(IsoTime::Parse("2024-05-01T10:00:00Z"), 1714557600000);
    for (const char* bad :
         {"", "2024-05-01", "2024-05-01T10:00:00", "2024-13-01T10:00:00Z", "2024-05-01T10:00:00Zx"}) {
        EXPECT_FALSE(IsoTime::Parse(bad).has_value()) << bad;
    }
    EXPECT_EQ(IsoTime::Format(IsoTime::NextUtcMidnight(1714557600000)), "2024-05-02T00:00:00.000Z");
    // This input is exactly midnight of 1 May, and the result is still the following midnight, not
    // the input itself.
    EXPECT_EQ(IsoTime::Format(IsoTime::NextUtcMidnight(1714521600000)), "2024-05-02T00:00:00.000Z");
}

}  // namespace
}  // namespace Tovu::TestServer

/*
 * Pins down how a config table written by hand in a test reads back as typed values, and how its
 * remote fetch is steered from outside. Values are given as text at construction and converted on
 * reading, with a switch for what a missing key gives. Fetches consume a list of outcomes, and a
 * hold flag leaves a fetch pending until the test settles it.
 */
#include "server/testing/ScriptedConfigService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Tovu::Testing {
namespace {

TEST(ScriptedConfigServiceTest, LongValuesAreWholeDecimalTextsAndAnythingElseReadsAsZero) {
    const struct {
        const char* text;
        long long value;
    } rows[] = {{"42", 42},   {"-7", -7}, {"0", 0},   {"", 0},
                {"12abc", 0}, {" 5", 0},  {"3.5", 0}, {"99999999999999999999", 0},
                {"true", 0}};
    // The whole text must parse: "12abc" gives 0 and not 12, and the run of nines, too large for a
    // long long, gives 0 and not a clamped value.
    for (const auto& row : rows) {
        ScriptedConfigService config{{"key", row.text}};
        EXPECT_EQ(config.GetLongValue("key"), row.value) << '"' << row.text << '"';
    }
    EXPECT_EQ(ScriptedConfigService().GetLongValue("missing"), 0);
}

TEST(ScriptedConfigServiceTest, MissingKeysReadAsEmptyOrAsTheCallersDefaultWhenAsked) {
    ScriptedConfigService config{{"on", "true"}, {"empty", ""}};
    EXPECT_TRUE(config.GetBooleanValue("on"));
    EXPECT_FALSE(config.GetBooleanValue("missing"));
    EXPECT_EQ(config.GetStringValue("missing"), "");
    EXPECT_EQ(config.GetStringValue("missing", "fallback"), "");
    config.defaultWhenMissing = true;
    EXPECT_EQ(config.GetStringValue("missing", "fallback"), "fallback");
    EXPECT_EQ(config.GetStringValue("empty", "fallback"), "") << "an empty value is a value";
    EXPECT_EQ(config.GetStringValue("on", "fallback"), "true");
}

TEST(ScriptedConfigServiceTest, EachFetchTakesTheNextOutcomeThenResolvesOrIsHeld) {
    ScriptedConfigService config;
    const auto failure = std::make_exception_ptr(std::runtime_error("no network"));
    // A null entry means success; an exception pointer rejects the fetch with that same pointer.
    config.fetchOutcomes = {nullptr, failure};
    EXPECT_TRUE(config.FetchRemoteConfig().IsResolved());
    const auto second = config.FetchRemoteConfig();
    ASSERT_TRUE(second.IsRejected());
    EXPECT_EQ(second.error(), failure);
    EXPECT_TRUE(config.FetchRemoteConfig().IsResolved()) << "no outcome left";

    config.holdFetch = true;
    config.fetchOutcomes = {failure};
    EXPECT_TRUE(config.FetchRemoteConfig().IsRejected()) << "a scripted outcome goes before the hold";
    const auto held = config.FetchRemoteConfig();
    EXPECT_TRUE(held.IsPending());
    ASSERT_TRUE(config.heldFetch.has_value());
    // Settling the stored promise settles the one already handed out, so both share one state.
    config.heldFetch->Resolve();
    EXPECT_TRUE(held.IsResolved());
    // Three fetches before the hold and two after it: rejected and held ones count too.
    EXPECT_EQ(config.fetches, 5);
    EXPECT_TRUE(config.Init().IsResolved());
    EXPECT_EQ(config.inits, 1);
}

}  // namespace
}  // namespace Tovu::Testing

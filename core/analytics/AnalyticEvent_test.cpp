/*
 * Checks how an event stores, replaces and prints its parameters, comparing the whole list so that
 * order counts as well as content.
 */
#include "core/analytics/AnalyticEvent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsTestSupport.h"

namespace Tovu::Analytics {
namespace {

using Events::AnalyticEvent;

// Gives these tests a name of their own on top of the shared analytics fixture.
class AnalyticEventTest : public Testing::AnalyticsTest {};

struct AddDataCase {
    const char* name;
    // Values are optional here so that a row can pass null as well as an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> adds;
    std::vector<AnalyticEvent::Entry> expected;
};

TEST_F(AnalyticEventTest, AddDataKeepsOnlyNonEmptyValuesAndReplacesInPlace) {
    const AddDataCase cases[] = {
        {"empty value dropped", {{"k", ""}}, {}},
        {"null value dropped", {{"k", std::nullopt}}, {}},
        {"later value replaces", {{"k", "a"}, {"k", "b"}}, {{"k", "b"}}},
        {"replacement keeps the first position",
         {{"a", "1"}, {"b", "2"}, {"a", "3"}},
         {{"a", "3"}, {"b", "2"}}},
        {"empty does not erase an earlier value", {{"k", "a"}, {"k", ""}}, {{"k", "a"}}},
    };
    for (const auto& c : cases) {
        // A new event for each row, so nothing carries over.
        AnalyticEvent event("e");
        for (const auto& [key, value] : c.adds) {
            event.AddData(key, value);
        }
        EXPECT_EQ(event.EventData(), c.expected) << c.name;
    }
}

TEST_F(AnalyticEventTest, AddingAListFollowsTheSameRulesInItsOrder) {
    AnalyticEvent event("e");
    event.AddData("b", "0");
    // "a" is dropped as empty, "b" goes from "0" to "1" and later to "3" in its first place, and
    // "c" is appended behind it.
    event.AddData({{"a", ""}, {"b", "1"}, {"c", "2"}, {"b", "3"}});
    EXPECT_EQ(event.EventData(), (std::vector<AnalyticEvent::Entry>{{"b", "3"}, {"c", "2"}}));
    EXPECT_EQ(event.Find("a"), nullptr);
    ASSERT_NE(event.Find("c"), nullptr);
    EXPECT_EQ(*event.Find("c"), "2");
}

TEST_F(AnalyticEventTest, ToStringListsNameThenEveryParameter) {
    AnalyticEvent event("login");
    event.AddData({{"login_method", "guest"}, {"x", "1"}});
    // Every line ends with a newline, the last one included.
    EXPECT_EQ(event.ToString(), "name=login\nkey=login_method, value=guest\nkey=x, value=1\n");
}

}  // namespace
}  // namespace Tovu::Analytics

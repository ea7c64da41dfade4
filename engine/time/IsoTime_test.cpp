/*
 * Checks FormatIsoUtcMillis against a table of times and expected texts, including the epoch and a
 * leap day.
 */
#include "engine/time/IsoTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Tovu::Engine {
namespace {

using namespace std::chrono;

// The case with 789 ms + 999 us tells truncation from rounding: rounding would print .790, and
// .789 is expected.
TEST(IsoTimeTest, WritesUtcToTheMillisecondTruncated) {
    const UtcTime epoch{};
    const struct {
        UtcTime time;
        const char* text;
    } cases[] = {
        {epoch, "1970-01-01T00:00:00.000Z"},
        {epoch + sys_days{2026y / 1 / 1}.time_since_epoch() + 12h + 34min + 56s + 789ms + 999us,
         "2026-01-01T12:34:56.789Z"},
        {epoch + sys_days{2024y / 2 / 29}.time_since_epoch() + 23h + 59min + 59s, "2024-02-29T23:59:59.000Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatIsoUtcMillis(c.time), c.text);
    }
}

}  // namespace
}  // namespace Tovu::Engine

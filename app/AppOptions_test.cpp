/*
 * Checks the command line parser from both sides: which fields a good line fills, and which
 * message a bad one gives. The parser is a plain function of its arguments, so the tests need no
 * engine, files or server. Failures are matched on a piece of the message, so wording around that
 * piece can change freely.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace Tovu::App {
namespace {

TEST(AppOptionsTest, ReadsEveryOption) {
    std::string error;
    auto o = AppOptions::Parse({"--headless", "--exit-after", "2.5", "--snapshot", "out.png"}, error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->headless);
    ASSERT_TRUE(o->exitAfterSeconds.has_value());
    EXPECT_DOUBLE_EQ(*o->exitAfterSeconds, 2.5);
    EXPECT_EQ(o->snapshotPath, "out.png");

    // The address goes in with a trailing slash and must come out without it.
    auto net = AppOptions::Parse(
        {"--server", "http://127.0.0.1:9000/", "--data-dir", "/tmp/t", "--trace", "t.jsonl"}, error);
    ASSERT_TRUE(net.has_value()) << error;
    EXPECT_EQ(net->serverUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(net->dataDir, "/tmp/t");
    EXPECT_EQ(net->tracePath, "t.jsonl");

    // The empty piece between the two commas must vanish instead of becoming a button name that no
    // button could match.
    auto presses = AppOptions::Parse({"--press", "GuestButton,,CloseButton"}, error);
    ASSERT_TRUE(presses.has_value()) << error;
    EXPECT_EQ(presses->presses, (std::vector<std::string>{"GuestButton", "CloseButton"}));

    auto spins = AppOptions::Parse({"--autospin", "12"}, error);
    ASSERT_TRUE(spins.has_value()) << error;
    EXPECT_EQ(spins->autoSpins, 12);

    // A flag without a value, anywhere among the others.
    auto soak = AppOptions::Parse({"--headless", "--unpaced", "--autospin", "10000"}, error);
    ASSERT_TRUE(soak.has_value()) << error;
    EXPECT_TRUE(soak->unpaced);
    EXPECT_TRUE(soak->headless);
    EXPECT_EQ(soak->autoSpins, 10000);

    auto world = AppOptions::Parse({"--server-config", "long-run.json"}, error);
    ASSERT_TRUE(world.has_value()) << error;
    EXPECT_EQ(world->serverConfigPath, "long-run.json");

    // No arguments at all is a valid line. The optional fields must stay unset, since a zero exit
    // time would mean quitting at once, not running on.
    auto none = AppOptions::Parse({}, error);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->headless);
    EXPECT_FALSE(none->exitAfterSeconds.has_value());
    EXPECT_TRUE(none->snapshotPath.empty());
    EXPECT_FALSE(none->autoSpins.has_value());
    EXPECT_FALSE(none->unpaced);
}

// Looks for each name in the help text. The list is written out by hand, so a new option is
// checked only once it is added here.
TEST(AppOptionsTest, UsageListsEveryOption) {
    for (const char* option : {"--headless", "--exit-after", "--snapshot", "--server", "--data-dir",
                               "--trace", "--press", "--autospin", "--unpaced", "--server-config"}) {
        EXPECT_NE(std::string(AppOptions::Usage()).find(option), std::string::npos) << option;
    }
}

// Each case pairs arguments with a piece of the message they must give. The values sit at the
// edges of the rules: "3s" and "5x" begin as numbers but do not end as one, "nan" is read by
// strtod but is not finite, 0 is just under the smallest spin count, and 99999999999 is far over
// the largest. An empty file name is told apart from a missing one, which has its own message.
TEST(AppOptionsTest, RefusesMistakesSayingWhy) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--exit-after"}, "needs a value"},
        {{"--exit-after", "soon"}, "number of seconds"},
        {{"--exit-after", "-1"}, "number of seconds"},
        {{"--exit-after", "nan"}, "number of seconds"},
        {{"--exit-after", "3s"}, "number of seconds"},
        {{"--snapshot"}, "needs a value"},
        {{"--snapshot", ""}, "file name"},
        {{"--fullscreen"}, "unknown option"},
        {{"--server", "ftp://host"}, "http:// or https://"},
        {{"--server", "127.0.0.1:9000"}, "http:// or https://"},
        {{"--data-dir", ""}, "folder"},
        {{"--trace"}, "needs a value"},
        {{"--press", ","}, "button names"},
        {{"--autospin"}, "needs a value"},
        {{"--autospin", "0"}, "number of spins"},
        {{"--autospin", "-3"}, "number of spins"},
        {{"--autospin", "5x"}, "number of spins"},
        {{"--autospin", "99999999999"}, "number of spins"},
        {{"--unpaced", "yes"}, "unknown option \"yes\""},
        {{"--unpaced=1"}, "unknown option"},
        {{"--server-config"}, "needs a value"},
        {{"--server-config", ""}, "file name"},
    };
    for (const auto& [args, why] : cases) {
        // A fresh string for each case, so a message left by the one before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(AppOptions::Parse(args, error).has_value()) << args[0];
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Tovu::App

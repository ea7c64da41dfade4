// Test-control routes, fault injection, debug commands, remote configuration and asset packs.
#include "testserver/Bundles.h"
#include "testserver/ServerTestSupport.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace Tovu::TestServer::Testing {
namespace {

// Uses ServerTest as it is, so these tests share its helpers such as Guest, Post, Test and
// PlayerState.
class TestControlTest : public ServerTest {};

TEST_F(TestControlTest, AFaultAnswersForItsCountThenTheRouteWorksAgain) {
    Session s = Guest();
    // The count of 2 matches the two turns of the loop below, so the third /spin has to reach the
    // real handler and succeed.
    Test("/_test/fault",
         {{"path", "/spin"}, {"count", 2}, {"status", 503}, {"body", R"({"errorCode":5030})"}});
    for (int i = 0; i < 2; ++i) {
        auto reply = Post("/spin", {{"multiplier", 1}}, s.idToken);
        EXPECT_EQ(reply.status, 503);
        EXPECT_EQ(reply.ErrorCode(), 5030);
        // An injected reply must carry the Server-Time header too, not just the status and body
        // given to the fault.
        EXPECT_FALSE(reply.Header("Server-Time").empty());
    }
    EXPECT_EQ(PlayerState(s.uid)["spins"], 50);  // the faulted requests did nothing
    EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).status, 200);
    // With neither count nor body given, the fault still applies to the next request, and a status
    // of 400 comes with error code 4100.
    Test("/_test/fault", {{"path", "/user/refresh"}, {"status", 400}});
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).ErrorCode(), 4100);
}

TEST_F(TestControlTest, ADroppedConnectionGivesNoReply) {
    Session s = Guest();
    // No count is given, so one request is dropped and the next goes through. The test client
    // shows a missing reply as status 0.
    Test("/_test/fault", {{"path", "/user/refresh"}, {"drop", true}});
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 0);
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 200);
}

TEST_F(TestControlTest, ALostReplyIsHandledButNothingComesBack) {
    Session s = Guest();
    // Unlike drop, lost lets the handler run before the reply is thrown away. The client sees the
    // same status 0 in both cases, so the player's state is what tells them apart.
    Test("/_test/fault", {{"path", "/spin"}, {"lost", true}});
    EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).status, 0);
    // A new guest has 50 spins and multiplier 1 costs one of them, which leaves 49.
    EXPECT_EQ(PlayerState(s.uid)["spins"], 49);  // the spin was played and kept
    EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).status, 200);
}

TEST_F(TestControlTest, MalformedAndMissingMemberFaultsSpoilTheHandledReply) {
    Session s = Guest();
    // The status stays 200 while the body is no longer JSON; is_discarded is how nlohmann::json
    // marks text that failed to parse without throwing.
    Test("/_test/fault", {{"path", "/spin"}, {"malformed", true}});
    auto broken = Post("/spin", {{"multiplier", 1}}, s.idToken);
    EXPECT_EQ(broken.status, 200);
    EXPECT_TRUE(broken.body.is_discarded());
    EXPECT_EQ(PlayerState(s.uid)["spins"], 49);  // it was handled all the same
    // Takes one named member out of an otherwise normal reply, so tokensData must still be there
    // while userData is gone.
    Test("/_test/fault", {{"path", "/user/refresh"}, {"missingMember", "userData"}});
    auto missing = Post("/user/refresh", {}, s.idToken);
    EXPECT_EQ(missing.status, 200);
    EXPECT_FALSE(missing.body.contains("userData"));
    EXPECT_TRUE(missing.body.contains("tokensData"));
    // A delay on its own changes neither status nor body. The test checks the answer, not how long
    // it took.
    Test("/_test/fault", {{"path", "/user/refresh"}, {"delayMs", 20}});
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 200);
}

TEST_F(TestControlTest, ResetWipesTheWorldAndBadControlBodiesAreRefused) {
    Session s = Guest();
    // The token in s was issued before the reset. The 401 below shows that it no longer stands for
    // a player.
    Test("/_test/reset", json::object());
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 401);
    // An unknown outcome, an unusable path and a time that is not a date are each refused with the
    // general bad-request code 4100.
    EXPECT_EQ(Post("/_test/spin", {{"outcomes", {"jackpot"}}}).ErrorCode(), 4100);
    EXPECT_EQ(Post("/_test/fault", {{"path", "nowhere"}}).ErrorCode(), 4100);
    EXPECT_EQ(Post("/_test/clock", {{"set", "tomorrow"}}).ErrorCode(), 4100);
    // The result also fixes the starting point: 10:01:30 less 90 seconds is 10:00:00, so the
    // refused set above must have left the clock alone.
    auto clock = Post("/_test/clock", {{"advanceSeconds", 90}});
    EXPECT_EQ(clock.body["now"], "2024-05-01T10:01:30.000Z");
}

// Builds its own Server and Client instead of using the fixture, because the two switches have to
// be off before the server starts.
TEST(TestControlOffTest, ControlAndDebugRoutesExistOnlyWhenEnabled) {
    auto options = DefaultOptions();
    options.testControl = false;
    options.debugFunctions = false;
    Server server(options);
    Client client(server.Start());
    EXPECT_EQ(client.Post("/_test/reset").status, 404);
    EXPECT_EQ(client.Post("/_test/spin", {{"outcomes", {"gold"}}}).status, 404);
    // Signs up for a real token so that the 404 below comes from the absent route. With the route
    // enabled, a request without a token would get 401 instead.
    auto session = client.Post("/auth/signUp").body;
    EXPECT_EQ(client
                  .Post("/debugFunctions", {{"data", {{"functionName", "GetGold"}, {"goldAmount", 5}}}},
                        session["idToken"].get<std::string>())
                  .status,
              404);
}

TEST_F(TestControlTest, DefenseSetsAPlayersShieldsAndSuperDefenderWithinTheirLimits) {
    Session alice = Guest();
    Session bob = Guest();
    // Bob needs a house before Alice can name that building type in her attacks.
    ASSERT_EQ(Post("/build", {{"type", "house"}}, bob.idToken).status, 200);
    // Fixes whom Alice will attack, so the outcome depends on Bob's defense and not on the
    // server's choice of target.
    Test("/_test/target", {{"uid", alice.uid}, {"attackUid", bob.uid}});

    // Two shields with the super defender off: the block must come from a shield and use up one,
    // leaving 1.
    SetDefense(bob.uid, 2, false);
    ForceSpins({"attack"});
    ASSERT_EQ(Post("/spin", {{"multiplier", 1}}, alice.idToken).status, 200);
    auto shielded = Post("/attack", {{"type", "house"}}, alice.idToken);
    EXPECT_EQ(shielded.body["blockType"], "shield") << shielded.text;
    EXPECT_EQ(PlayerState(bob.uid)["shields"], 1);

    // No shields with the super defender on: the attack must still be blocked, and blockType has
    // to name the other cause.
    SetDefense(bob.uid, 0, true);
    // The target is set again for the second attack, so the test does not depend on the first
    // setting outlasting an attack.
    Test("/_test/target", {{"uid", alice.uid}, {"attackUid", bob.uid}});
    ForceSpins({"attack"});
    ASSERT_EQ(Post("/spin", {{"multiplier", 1}}, alice.idToken).status, 200);
    EXPECT_EQ(Post("/attack", {{"type", "house"}}, alice.idToken).body["blockType"], "superDefense");

    // A shield count beyond the limit is a bad request, while an unknown player is a 404.
    EXPECT_EQ(Post("/_test/defense", {{"uid", bob.uid}, {"shields", 99}}).ErrorCode(), 4100);
    EXPECT_EQ(Post("/_test/defense", {{"uid", "nobody"}, {"shields", 1}}).status, 404);
}

TEST_F(TestControlTest, DebugCommandsNeedATokenAndAKnownCommand) {
    Session s = Guest();
    EXPECT_EQ(Post("/debugFunctions", {{"data", {{"functionName", "GetGold"}, {"goldAmount", 5}}}}).status,
              401);
    EXPECT_EQ(Post("/debugFunctions", {{"data", {{"functionName", "MakeMeRich"}}}}, s.idToken).ErrorCode(),
              4100);
    // The command has to sit inside a "data" member; the same command at the top level is refused
    // even with a valid token.
    EXPECT_EQ(Post("/debugFunctions", {{"functionName", "GetGold"}}, s.idToken).ErrorCode(), 4100);
    // These commands set a balance and do not add to it: a new guest has 50 spins, yet 3 are
    // expected after GetSpins with 3.
    Debug(s, {{"functionName", "GetGold"}, {"goldAmount", 777}});
    Debug(s, {{"functionName", "GetSpins"}, {"spinsAmount", 3}});
    json user = Post("/user/refresh", {}, s.idToken).body["userData"];
    EXPECT_EQ(user["currencies"]["gold"]["balance"], 777);
    EXPECT_EQ(user["currencies"]["spin"]["balance"], 3);
    // Names the slot segment for the coming spin, which makes the result type predictable.
    Debug(s, {{"functionName", "ChangeSlotSegment"}, {"slotSegment", "test_spins_1"}});
    EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).body["spinResult"]["type"], "spins");
    Debug(s, {{"functionName", "AddCovelStories"}, {"numOfExternalUsers", 3}});
    // Logging in with the existing token keeps the same player, so the three stories added for
    // three other users show up as three entries.
    EXPECT_EQ(Post("/login/guest", json::object(), s.idToken).body["covelStoryData"].size(), 3u);
}

TEST_F(TestControlTest, TheRemoteConfigurationHoldsOnlyStrings) {
    auto reply = Http().Get("/remote-config");
    ASSERT_EQ(reply.status, 200);
    ASSERT_TRUE(reply.body.is_object());
    for (const auto& [key, value] : reply.body.items()) {
        EXPECT_TRUE(value.is_string()) << key;
    }
    EXPECT_EQ(reply.body["bundles_url"], server_->BaseUrl() + "/bundles");
    // Nested settings travel as JSON text inside a string, so they need a second parse before
    // their members can be read.
    json bet = json::parse(reply.body["bet_steps"].get<std::string>());
    EXPECT_EQ(bet["betSteps"][0]["betMultiplier"], 1);
    json avatars = json::parse(reply.body["guest_avatars"].get<std::string>());
    EXPECT_EQ(avatars["guestAvatarsUrls"][0], server_->BaseUrl() + "/bundles/avatars/avatar1.png");
    EXPECT_EQ(reply.body["restart_session_time_sec"], "1200");
    json texts = json::parse(reply.body["texts_dictionary"].get<std::string>());
    ASSERT_EQ(texts["items"][0]["id"], "Slot");
    std::set<std::string> keys;
    for (const auto& item : texts["items"][0]["items"]) {
        keys.insert(item["key"].get<std::string>());
    }
    // Comparing whole sets makes both a missing and an extra key fail, while the order of the
    // items does not matter.
    EXPECT_EQ(keys,
              (std::set<std::string>{"slot_result_shields", "slot_result_attack", "slot_result_loot",
                                     "slot_result_spins", "slot_extra_spins", "additional_spins_clock"}));
}

// Overrides SetUp and TearDown without calling the base versions, so this class must itself start
// the server with the pack folder and stop it again.
class BundlesTest : public ServerTest {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("tovu-bundles-" + std::to_string(::getpid()));
        folder_ = root_ / "packs";
        std::filesystem::create_directories(folder_ / "c1");
        std::ofstream(folder_ / "c1" / "buildings.pack") << "pack-bytes";
        // This file lies next to the served folder, not in it. It is the goal of both the
        // parent-path requests and the link below.
        std::ofstream(root_ / "secret.txt") << "outside the folder";
        std::filesystem::create_symlink(root_ / "secret.txt", folder_ / "link.txt");
        auto options = DefaultOptions();
        options.bundlesDir = folder_.string();
        StartServer(options);
    }
    // The server stops first, so it is no longer serving from the folder when the files are
    // deleted.
    void TearDown() override {
        StopServer();
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
    std::filesystem::path folder_;
};

TEST_F(BundlesTest, PacksAndTheirManifestAreServedFromTheFolderOnly) {
    auto manifest = Http().Get("/bundles/manifest.json");
    ASSERT_EQ(manifest.status, 200);
    // Manifest keys are paths relative to the folder, without the .pack ending: c1/buildings.pack
    // is listed as c1/buildings.
    EXPECT_TRUE(manifest.body["c1/buildings"].is_string());
    EXPECT_FALSE(manifest.body.contains("link"));
    auto pack = Http().Get("/bundles/c1/buildings.pack");
    ASSERT_EQ(pack.status, 200);
    EXPECT_EQ(pack.text, "pack-bytes");
    // Covers parent steps, a missing file, a doubled slash that could read as an absolute path,
    // percent-encoded dots and a link leading out. Each gets the same 404 as a missing pack.
    for (const char* path :
         {"/bundles/../secret.txt", "/bundles/c1/../../etc/passwd", "/bundles/c1/missing.pack",
          "/bundles//etc/passwd", "/bundles/c1/%2e%2e/secret.txt", "/bundles/link.txt"}) {
        EXPECT_EQ(Http().Get(path).status, 404) << path;
    }
    // The check works on the text of the path: parent steps, a leading slash and a space are
    // refused, so pack names must do without spaces.
    EXPECT_TRUE(Bundles::IsSafePath("c1/buildings"));
    EXPECT_FALSE(Bundles::IsSafePath("c1/../x"));
    EXPECT_FALSE(Bundles::IsSafePath("/abs"));
    EXPECT_FALSE(Bundles::IsSafePath("a b"));
}

}  // namespace
}  // namespace Tovu::TestServer::Testing

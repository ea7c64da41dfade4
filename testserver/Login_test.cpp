// "/login/guest", "/login/facebook", "/login/apple" and "/login/link/facebook".
#include "testserver/ServerTestSupport.h"

namespace Tovu::TestServer::Testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LoginTest : public ServerTest {};

TEST_F(LoginTest, AGuestIsCreatedOnFirstSightAndLoadedAfterwards) {
    Session s = Guest();
    const json& user = s.login["userData"];
    EXPECT_TRUE(s.login["isNewUser"].get<bool>());
    EXPECT_EQ(user["uid"], s.uid);
    EXPECT_EQ(user["currencies"]["gold"]["balance"], 10000);
    EXPECT_EQ(user["currencies"]["spin"]["balance"], 50);
    EXPECT_EQ(user["currencies"]["spin"]["maxBalance"], 50);
    EXPECT_FALSE(user["currencies"]["spin"].contains("nextFillTime"));  // full: no refill running
    EXPECT_EQ(user["covel"]["id"], "1");
    EXPECT_EQ(user["sessionsCountLifetime"], 1);
    EXPECT_EQ(user["createDate"], kStartMs);
    // The bonus is waiting here while the gold balance above is still the starting 10000: it is
    // not paid at login.
    ASSERT_EQ(s.login["claimableRewards"].size(), 1u);
    EXPECT_EQ(s.login["claimableRewards"][0]["source"], "welcomeBonus");
    EXPECT_EQ(s.login["covelMapData"]["covels"].size(), 5u);
    EXPECT_TRUE(s.login["nextAttackTarget"].is_object());
    EXPECT_TRUE(s.login["nextLootTarget"]["lootAmount"].get<std::int64_t>() > 0);

    // The same idToken leads back to the same player, so the count rises to 2 and no second bonus
    // is queued.
    auto again = Post("/login/guest", json::object(), s.idToken);
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["isNewUser"].get<bool>());
    EXPECT_EQ(again.body["userData"]["sessionsCountLifetime"], 2);
    EXPECT_EQ(again.body["claimableRewards"].size(), 1u);  // the welcome bonus waits until claimed
}

// Error 4100 is BadBody, thrown by RequireProvider for the first three posts and by
// CheckAccessToken for the last.
TEST_F(LoginTest, EachLoginRefusesATokenOfAnotherProvider) {
    Session guest = SignUp();
    Session facebook = SignInFacebook("fb_1001");
    EXPECT_EQ(Post("/login/facebook", json::object(), guest.idToken).ErrorCode(), 4100);
    EXPECT_EQ(Post("/login/apple", {{"fullName", "X"}}, guest.idToken).ErrorCode(), 4100);
    EXPECT_EQ(Post("/login/guest", json::object(), facebook.idToken).ErrorCode(), 4100);
    // The session is a proper Facebook one, so the provider check passes and the mismatch between
    // fb_1002 and fb_1001 is what fails.
    EXPECT_EQ(
        Post("/login/facebook", {{"accessToken", SocialToken("facebook.com", "fb_1002")}}, facebook.idToken)
            .ErrorCode(),
        4100);  // someone else's access token
}

TEST_F(LoginTest, FacebookPlayersGetTheirNameAndTheirFriendsWhoPlay) {
    // Bob logs in first so that he is a player by the time Alice's friend list is built.
    Session bob = Facebook("fb_1002");
    Session alice = Facebook("fb_1001");
    EXPECT_EQ(alice.login["userData"]["displayName"], "Alice Tester");
    EXPECT_EQ(alice.login["userData"]["firstName"], "Alice");
    EXPECT_EQ(alice.login["userData"]["email"], "alice@example.test");
    ASSERT_EQ(alice.login["friendsData"].size(), 1u);  // Carol has never played
    EXPECT_EQ(alice.login["friendsData"][0]["uid"], bob.uid);
    // Bob's first reply came before Alice had played, so he has to log in again to see her.
    auto bobAgain = Post("/login/facebook", json::object(), bob.idToken);
    ASSERT_EQ(bobAgain.body["friendsData"].size(), 1u);
    EXPECT_EQ(bobAgain.body["friendsData"][0]["displayName"], "Alice Tester");
}

// All the logins use one account, and their order matters: the names to be refused come before the
// one that sticks.
TEST_F(LoginTest, AppleFullNameIsTakenOnlyWhenUsefulAndNoNameIsSet) {
    auto signIn = [&](const std::string& id) {
        std::string token = SocialToken("apple.com", id);
        auto reply = Post("/auth/signIn", {{"provider", "apple.com"}, {"idToken", token}});
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body["idToken"].get<std::string>();
    };
    std::string token = signIn("apple_2002");
    auto empty = Post("/login/apple", {{"fullName", "  "}}, token);
    ASSERT_EQ(empty.status, 200);
    // Taken from the reply, so the test does not depend on how a default name is made.
    std::string defaultName = empty.body["userData"]["displayName"];
    // The text equals the Apple user id, which does not count as a name.
    EXPECT_EQ(Post("/login/apple", {{"fullName", "apple_2002"}}, token).body["userData"]["displayName"],
              defaultName);
    // Works because the two refused names left nameSet false; from here on it is true, and the
    // next name is ignored.
    EXPECT_EQ(Post("/login/apple", {{"fullName", "Erin Q"}}, token).body["userData"]["displayName"],
              "Erin Q");
    EXPECT_EQ(Post("/login/apple", {{"fullName", "Someone Else"}}, token).body["userData"]["displayName"],
              "Erin Q");
    // A number is an error in the body, unlike an unsuitable string, which is just passed over.
    EXPECT_EQ(Post("/login/apple", {{"fullName", 3}}, token).ErrorCode(), 4100);
}

TEST_F(LoginTest, LinkingFacebookPaysOnceAndBringsFriends) {
    // Alice must be playing already, so that the guest finds her as a friend after linking to
    // Bob's identity.
    Session alice = Facebook("fb_1001");
    Session guest = Guest();
    // A guest session may call this route; what fails is the search for a Facebook identity on the
    // account.
    EXPECT_EQ(Post("/login/link/facebook", json::object(), guest.idToken).ErrorCode(),
              4107);  // not linked yet
    std::string access = SocialToken("facebook.com", "fb_1002");
    // This attaches the identity to the account. The reward and the profile come with the login
    // route called below.
    ASSERT_EQ(
        Post("/auth/link", {{"provider", "facebook.com"}, {"accessToken", access}}, guest.idToken).status,
        200);
    // The welcome bonus is still unclaimed, so the rise in gold checked below comes from the
    // connect reward.
    std::int64_t goldBefore = guest.login["userData"]["currencies"]["gold"]["balance"];
    auto linked = Post("/login/link/facebook", {{"accessToken", access}}, guest.idToken);
    ASSERT_EQ(linked.status, 200) << linked.text;
    ASSERT_FALSE(linked.body["claimedRewards"].empty());
    EXPECT_EQ(linked.body["claimedRewards"][0]["source"], "facebookConnect");
    EXPECT_GT(linked.body["userData"]["currencies"]["gold"]["balance"].get<std::int64_t>(), goldBefore);
    // A guest's default name does not count as set, so the Facebook name replaces it.
    EXPECT_EQ(linked.body["userData"]["displayName"], "Bob Tester");
    ASSERT_EQ(linked.body["friendsData"].size(), 1u);
    EXPECT_EQ(linked.body["friendsData"][0]["uid"], alice.uid);
    for (const char* member : {"friendRewards", "leaderboards"}) {
        EXPECT_TRUE(linked.body[member].is_object()) << member;
    }
    // The repeat is not an error; it just pays nothing.
    auto again = Post("/login/link/facebook", {{"accessToken", access}}, guest.idToken);
    EXPECT_TRUE(again.body["claimedRewards"].empty());
}

}  // namespace
}  // namespace Tovu::TestServer::Testing

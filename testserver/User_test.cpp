// Profile edits, device settings and the reward claim.
#include "testserver/ServerTestSupport.h"

namespace Tovu::TestServer::Testing {
namespace {

class UserTest : public ServerTest {};

TEST_F(UserTest, ANameIsTrimmedAndMustBeOneToTwentyPrintableCharacters) {
    Session s = Guest();
    // The blanks at both ends go, while the one inside the name stays. The empty picture must not
    // cause a refusal.
    auto ok = Post("/user/edit", {{"name", "  Captain Ü  "}, {"profilePictureUrl", ""}}, s.idToken);
    ASSERT_EQ(ok.status, 200) << ok.text;
    EXPECT_EQ(ok.body["userData"]["displayName"], "Captain Ü");
    // Twenty characters is the longest name allowed; the list below holds the first length that is
    // not, 21.
    EXPECT_EQ(Post("/user/edit", {{"name", std::string(20, 'x')}}, s.idToken).status, 200);
    // Covers no text, blanks alone, one character too many, and control characters. The tab sits
    // inside the name because trimming would remove it at an end, and C2 85 is a control that
    // takes two bytes.
    const std::string bad[] = {"",         "   ",       std::string(21, 'x'), "tab\tinside", "line\nbreak",
                               "bell\x07", "c1\xc2\x85"};
    for (const auto& name : bad) {
        EXPECT_EQ(Post("/user/edit", {{"name", name}}, s.idToken).ErrorCode(), 4100) << name;
    }
    // Eleven characters of three bytes make 33 bytes, so this passes only if the limit counts
    // characters and not bytes.
    EXPECT_EQ(Post("/user/edit", {{"name", "二十文字以内の名前です"}}, s.idToken).status, 200);
    EXPECT_EQ(PlayerState(s.uid)["displayName"], "二十文字以内の名前です");
}

TEST_F(UserTest, APictureMustBeOneOfTheConfiguredAvatars) {
    Session s = Guest();
    // Clients send the full URL, and the reply must give the same full URL back although the
    // server stores a shorter form.
    std::string avatar = server_->BaseUrl() + "/bundles/avatars/avatar3.png";
    auto ok = Post("/user/edit", {{"name", "Pic"}, {"profilePictureUrl", avatar}}, s.idToken);
    ASSERT_EQ(ok.status, 200) << ok.text;
    EXPECT_EQ(ok.body["userData"]["profileImageUrl"], avatar);
    // Both refused addresses are well formed; they fail because they are not among the configured
    // avatars.
    EXPECT_EQ(
        Post("/user/edit", {{"name", "Pic"}, {"profilePictureUrl", "http://elsewhere.test/a.png"}}, s.idToken)
            .ErrorCode(),
        4100);
    EXPECT_EQ(Post("/user/edit", {{"name", "Pic"}, {"profilePictureUrl", "file:///etc/passwd"}}, s.idToken)
                  .ErrorCode(),
              4100);
}

TEST_F(UserTest, RegistrationTokenAndNotificationSettingsAreStored) {
    Session s = Guest();
    EXPECT_EQ(Post("/user/registrationToken/link", {{"registrationToken", ""}}, s.idToken).ErrorCode(), 4100);
    // One byte over the limit of 4096 is refused, and exactly 4096 is accepted and stored whole.
    EXPECT_EQ(Post("/user/registrationToken/link", {{"registrationToken", std::string(4097, 'a')}}, s.idToken)
                  .ErrorCode(),
              4100);
    auto linked =
        Post("/user/registrationToken/link", {{"registrationToken", std::string(4096, 'a')}}, s.idToken);
    ASSERT_EQ(linked.status, 200);
    // The body must be an empty object, not null or empty text.
    EXPECT_EQ(linked.text, "{}");
    EXPECT_EQ(PlayerState(s.uid)["registrationToken"].get<std::string>().size(), 4096u);

    // An unknown type is refused even though isOn is valid.
    EXPECT_EQ(
        Post("/settings/notifications/update", {{"notificationType", "marketing"}, {"isOn", true}}, s.idToken)
            .ErrorCode(),
        4100);
    auto updated =
        Post("/settings/notifications/update", {{"notificationType", "action"}, {"isOn", false}}, s.idToken);
    ASSERT_EQ(updated.status, 200);
    EXPECT_EQ(updated.text, "{}");
    EXPECT_EQ(PlayerState(s.uid)["notifications"]["action"], false);
}

TEST_F(UserTest, AClaimTokenPaysOnceAndOnlyForItsOwner) {
    Session s = Guest();
    Session other = Guest();
    // A new guest's login already offers one claim, the welcome bonus.
    std::string token = s.login["claimableRewards"][0]["claimToken"];
    // Tokens are looked up in the caller's own list. The failed try must not use the token up
    // either, since its owner claims it next.
    EXPECT_EQ(Post("/rewards/claim", {{"claimToken", token}}, other.idToken).ErrorCode(), 4105);
    auto claim = Post("/rewards/claim", {{"claimToken", token}}, s.idToken);
    ASSERT_EQ(claim.status, 200) << claim.text;
    EXPECT_EQ(claim.body["claimedRewards"].size(), 2u);
    EXPECT_EQ(claim.body["claimedRewards"][0]["source"], "welcomeBonus");
    EXPECT_EQ(claim.body["userData"]["currencies"]["gold"]["balance"], 35000);
    // The 50 spins of a new guest plus 25 from the bonus make 75.
    EXPECT_EQ(claim.body["userData"]["currencies"]["spin"]["balance"], 75);
    EXPECT_TRUE(claim.body["claimableRewards"].empty());
    for (const char* member : {"packsData", "tokensData", "challengesStateData"}) {
        EXPECT_TRUE(claim.body.contains(member)) << member;
    }
    // The first claim removed the token, so a repeat looks just like an unknown one. An empty
    // token gets the same code 4105 and not the general 4100.
    EXPECT_EQ(Post("/rewards/claim", {{"claimToken", token}}, s.idToken).ErrorCode(), 4105);
    EXPECT_EQ(Post("/rewards/claim", {{"claimToken", ""}}, s.idToken).ErrorCode(), 4105);
}

TEST_F(UserTest, ChallengeGoalsLeaveClaimsAndTheLastOneCompletesTheChallenge) {
    Session s = Guest();
    ASSERT_EQ(s.login["challengesConfigData"]["challengesCount"], 3);
    // The first forced challenge result adds 25 progress, which is not enough for the first goal.
    json reply = Spin(s, "challenge");
    EXPECT_EQ(reply["spinResult"]["reels"][0], "challenge");
    EXPECT_EQ(reply["challengesStateData"]["progressValue"], 25);
    EXPECT_EQ(reply["challengesStateData"]["activeChallenge"]["currentProgress"], 25);
    reply = Spin(s, "challenge");
    // The second result reaches the first goal, so the index moves from 0 to 1 and a claim is left
    // for the player to collect.
    EXPECT_EQ(reply["challengesStateData"]["activeChallengeIndex"], 1);
    ASSERT_TRUE(reply["challengesStateData"].contains("claimToken"));
    std::string token = reply["challengesStateData"]["claimToken"];
    // Collecting the first goal's prize here keeps it out of the count at the end.
    auto claim = Post("/rewards/claim", {{"claimToken", token}}, s.idToken);
    EXPECT_EQ(claim.body["claimedRewards"][0]["source"], "challenges");
    // Ten more results are enough to finish the two goals that remain.
    for (int i = 0; i < 10; ++i) {
        reply = Spin(s, "challenge");
    }
    EXPECT_TRUE(reply["challengesStateData"]["isComplete"].get<bool>());
    int challengeClaims = 0;
    // Claims from other sources, such as the welcome bonus, may still be open, so only those from
    // the challenge are counted.
    for (const auto& c : reply["claimableRewards"]) {
        challengeClaims += c["source"] == "challenges" ? 1 : 0;
    }
    EXPECT_EQ(challengeClaims, 3);  // goals two and three, and the final prize
}

}  // namespace
}  // namespace Tovu::TestServer::Testing

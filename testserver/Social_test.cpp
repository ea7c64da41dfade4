// Gifts, invite rewards, referrer links, campaigns and daily gifts.
#include "testserver/ServerTestSupport.h"

namespace Tovu::TestServer::Testing {
namespace {

class SocialTest : public ServerTest {};

// Follows one gift from refusal through sending and collecting to the end of the cooldown. Alice
// is a friend of both others, while Bob and Carol are not friends of each other, which gives the
// test a refusal that depends on friendship alone.
TEST_F(SocialTest, FriendsSendGiftsWithACooldownAndCollectThem) {
    Session bob = Facebook("fb_1002");
    Session alice = Facebook("fb_1001");
    Session carol = Facebook("fb_1003");  // Alice's friend, not Bob's
    // Alice and Bob are friends, so the type is the only thing wrong here; it is read before the
    // ids.
    EXPECT_EQ(Post("/gifts/send", {{"type", "diamonds"}, {"userIds", {bob.uid}}}, alice.idToken).ErrorCode(),
              4100);
    EXPECT_EQ(Post("/gifts/send", {{"type", "gold"}, {"userIds", {carol.uid}}}, bob.idToken).ErrorCode(),
              4107);
    auto sent = Post("/gifts/send", {{"type", "gold"}, {"userIds", {bob.uid, carol.uid}}}, alice.idToken);
    ASSERT_EQ(sent.status, 200) << sent.text;
    // The next gift is possible one day after the sending, so the test clock stands at 10:00 on 1
    // May.
    EXPECT_EQ(sent.body["userGiftsData"]["sent"]["gold"][bob.uid]["nextPossibleGiftDate"],
              "2024-05-02T10:00:00.000Z");
    EXPECT_EQ(sent.body["userGiftsData"]["GiftsAmount"]["gold"], 5000);
    EXPECT_EQ(Post("/gifts/send", {{"type", "gold"}, {"userIds", {bob.uid}}}, alice.idToken).ErrorCode(),
              4109);
    // Gold and spins have separate cooldowns, so spins still go through right after the gold was
    // refused.
    EXPECT_EQ(Post("/gifts/send", {{"type", "spins"}, {"userIds", {bob.uid}}}, alice.idToken).status, 200);

    // Logging in again shows the gift from Bob's side, because the reply to the sending describes
    // only Alice.
    json bobLogin = Post("/login/facebook", json::object(), bob.idToken).body;
    EXPECT_TRUE(bobLogin["userGiftsData"]["received"]["gold"].contains(alice.uid));
    auto collected = Post("/gifts/collect", {{"type", "gold"}, {"userIds", {alice.uid}}}, bob.idToken);
    ASSERT_EQ(collected.status, 200);
    ASSERT_EQ(collected.body["claimedRewards"].size(), 1u);
    EXPECT_EQ(collected.body["claimedRewards"][0]["source"], "gift");
    EXPECT_EQ(collected.body["claimedRewards"][0]["reward"]["quantity"], 5000);
    // Bob's 10000 gold plus the gift of 5000. The spins from Alice stay waiting because only gold
    // was asked for.
    EXPECT_EQ(collected.body["userData"]["currencies"]["gold"]["balance"], 15000);
    EXPECT_FALSE(collected.body["userGiftsData"]["received"]["gold"].contains(alice.uid));
    EXPECT_TRUE(collected.body["userGiftsData"]["received"]["spins"].contains(alice.uid));
    // Collecting again is no error: the entry is gone, so the list of claimed rewards is empty.
    auto again = Post("/gifts/collect", {{"type", "gold"}, {"userIds", {alice.uid}}}, bob.idToken);
    EXPECT_TRUE(again.body["claimedRewards"].empty());
    EXPECT_EQ(Post("/gifts/collect", {{"type", "gems"}}, bob.idToken).ErrorCode(), 4100);

    // Exactly one cooldown later the stored time equals the current time, and a gift is refused
    // only while that time lies ahead.
    Advance(86400);
    EXPECT_EQ(Post("/gifts/send", {{"type", "gold"}, {"userIds", {bob.uid}}}, Reauthenticate(alice)).status,
              200);
}

// The invitee does the linking and the inviter gets the reward, so the test switches between the
// two sessions.
TEST_F(SocialTest, AReferrerLinkGivesTheInviterAJoinedFriendToCollect) {
    Session inviter = Guest();
    Session invitee = Guest();
    std::string token = inviter.login["userData"]["inviteToken"];
    // The inviter's own token and an unknown one give the same code. Neither attempt links
    // anybody, which is why the invitee can still link further down.
    EXPECT_EQ(Post("/referrer/link", {{"referrerInviteToken", token}}, inviter.idToken).ErrorCode(), 4110);
    EXPECT_EQ(Post("/referrer/link", {{"referrerInviteToken", "unknown"}}, invitee.idToken).ErrorCode(),
              4110);
    EXPECT_EQ(Post("/referrer/referent/collect", {}, inviter.idToken).ErrorCode(), 4106);
    auto linked = Post("/referrer/link", {{"referrerInviteToken", token}}, invitee.idToken);
    ASSERT_EQ(linked.status, 200);
    EXPECT_EQ(linked.body, json::object());
    // The token is still valid; this is refused because the invitee now has a referrer.
    EXPECT_EQ(Post("/referrer/link", {{"referrerInviteToken", token}}, invitee.idToken).ErrorCode(), 4110);

    // The link reply is an empty object, so the joined friend and the "friendJoined" story are
    // read from a new login of the inviter.
    json login = Post("/login/guest", json::object(), inviter.idToken).body;
    ASSERT_EQ(login["friendRewards"]["friendsJoinedData"].size(), 1u);
    EXPECT_EQ(login["friendRewards"]["friendsJoinedData"][0]["friendUid"], invitee.uid);
    EXPECT_EQ(login["friendRewards"]["steps"].size(), 4u);
    EXPECT_EQ(login["covelStoryData"][0]["stories"][0]["type"], "friendJoined");
    auto collect = Post("/referrer/referent/collect", {}, inviter.idToken);
    ASSERT_EQ(collect.status, 200) << collect.text;
    EXPECT_EQ(collect.body["claimedRewards"][0]["source"], "inviteFriend");
    EXPECT_EQ(collect.body["claimedRewards"][0]["reward"]["quantity"], 10000);
    EXPECT_TRUE(collect.body["friendRewards"]["friendsJoinedData"].empty());
    // The single joined friend was used up by the collect, so the answer is the same as before
    // anyone had joined.
    EXPECT_EQ(Post("/referrer/referent/collect", {}, inviter.idToken).ErrorCode(), 4106);
}

// Covers the three refusals of a campaign, already claimed, ended and unknown, and the debug reset
// that makes it claimable again.
TEST_F(SocialTest, ACampaignPaysOnceAndNotAfterItsEnd) {
    Session s = Guest();
    auto claim = Post("/campaign/claim", {{"campaign", "spring"}}, s.idToken);
    ASSERT_EQ(claim.status, 200) << claim.text;
    // A guest starts with 10000 gold, so the campaign's share is 25000.
    EXPECT_EQ(claim.body["goldData"]["amount"], 35000);
    EXPECT_EQ(claim.body["spinData"]["amount"], 75);
    EXPECT_EQ(claim.body["rewards"].size(), 2u);
    EXPECT_TRUE(claim.body["experience"].contains("amount"));
    EXPECT_EQ(Post("/campaign/claim", {{"campaign", "spring"}}, s.idToken).ErrorCode(), 4000);
    // An ended campaign and one that does not exist share a code, so a client cannot tell them
    // apart by it.
    EXPECT_EQ(Post("/campaign/claim", {{"campaign", "old_promo"}}, s.idToken).ErrorCode(), 4002);
    EXPECT_EQ(Post("/campaign/claim", {{"campaign", "nothing"}}, s.idToken).ErrorCode(), 4002);
    Debug(s, {{"functionName", "BonusLinkReset"}});
    // Succeeds only because the reset removed the record of the earlier claim; the same request
    // failed with 4000 above.
    EXPECT_EQ(Post("/campaign/claim", {{"campaign", "spring"}}, s.idToken).status, 200);
}

// Collects on two successive days and checks that the wait runs to UTC midnight, not for 24 hours
// from the collect.
TEST_F(SocialTest, DailyGiftsPayOneDayAtATimeFromMidnightToMidnight) {
    Session s = Guest();
    EXPECT_EQ(s.login["dailyGifts"]["dayIndex"], 0);
    EXPECT_EQ(s.login["dailyGifts"]["days"].size(), 7u);
    auto first = Post("/dailyGifts/collect", json::object(), s.idToken);
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["claimedRewards"][0]["reward"]["quantity"], 5000);
    EXPECT_EQ(first.body["dailyGifts"]["dayIndex"], 1);
    EXPECT_EQ(first.body["dailyGifts"]["nextCollectDate"], "2024-05-02T00:00:00.000Z");
    EXPECT_EQ(Post("/dailyGifts/collect", json::object(), s.idToken).ErrorCode(), 4106);
    // From 10:00, 14 hours lead exactly to midnight, the first moment at which the next day can be
    // collected.
    Advance(14 * 3600);  // 2024-05-02T00:00
    auto second = Post("/dailyGifts/collect", json::object(), Reauthenticate(s));
    ASSERT_EQ(second.status, 200);
    // A different reward type from the first day's gold shows that the payout follows the day
    // index.
    EXPECT_EQ(second.body["claimedRewards"][0]["reward"]["type"], "spins");
    EXPECT_EQ(second.body["dailyGifts"]["dayIndex"], 2);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing

// Friends' gifts, invite rewards, referrer links, bonus campaigns and daily gifts.
#include "testserver/GameApi.h"
#include "testserver/IsoTime.h"
#include "testserver/Wire.h"

#include <algorithm>
#include <set>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Both gift handlers use this to choose between the gold and the spins maps. Refusing other values
// here is what lets them treat anything other than "gold" as spins.
std::string GiftType(const GameRequest& req) {
    std::string type = req.Reader().String("type", 16);
    if (type != "gold" && type != "spins") {
        throw ApiError::BadRequest(ErrorCode::BadBody, "gift type must be gold or spins");
    }
    return type;
}

// Drops repeated ids and keeps the order of first appearance: a, b, a gives a, b. SendGifts needs
// this because its cooldown check runs before anything is written, so it would not notice the same
// friend named twice.
std::vector<std::string> UniqueIds(const GameRequest& req) {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (auto& id : req.Reader().StringArray("userIds", 500, 256)) {
        if (seen.insert(id).second) {
            ids.push_back(std::move(id));
        }
    }
    return ids;
}

// A gift is recorded in two places: the sender's map holds the time from which the next gift to
// that friend is possible, and the friend's map holds when the gift was sent, under the sender's
// uid. No gold or spins move until the friend collects.
json SendGifts(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string type = GiftType(req);
    std::vector<std::string> ids = UniqueIds(req);
    auto& sent = type == "gold" ? me.giftsSentGold : me.giftsSentSpins;
    std::int64_t now = world.Now();
    // Every recipient is checked before anything is recorded, so a refusal sends nothing.
    for (const auto& uid : ids) {
        if (!world.IsFriend(me, uid)) {
            throw ApiError::BadRequest(ErrorCode::UnknownId, "not a friend");
        }
        if (auto it = sent.find(uid); it != sent.end() && it->second > now) {
            throw ApiError::BadRequest(ErrorCode::GiftCooldown, "a gift of that type was sent recently");
        }
    }
    // The configured cooldowns are in seconds and world time is in milliseconds: 86400 becomes
    // 86400000, one day.
    std::int64_t cooldown =
        (type == "gold" ? world.Config().giftCooldownGold : world.Config().giftCooldownSpins) * 1000;
    for (const auto& uid : ids) {
        sent[uid] = now + cooldown;
        Player* friendPlayer = world.MutablePlayer(uid);
        auto& received = type == "gold" ? friendPlayer->giftsReceivedGold : friendPlayer->giftsReceivedSpins;
        // There is one entry per sender and type, so another gift sent before the friend collects
        // only renews the date.
        received[me.uid] = now;
    }
    return {{"userGiftsData", Wire::UserGifts(world, me)}};
}

// Pays the waiting gifts of one type from the named senders; an empty list of ids stands for all
// senders with a gift waiting. The amount comes from the configuration at the time of collecting,
// since the stored entry holds only a date.
json CollectGifts(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string type = GiftType(req);
    std::vector<std::string> ids = UniqueIds(req);
    auto& received = type == "gold" ? me.giftsReceivedGold : me.giftsReceivedSpins;
    if (ids.empty()) {
        // The uids are copied out first because the paying loop erases from this same map.
        for (const auto& [uid, date] : received) {
            (void)date;
            ids.push_back(uid);
        }
    }
    Reward gift;
    gift.type = type;
    gift.baseQuantity = gift.quantity = type == "gold" ? world.Config().giftGold : world.Config().giftSpins;
    std::vector<ClaimedReward> claimed;
    for (const auto& uid : ids) {
        // The erase doubles as the check: an id without a waiting gift pays nothing and raises no
        // error, and a gift cannot be paid twice.
        if (received.erase(uid) > 0) {
            auto one = world.Grant(me, {gift}, "gift");
            claimed.insert(claimed.end(), one.begin(), one.end());
        }
    }
    return {{"userData", Wire::UserData(world, me)},
            {"userGiftsData", Wire::UserGifts(world, me)},
            {"claimedRewards", Wire::ClaimedRewards(world, claimed)}};
}

// Pays for one joined friend per call, the one who joined first, so an inviter with three waiting
// friends calls it three times.
json CollectReferent(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    if (me.friendsJoined.empty()) {
        throw ApiError::BadRequest(ErrorCode::NotCollectableYet, "no joined friend to collect");
    }
    // Must be a copy: the erase on the next line would invalidate a reference to the front
    // element, and the rewards are still needed for the grant.
    FriendJoined first = me.friendsJoined.front();
    me.friendsJoined.erase(me.friendsJoined.begin());
    auto claimed = world.Grant(me, first.rewards, "inviteFriend");
    return {{"claimedRewards", Wire::ClaimedRewards(world, claimed)},
            {"userData", Wire::UserData(world, me)},
            {"friendRewards", Wire::FriendRewards(world, me)}};
}

// Ties the caller to the player who owns the invite token. The caller can be linked once, and the
// inviter gains a friendsJoined entry whose rewards CollectReferent pays later; nothing is granted
// here.
json LinkReferrer(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string token = req.Reader().String("referrerInviteToken", 256);
    if (!me.referrerUid.empty()) {
        throw ApiError::BadRequest(ErrorCode::Referrer, "already linked to a referrer");
    }
    std::string inviterUid;
    for (const auto& [uid, player] : world.Players()) {
        // Bots cannot be inviters, and an empty token must not match a player whose own token is
        // empty.
        if (!token.empty() && !player.bot && player.inviteToken == token) {
            inviterUid = uid;
        }
    }
    if (inviterUid.empty() || inviterUid == me.uid) {
        throw ApiError::BadRequest(ErrorCode::Referrer, "own or unknown invite token");
    }
    Player& inviter = *world.MutablePlayer(inviterUid);
    me.referrerUid = inviterUid;
    // Raised before the lookup, so the first friend is looked up with a total of 1. The step comes
    // from this total and not from the size of friendsJoined, which shrinks as the inviter
    // collects.
    inviter.friendsJoinedTotal += 1;
    int step = world.FriendStepIndex(inviter.friendsJoinedTotal);
    inviter.friendsJoined.push_back(
        {me.uid, step, world.Config().friendSteps.at(static_cast<std::size_t>(step)).rewards});
    world.AddReport(inviter, me, "friendJoined", 0, json::object(), world.CovelSnapshot(inviter));
    return json::object();
}

json ClaimCampaign(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string code = req.Reader().String("campaign", 256);
    const CampaignInfo* campaign = nullptr;
    for (const auto& c : world.Config().campaigns) {
        if (c.code == code) {
            campaign = &c;
        }
    }
    if (campaign == nullptr) {
        throw ApiError::BadRequest(ErrorCode::CampaignExpired, "unknown campaign");
    }
    // Tested before the expiry, so a player who claimed a campaign that has since ended gets
    // CampaignClaimed and not CampaignExpired.
    if (std::find(me.campaignsClaimed.begin(), me.campaignsClaimed.end(), code) !=
        me.campaignsClaimed.end()) {
        throw ApiError::BadRequest(ErrorCode::CampaignClaimed, "campaign already claimed");
    }
    if (campaign->expiresMs <= world.Now()) {
        throw ApiError::BadRequest(ErrorCode::CampaignExpired, "campaign expired");
    }
    // The code is recorded only after each check has passed, so a refused claim can be tried
    // again.
    me.campaignsClaimed.push_back(code);
    world.Grant(me, campaign->rewards, "campaign");
    // Experience is capped at INT32_MAX in the reply only; the player's own value is untouched.
    return {{"spinData", Wire::SpinData(me)},
            {"goldData", {{"amount", me.gold}}},
            {"experience", {{"amount", static_cast<int>(std::min<std::int64_t>(me.xp, INT32_MAX))}}},
            {"rewards", Wire::RewardItems(world, campaign->rewards)}};
}

// Pays the current day's rewards and moves on by one day, however many midnights have passed since
// the last collect, so a missed day is delayed and not skipped.
json CollectDailyGifts(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    const auto& days = world.Config().dailyGiftDays;
    if (world.Now() < me.dailyGiftNextMs) {
        throw ApiError::BadRequest(ErrorCode::NotCollectableYet, "the next day is not collectable yet");
    }
    // The clamp keeps a stored day beyond a shortened configuration inside the list: day 9 of 7
    // configured days pays index 6.
    std::size_t day =
        static_cast<std::size_t>(std::clamp(me.dailyGiftDay, 0, static_cast<int>(days.size()) - 1));
    auto claimed = world.Grant(me, days[day], "gift");
    // After the last day the cycle starts over: with 7 days, (6 + 1) % 7 gives 0.
    me.dailyGiftDay = static_cast<int>((day + 1) % days.size());
    me.dailyGiftNextMs = IsoTime::NextUtcMidnight(world.Now());
    return {{"userData", Wire::UserData(world, me)},
            {"dailyGifts", Wire::DailyGifts(world, me)},
            {"claimedRewards", Wire::ClaimedRewards(world, claimed)}};
}

}  // namespace

// The handlers are local to this file, so this is how they become reachable; each path is bound to
// one handler.
void AddSocialEndpoints(GameRoutes& routes) {
    routes.Add("/gifts/send", SendGifts);
    routes.Add("/gifts/collect", CollectGifts);
    routes.Add("/referrer/referent/collect", CollectReferent);
    routes.Add("/referrer/link", LinkReferrer);
    routes.Add("/campaign/claim", ClaimCampaign);
    routes.Add("/dailyGifts/collect", CollectDailyGifts);
}

}  // namespace Tovu::TestServer

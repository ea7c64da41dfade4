// "/login/guest", "/login/facebook", "/login/apple" and "/login/link/facebook".
#include "testserver/GameApi.h"
#include "testserver/Wire.h"

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// The Facebook access token of a login body, when one is sent, must name the account's own identity.
void CheckAccessToken(GameRequest& req, const Identity& identity) {
    // The token is optional because the account's identity is already known; when it is sent, it
    // has to verify and carry the same user id.
    auto token = req.Reader().OptionalString("accessToken", 8192);
    if (!token) {
        return;
    }
    auto credential = req.social.Verify("facebook.com", *token);
    if (!credential || credential->userId != identity.userId) {
        throw ApiError::BadRequest(ErrorCode::BadBody, "accessToken does not belong to this account");
    }
}

// Runs on every Facebook or Apple login and on linking, so it must bear repeating: the email is
// refreshed each time, while the name is taken once and then guarded by nameSet.
void TakeProviderProfile(World& world, Player& player, const Identity& identity) {
    const SocialIdentity* profile = world.Config().FindIdentity(identity.provider, identity.userId);
    // An identity without a configured profile leaves the player as it is.
    if (profile == nullptr) {
        return;
    }
    if (!profile->email.empty()) {
        player.email = profile->email;
    }
    // Apple does not hand out names; only the app's fullName can set one (see /login/apple).
    if (identity.provider == "facebook.com" && !player.nameSet && !profile->name.empty()) {
        player.displayName = profile->name;
        player.firstName = profile->firstName;
        player.lastName = profile->lastName;
        player.nameSet = true;
        // The picture is taken together with the name, so a player whose name is already set keeps
        // the current image.
        if (!profile->picture.empty()) {
            player.profileImageUrl = profile->picture;
        }
    }
}

// Loads the caller's player, or creates it on first sight.
Player& LoadOrCreate(GameRequest& req, bool& isNew) {
    World& world = req.world;
    Player* existing = world.MutablePlayer(req.uid);
    isNew = existing == nullptr;
    if (existing != nullptr) {
        return *existing;  // the common rules have run already
    }
    Player& player = world.CreatePlayer(req.uid);
    world.InitPlayer(player);
    // The bonus is queued for claiming, not paid into the balance. Only this creating branch adds
    // it, so later logins do not queue another.
    world.AddClaimable(player, "welcomeBonus", world.Config().welcomeBonus);
    return player;
}

// The common end of the three login handlers. It changes the player as well as describing it, so
// the order of the steps counts: the session count, pending action and targets are brought up to
// date before the reply is built from them.
json LoginReply(GameRequest& req, Player& player, bool isNew) {
    World& world = req.world;
    // Counted before UserData is built, so the first login reports 1 session.
    player.sessions += 1;
    // A new session starts without an unfinished attack or loot: the game that opened it is gone (quit or
    // killed on that screen) and a new one has no way back to it, so it would refuse every spin for ever.
    player.pending = PendingAction{};
    EnsureTargets(world, player);
    json reply;
    reply["userData"] = Wire::UserData(world, player);
    reply["friendsData"] = Wire::Friends(world, player);
    reply["covelMapData"] = Wire::CovelMap(world, player);
    reply["dailyIncome"] = Wire::DailyIncome(world, player);
    reply["leaderboards"] = Wire::Leaderboards(world, player);
    reply["userGiftsData"] = Wire::UserGifts(world, player);
    json loot = Wire::NextLootTarget(world, player);
    // Without a target the member is left out of the reply, not sent as null; the attack target
    // below is treated the same way.
    if (!loot.is_null()) {
        reply["nextLootTarget"] = loot;
    }
    reply["isNewUser"] = isNew;
    reply["storeData"] = Wire::Store(world);
    reply["specialOffers"] = Wire::SpecialOffers(world, player);
    reply["packagesMap"] = Wire::PackagesMap(world);
    json attack = Wire::TargetData(world, player.nextAttackUid);
    if (!attack.is_null()) {
        reply["nextAttackTarget"] = attack;
    }
    reply["friendRewards"] = Wire::FriendRewards(world, player);
    reply["covelReportData"] = Wire::Reports(world, player);
    reply["covelStoryData"] = Wire::Stories(world, player);
    reply["claimedRewards"] = json::array();
    reply["claimableRewards"] = Wire::ClaimableRewards(world, player);
    // Uses the flag that LinkFacebook sets: once the connect reward has been paid, the list goes
    // out empty.
    reply["fbLinkRewards"] = player.facebookConnectPaid ? json::array() : Wire::FacebookLinkRewards(world);
    reply["dailyGifts"] = Wire::DailyGifts(world, player);
    reply["albumData"] = Wire::Album(world, player);
    reply["tokensData"] = Wire::Tokens(world, player);
    reply["packsData"] = Wire::Packs(world, player);
    json challengeConfig = Wire::ChallengeConfig(world);
    // Configuration and state go out as a pair or not at all.
    if (!challengeConfig.is_null()) {
        reply["challengesConfigData"] = challengeConfig;
        reply["challengesStateData"] = Wire::ChallengeState(world, player);
    }
    // Has to come after the reports were put into the reply, so that they go out with the read
    // state they had before this login.
    Wire::MarkReportsRead(player);
    return reply;
}

// Called first in each login handler, so a session of another provider is turned away before a
// player can be created for it.
void RequireProvider(const GameRequest& req, const char* provider) {
    if (req.provider != provider) {
        throw ApiError::BadRequest(ErrorCode::BadBody,
                                   std::string("this login needs a ") + provider + " sign-in");
    }
}

// A missing account and a missing identity give the same UnknownId error. The returned reference
// points into the account's identities vector, so it must not be used after that vector changes.
const Identity& LinkedIdentity(const GameRequest& req, const char* provider) {
    const Account* account = req.world.FindAccount(req.uid);
    const Identity* identity = account != nullptr ? account->FindIdentity(provider) : nullptr;
    if (identity == nullptr) {
        throw ApiError::BadRequest(ErrorCode::UnknownId, std::string("account is not linked to ") + provider);
    }
    return *identity;
}

json LoginGuest(GameRequest& req) {
    RequireProvider(req, "anonymous");
    bool isNew = false;
    Player& player = LoadOrCreate(req, isNew);
    return LoginReply(req, player, isNew);
}

json LoginFacebook(GameRequest& req) {
    RequireProvider(req, "facebook.com");
    const Identity& identity = LinkedIdentity(req, "facebook.com");
    // Checked before LoadOrCreate, so a wrong access token leaves no new player behind.
    CheckAccessToken(req, identity);
    bool isNew = false;
    Player& player = LoadOrCreate(req, isNew);
    TakeProviderProfile(req.world, player, identity);
    return LoginReply(req, player, isNew);
}

json LoginApple(GameRequest& req) {
    RequireProvider(req, "apple.com");
    const Identity& identity = LinkedIdentity(req, "apple.com");
    // Read before the player is loaded or created, so a fullName of the wrong type fails the
    // request without creating one.
    auto fullName = req.Reader().OptionalString("fullName", 256);
    bool isNew = false;
    Player& player = LoadOrCreate(req, isNew);
    TakeProviderProfile(req.world, player, identity);
    if (fullName) {
        std::string name = *fullName;
        auto first = name.find_first_not_of(" \t");
        auto last = name.find_last_not_of(" \t");
        // Trims blanks at both ends: "  Erin Q " has its first letter at 2 and its last at 7, so 7
        // - 2 + 1 = 6 characters remain. A text of blanks alone becomes empty.
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        // A blank name, the bare user id, more than 64 bytes or a name already set is passed over
        // silently, and the login still succeeds.
        if (!name.empty() && name != identity.userId && !player.nameSet && name.size() <= 64) {
            player.displayName = name;
            player.nameSet = true;
        }
    }
    return LoginReply(req, player, isNew);
}

// Does the player's side of linking only: the identity must already be on the account. There is no
// RequireProvider call, so a guest session whose account has been linked can use it.
json LinkFacebook(GameRequest& req) {
    World& world = req.world;
    const Identity& identity = LinkedIdentity(req, "facebook.com");
    CheckAccessToken(req, identity);
    Player& player = req.Me();
    TakeProviderProfile(world, player, identity);
    std::vector<ClaimedReward> claimed;
    if (!player.facebookConnectPaid) {
        // The flag limits the reward to one payment; a repeated call skips the grant and returns
        // an empty claimedRewards.
        player.facebookConnectPaid = true;
        claimed = world.Grant(player, world.Config().facebookConnect, "facebookConnect");
    }
    // Built after the profile and the grant were applied, so the reply shows the new name and
    // balance.
    return {{"userData", Wire::UserData(world, player)},
            {"friendsData", Wire::Friends(world, player)},
            {"claimedRewards", Wire::ClaimedRewards(world, claimed)},
            {"friendRewards", Wire::FriendRewards(world, player)},
            {"leaderboards", Wire::Leaderboards(world, player)}};
}

}  // namespace

// The three logins pass false and create a missing player themselves; the link route keeps the
// default and works on req.Me().
void AddLoginEndpoints(GameRoutes& routes) {
    routes.Add("/login/guest", LoginGuest, false);
    routes.Add("/login/facebook", LoginFacebook, false);
    routes.Add("/login/apple", LoginApple, false);
    routes.Add("/login/link/facebook", LinkFacebook);
}

}  // namespace Tovu::TestServer

// The player fetches, the profile and device settings, and the reward claim.
#include "testserver/GameApi.h"
#include "testserver/Wire.h"

#include <algorithm>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Reads nothing from the request body and builds both members from the player's current state.
json Refresh(GameRequest& req) {
    Player& me = req.Me();
    return {{"userData", Wire::UserData(req.world, me)}, {"tokensData", Wire::Tokens(req.world, me)}};
}

json LinkRegistrationToken(GameRequest& req) {
    Player& me = req.Me();
    auto reader = req.Reader();
    std::string token = reader.String("registrationToken", 4096);
    // The reader lets an empty string through, so emptiness is checked here. A valid token
    // replaces the one stored before.
    if (token.empty()) {
        reader.Fail("empty registration token");
    }
    me.registrationToken = token;
    return json::object();
}

// Counts UTF-8 code points and finds control characters (C0, DEL, C1, line and paragraph separators).
bool NameIsPrintable(const std::string& name, std::size_t& codePoints) {
    // The count is complete only when the function returns true; an early false leaves it at the
    // character that stopped the loop.
    codePoints = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
        // characters. "Ü" is C3 9C and adds one, for C3.
        if ((c & 0xC0) != 0x80) {
            ++codePoints;
        }
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
        // The C1 controls U+0080 to U+009F are encoded as C2 80 to C2 9F. From C2 A0 on the same
        // lead byte stands for other characters, which pass.
        if (c == 0xC2 && i + 1 < name.size()) {
            auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return false;
            }
        }
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9. The length test comes first so that the
        // look-ahead stays inside the string.
        if (c == 0xE2 && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(name[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(name[i + 2]) == 0xA9)) {
            return false;
        }
    }
    return true;
}

json EditProfile(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    auto reader = req.Reader();
    // 1024 limits the raw input; the limit of 20 applies after trimming and counts code points,
    // not bytes.
    std::string name = reader.String("name", 1024);
    auto first = name.find_first_not_of(" \t");
    auto last = name.find_last_not_of(" \t");
    // A name that is empty or all blanks gives npos and becomes empty, which the length check then
    // refuses. For "  Captain Ü  " first is 2 and last is 11, so 10 bytes holding 9 characters
    // remain.
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    std::size_t length = 0;
    if (!NameIsPrintable(name, length) || length < 1 || length > 20) {
        reader.Fail("name must be 1 to 20 printable characters");
    }
    std::string picture = reader.OptionalString("profilePictureUrl", 2048).value_or("");
    // A missing or empty picture keeps the current one.
    if (!picture.empty()) {
        const auto& avatars = world.Config().avatars;
        // Clients send full URLs, so each configured avatar is resolved before comparing. The
        // match is stored in its unresolved form, which Wire resolves again for replies.
        bool known = std::any_of(avatars.begin(), avatars.end(),
                                 [&](const std::string& a) { return world.ResolveUrl(a) == picture; });
        if (!known) {
            reader.Fail("picture is not one of the configured avatars");
        }
        me.profileImageUrl = world.UnresolveUrl(picture);
    }
    // The name is set after the picture check, so a refused picture leaves the name unchanged too.
    me.displayName = name;
    me.nameSet = true;
    return {{"userData", Wire::UserData(world, me)}};
}

json UpdateNotifications(GameRequest& req) {
    Player& me = req.Me();
    auto reader = req.Reader();
    std::string type = reader.String("notificationType", 32);
    bool on = reader.Bool("isOn");
    // Checked before the write because operator[] would otherwise add an entry for an unknown
    // type.
    if (type != "general" && type != "action") {
        reader.Fail("unknown notificationType");
    }
    me.notifications[type] = on;
    return json::object();
}

json ClaimRewards(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string token = req.Reader().String("claimToken", 256);
    // An empty token matches nothing, whatever the list holds. Only this player's list is
    // searched, so another player's token counts as unknown.
    auto it = std::find_if(me.claimables.begin(), me.claimables.end(),
                           [&](const Claimable& c) { return !token.empty() && c.token == token; });
    if (it == me.claimables.end()) {
        throw ApiError::BadRequest(ErrorCode::ClaimToken, "claim token unknown or used");
    }
    // Copied because erase invalidates the iterator. The entry is gone before Grant runs, so the
    // token cannot be found a second time.
    Claimable claim = *it;
    me.claimables.erase(it);
    auto claimed = world.Grant(me, claim.rewards, claim.source);
    // Drops the link from card set to token, or the album would go on showing a claimToken that is
    // already used.
    for (auto set = me.setClaims.begin(); set != me.setClaims.end();) {
        set = set->second == token ? me.setClaims.erase(set) : std::next(set);
    }
    if (me.tokensClaim == token) {
        // The word was paid for: a new one starts.
        me.tokensClaim.clear();
        me.tokensCollected.assign(world.Config().tokenWord.size(), false);
        me.tokensEndMs = world.Now() + world.Config().tokenSeconds * 1000;
    }
    // Built after all changes, so balances include the payout and claimableRewards no longer lists
    // this claim.
    json reply = {{"userData", Wire::UserData(world, me)},
                  {"claimedRewards", Wire::ClaimedRewards(world, claimed)},
                  {"claimableRewards", Wire::ClaimableRewards(world, me)},
                  {"packsData", Wire::Packs(world, me)},
                  {"tokensData", Wire::Tokens(world, me)}};
    json challenge = Wire::ChallengeState(world, me);
    // Without a running challenge the member is left out and not sent as null.
    if (!challenge.is_null()) {
        reply["challengesStateData"] = challenge;
    }
    return reply;
}

}  // namespace

void AddUserEndpoints(GameRoutes& routes) {
    // Both spellings lead to the same handler.
    routes.Add("/user/Refresh", Refresh);
    routes.Add("/user/refresh", Refresh);
    routes.Add("/user/registrationToken/link", LinkRegistrationToken);
    routes.Add("/user/edit", EditProfile);
    routes.Add("/settings/notifications/update", UpdateNotifications);
    routes.Add("/rewards/claim", ClaimRewards);
}

}  // namespace Tovu::TestServer

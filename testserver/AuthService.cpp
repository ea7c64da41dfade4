/*
 * Serves the sign-in routes by matching method and path in one chain, and builds each JSON reply.
 * A request proves who it is either with a provider credential, which ReadCredential checks
 * against the social directory, or with a bearer ID token, which RequireCaller checks. Sign-up,
 * sign-in and linking change the account first and then end in Session, which stores a
 * refresh-token hash and issues an ID token. Accounts, their sessions and the identity index live
 * in the World passed in, so the service's own methods are const.
 */
#include "testserver/AuthService.h"

#include "testserver/ApiError.h"
#include "testserver/BodyReader.h"
#include "testserver/Crypto.h"
#include "testserver/IsoTime.h"
#include "testserver/Jwt.h"

#include <algorithm>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {
// Fixes the status at 400 for the service's own codes, 10 to 15. The 401 and 404 replies are
// thrown as plain ApiError with codes from ErrorCode.
ApiError AuthError(int code, const std::string& message) {
    return ApiError(400, code, message);
}

// The match is exact and case-sensitive. "anonymous" is not accepted here, although ID tokens of
// guest sessions carry it as their provider.
bool KnownProvider(const std::string& provider) {
    return provider == "facebook.com" || provider == "apple.com";
}
}  // namespace

// Takes seconds, while World::Now() gives milliseconds, so callers divide by 1000 first. The
// claims hold no random part: the same uid and provider within one second give the same claims.
std::string AuthService::IssueIdToken(const std::string& uid, const std::string& provider,
                                      std::int64_t nowSeconds) const {
    return Jwt::Sign({{"iss", kIssuer},
                      {"sub", uid},
                      {"iat", nowSeconds},
                      {"exp", nowSeconds + lifetime_},
                      {"provider", provider}},
                     secret_);
}

std::optional<AuthService::Caller> AuthService::Authenticate(const std::string& header,
                                                             const World& world) const {
    static const std::string scheme = "Bearer ";
    // A header of just "Bearer " is refused too, because its size equals the scheme's 7
    // characters. The scheme is compared case-sensitively.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) {
        return std::nullopt;
    }
    auto result =
        Jwt::Verify(std::string_view(header).substr(scheme.size()), secret_, kIssuer, world.Now() / 1000);
    if (!result.ok()) {
        return std::nullopt;
    }
    // The types are tested before get<std::string>(), which would throw on a claim that is not a
    // string instead of giving nullopt.
    auto sub = result.claims.find("sub");
    auto provider = result.claims.find("provider");
    if (sub == result.claims.end() || !sub->is_string() || provider == result.claims.end() ||
        !provider->is_string()) {
        return std::nullopt;
    }
    // Signature and expiry alone would keep a token usable until it runs out; this lookup makes a
    // deletion take effect at once.
    if (world.FindAccount(sub->get<std::string>()) == nullptr) {
        return std::nullopt;  // deleted, or from a world that was reset
    }
    return Caller{sub->get<std::string>(), provider->get<std::string>()};
}

// Every cause of a nullopt becomes the same 401, so the reply does not tell which check failed.
// After it returns, the caller's account exists, which is why Handle dereferences the account
// lookups for caller.uid without a null test.
AuthService::Caller AuthService::RequireCaller(const std::string& header, const World& world) const {
    auto caller = Authenticate(header, world);
    if (!caller) {
        throw ApiError(401, ErrorCode::Unauthorized, "missing or invalid ID token");
    }
    return *caller;
}

// Call it after the identities and the anonymous flag are updated, since the reply is read from
// the account as it stands.
json AuthService::Session(World& world, Account& account, const std::string& provider, bool isNewUser) const {
    std::int64_t now = world.Now();
    // The uid in front lets /auth/refresh find the account without searching them all. It splits
    // at the first dot, so a uid must not contain one; the hex uids made here do not.
    std::string refresh = account.uid + "." + Crypto::RandomHex(32);
    account.sessions.push_back({Crypto::Sha256Hex(refresh), provider, now});
    // Adding a 21st session drops the oldest one, whose refresh token then gets code 12.
    // Refreshing does not move a session, so age counts from sign-in and not from last use.
    if (account.sessions.size() > 20) {
        account.sessions.erase(account.sessions.begin());
    }
    return {{"uid", account.uid},
            {"idToken", IssueIdToken(account.uid, provider, now / 1000)},
            {"refreshToken", refresh},
            {"expiresIn", lifetime_},
            {"expiresAt", IsoTime::Format(now + lifetime_ * 1000)},
            {"isNewUser", isNewUser},
            {"isAnonymous", account.anonymous},
            {"signInProvider", provider},
            {"providers",
             [&] {
                 // Starting from json::array() makes an account without identities give [] and not
                 // null.
                 json list = json::array();
                 for (const auto& identity : account.identities) {
                     list.push_back(identity.provider);
                 }
                 return list;
             }()},
            {"providerData", [&] {
                 json list = json::array();
                 for (const auto& identity : account.identities) {
                     list.push_back({{"providerId", identity.provider},
                                     {"uid", identity.userId},
                                     {"displayName", identity.displayName},
                                     {"email", identity.email}});
                 }
                 return list;
             }()}};
}

// The provider is checked before the token is read, so an unknown provider gives 14 even when the
// token is absent as well. A missing token gives 13, and one the directory rejects gives 11.
SocialDirectory::Credential AuthService::ReadCredential(const json& body) const {
    BodyReader reader(body, kBadRequest);
    std::string provider = reader.String("provider", 64);
    if (!KnownProvider(provider)) {
        throw AuthError(kUnknownIdentity, "unknown provider");
    }
    auto token = reader.OptionalString(provider == "facebook.com" ? "accessToken" : "idToken", 8192);
    if (!token) {
        throw AuthError(kBadRequest, provider == "facebook.com" ? "missing accessToken" : "missing idToken");
    }
    auto credential = social_.Verify(provider, *token);
    if (!credential) {
        throw AuthError(kInvalidCredential, "invalid credential");
    }
    // The client sends the raw nonce and the credential holds only its hash, so the token alone is
    // not enough to sign in. A credential without a nonce hash skips this step, and rawNonce is
    // then not read.
    if (!credential->nonceHash.empty()) {
        auto nonce = reader.OptionalString("rawNonce", 256);
        if (!nonce || !Crypto::ConstantTimeEquals(Crypto::Sha256Hex(*nonce), credential->nonceHash)) {
            throw AuthError(kInvalidCredential, "nonce does not match");
        }
    }
    return *credential;
}

json AuthService::Handle(const std::string& method, const std::string& path, const json& body,
                         const std::string& header, World& world) const {
    if (method == "GET" && path == "/auth/social/identities") {
        json list = json::array();
        for (const auto& identity : world.Config().socialIdentities) {
            list.push_back({{"provider", identity.provider}, {"id", identity.id}, {"name", identity.name}});
        }
        return {{"identities", list}};
    }
    // The one GET route is answered above, so everything below is POST, and a wrong method gets
    // the same 404 as an unknown path.
    if (method != "POST") {
        throw ApiError(404, ErrorCode::NotFound, "no such route");
    }
    BodyReader reader(body, kBadRequest);
    if (path == "/auth/signUp") {
        Account& account = world.CreateAccount(Crypto::RandomHex(14));
        account.anonymous = true;
        return Session(world, account, "anonymous", true);
    }
    if (path == "/auth/signIn") {
        // The credential is verified before any account is looked up or created, so a refused one
        // leaves the world unchanged.
        auto credential = ReadCredential(body);
        bool isNew = false;
        Account* account = nullptr;
        if (const Account* existing = world.FindAccountByIdentity(credential.provider, credential.userId)) {
            account = world.MutableAccount(existing->uid);
        } else {
            const SocialIdentity* profile = social_.Find(credential.provider, credential.userId);
            account = &world.CreateAccount(Crypto::RandomHex(14));
            account->anonymous = false;
            account->identities.push_back(
                {credential.provider, credential.userId, profile->name, profile->email});
            // The identity goes into the world's index as well as the account's own list, because
            // the next sign-in starts from provider and user id, without a uid.
            world.IndexIdentity(credential.provider, credential.userId, account->uid);
            isNew = true;
        }
        return Session(world, *account, credential.provider, isNew);
    }
    if (path == "/auth/link") {
        // The bearer token is checked before the body, so a request without one gets 401 whatever
        // credential it brings.
        Caller caller = RequireCaller(header, world);
        auto credential = ReadCredential(body);
        const Account* owner = world.FindAccountByIdentity(credential.provider, credential.userId);
        // An identity the caller already owns passes this test and is refused by the next one with
        // 15 instead of 10.
        if (owner != nullptr && owner->uid != caller.uid) {
            throw AuthError(kCredentialInUse, "this credential is already in use by another account");
        }
        Account& account = *world.MutableAccount(caller.uid);
        // The match is by provider and not by user id, so an account holds at most one identity
        // per provider through this route.
        if (account.FindIdentity(credential.provider) != nullptr) {
            throw AuthError(kProviderAlreadyLinked, "this provider is already linked to the account");
        }
        const SocialIdentity* profile = social_.Find(credential.provider, credential.userId);
        account.identities.push_back({credential.provider, credential.userId, profile->name, profile->email});
        account.anonymous = false;
        world.IndexIdentity(credential.provider, credential.userId, account.uid);
        // The session keeps the provider of the caller's token: a guest who links Facebook still
        // has "anonymous" as signInProvider, while isAnonymous is now false.
        return Session(world, account, caller.provider, false);
    }
    if (path == "/auth/refresh") {
        std::string refresh = reader.String("refreshToken", 512);
        auto dot = refresh.find('.');
        // Text without a dot, the empty string included, names no account and ends in the same
        // refusal as an unknown uid.
        Account* account = dot == std::string::npos ? nullptr : world.MutableAccount(refresh.substr(0, dot));
        if (account == nullptr) {
            throw AuthError(kInvalidRefreshToken, "invalid refresh token");
        }
        // The whole token is hashed, uid and dot included, just as Session did when storing it.
        std::string hash = Crypto::Sha256Hex(refresh);
        auto session = std::find_if(
            account->sessions.begin(), account->sessions.end(),
            [&](const RefreshSession& s) { return Crypto::ConstantTimeEquals(s.tokenHash, hash); });
        if (session == account->sessions.end()) {
            throw AuthError(kInvalidRefreshToken, "invalid refresh token");
        }
        std::int64_t now = world.Now();
        // The same refresh token is handed back and no session is added. The provider comes from
        // the stored session, so the new ID token keeps the original sign-in method.
        return {{"uid", account->uid},
                {"idToken", IssueIdToken(account->uid, session->provider, now / 1000)},
                {"refreshToken", refresh},
                {"expiresIn", lifetime_},
                {"expiresAt", IsoTime::Format(now + lifetime_ * 1000)}};
    }
    if (path == "/auth/account") {
        Caller caller = RequireCaller(header, world);
        const Account& account = *world.FindAccount(caller.uid);
        json identities = json::array();
        for (const auto& identity : account.identities) {
            identities.push_back({{"providerId", identity.provider},
                                  {"uid", identity.userId},
                                  {"displayName", identity.displayName},
                                  {"email", identity.email}});
        }
        return {{"uid", account.uid},
                {"isAnonymous", account.anonymous},
                {"signInProvider", caller.provider},
                {"providerData", identities}};
    }
    if (path == "/auth/delete") {
        // Caller holds its own copy of the uid, so it stays valid for DeletePlayer after the
        // account is gone.
        Caller caller = RequireCaller(header, world);
        world.DeleteAccount(caller.uid);
        world.DeletePlayer(caller.uid);
        return json::object();
    }
    if (path == "/auth/social/token") {
        std::string provider = reader.String("provider", 64);
        std::string id = reader.String("id", 256);
        // A sign-in request carries only the nonce's SHA-256 ("nonce"); "rawNonce" is accepted for tools that
        // hold the raw value and is hashed here.
        std::string nonce = reader.OptionalString("nonce", 256).value_or("");
        // "nonce" wins when both are sent. With neither, the token is issued with an empty nonce.
        if (nonce.empty()) {
            if (auto raw = reader.OptionalString("rawNonce", 256)) {
                nonce = Crypto::Sha256Hex(*raw);
            }
        }
        const SocialIdentity* identity = KnownProvider(provider) ? social_.Find(provider, id) : nullptr;
        if (identity == nullptr) {
            throw AuthError(kUnknownIdentity, "unknown test identity");
        }
        std::string token = *social_.Issue(provider, id, nonce);
        json reply = {{"provider", provider},
                      {"userId", id},
                      {"name", identity->name},
                      {"email", identity->email},
                      {"expiresIn", SocialDirectory::kLifetimeSeconds}};
        // The token goes under the member name that ReadCredential reads for this provider, so a
        // client can pass it on to /auth/signIn unchanged.
        if (provider == "facebook.com") {
            reply["accessToken"] = token;
            reply["permissions"] = {"public_profile", "email", "user_friends"};
            reply["friends"] = identity->friends;
        } else {
            reply["idToken"] = token;
        }
        return reply;
    }
    throw ApiError(404, ErrorCode::NotFound, "no such route");
}

}  // namespace Tovu::TestServer

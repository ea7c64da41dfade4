/*
 * Talks JSON over HTTP to the sign-in service and keeps one session, held in memory and mirrored
 * in the preferences. Requests go through Call, which turns a reply into a JSON object or a coded
 * failure. The handlers chained after it first check that the state they started from still holds;
 * then Adopt or LocalSignOut replaces the session and saves it. Two counters expose stale replies:
 * one rises on sign-outs, the other also when a session is adopted. Handlers hold the state
 * weakly, so a late reply cannot touch a destroyed client.
 */
#include "platform/auth/LocalAuthClient.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/device/Prefs.h"
#include "platform/auth/AuthException.h"
#include "platform/auth/TimedHttp.h"

namespace Tovu::Platform {

using Engine::Console;
using Engine::HttpResponse;
using Engine::Prefs;
using Engine::Promise;
using nlohmann::json;

namespace {

constexpr const char* kLogPrefix = "LocalAuthClient: ";

// Throws the same two-layer failure that MakeAuthFailure builds for rejections, so helpers called
// from a reply handler can end it from any depth.
[[noreturn]] void Fail(int code, const std::string& message) {
    std::rethrow_exception(MakeAuthFailure(code, message));
}

// A missing member and one of another type both give nothing. An empty string is returned as a
// value, so callers that need text must test for it.
std::optional<std::string> StringMember(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::string StringOr(const json& object, const char* name) {
    return StringMember(object, name).value_or("");
}

// Only a JSON boolean counts; 1 or "true" gives the fallback.
bool BoolOr(const json& object, const char* name, bool fallback) {
    auto it = object.find(name);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Used for token lifetimes: 3600 and 0.5 pass, while 0, -1 and the string "3600" give nothing. A
// lifetime of zero would make a token expired on arrival.
std::optional<double> PositiveNumber(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    double value = it->get<double>();
    if (!std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// Reads service replies and the stored sign-in alike. Unusable entries are skipped instead of
// failing the whole list; an entry without a provider id is dropped because FindProvider searches
// by that id.
std::vector<AuthProviderInfo> ReadProviderData(const json& object) {
    std::vector<AuthProviderInfo> list;
    auto it = object.find("providerData");
    if (it == object.end() || !it->is_array()) {
        return list;
    }
    for (const auto& entry : *it) {
        if (!entry.is_object()) {
            continue;
        }
        AuthProviderInfo info;
        info.providerId = StringOr(entry, "providerId");
        info.userId = StringOr(entry, "uid");
        info.displayName = StringOr(entry, "displayName");
        info.email = StringOr(entry, "email");
        if (!info.providerId.empty()) {
            list.push_back(std::move(info));
        }
    }
    return list;
}

// The member names must match those ReadProviderData looks for, "uid" for userId among them, or a
// restored user would lose these values.
json WriteProviderData(const std::vector<AuthProviderInfo>& list) {
    json out = json::array();
    for (const auto& p : list) {
        out.push_back({{"providerId", p.providerId},
                       {"uid", p.userId},
                       {"displayName", p.displayName},
                       {"email", p.email}});
    }
    return out;
}

// The user's display name is worked out from the list both for replies and on restore, which is
// why Persist does not store it. The order of the entries decides which name wins.
std::string FirstDisplayName(const std::vector<AuthProviderInfo>& list) {
    for (const auto& p : list) {
        if (!p.displayName.empty()) {
            return p.displayName;
        }
    }
    return {};
}

// Empty fields are left out: a Facebook credential sends provider and accessToken, an Apple one
// provider, idToken and rawNonce.
json CredentialBody(const AuthCredential& c) {
    json body = {{"provider", c.provider}};
    if (!c.accessToken.empty()) {
        body["accessToken"] = c.accessToken;
    }
    if (!c.idToken.empty()) {
        body["idToken"] = c.idToken;
    }
    if (!c.rawNonce.empty()) {
        body["rawNonce"] = c.rawNonce;
    }
    return body;
}

// The service's own message, when it is short and repeats none of the secrets the request carried.
std::string SafeServerMessage(const json& body, const std::vector<std::string>& secrets) {
    std::string message = StringOr(body, "message");
    // The limit counts bytes, not characters: 200 bytes pass, 201 are dropped.
    if (message.empty() || message.size() > 200) {
        return {};
    }
    for (const auto& s : secrets) {
        // Credentials have unused fields, and find with an empty string matches every text, so
        // without the empty test any message would be dropped.
        if (!s.empty() && message.find(s) != std::string::npos) {
            return {};
        }
    }
    for (char c : message) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character without the cast.
        if (static_cast<unsigned char>(c) < 0x20) {
            return {};
        }
    }
    return message;
}

// Maps a request that ended without a usable reply to the client's own codes. The message names
// the kind of failure, and for a timeout the limit rounded up: 2.5 becomes "3 s".
std::exception_ptr TransportFailure(const std::exception_ptr& failure, double timeoutSeconds) {
    if (Engine::IsException<Engine::TimeoutException>(failure)) {
        return MakeAuthFailure(AuthErrorCode::kTimeout,
                               "the sign-in service did not answer within " +
                                   std::to_string(static_cast<long long>(std::ceil(timeoutSeconds))) + " s");
    }
    if (Engine::IsException<Engine::OperationCanceledException>(failure)) {
        return MakeAuthFailure(AuthErrorCode::kCancelled, "the sign-in request was cancelled");
    }
    if (const auto* http = Engine::AsException<Engine::HttpRequestException>(failure)) {
        // An oversized reply means the service was reached, so it is reported as a malformed reply
        // and not as a network error.
        if (http->failure() == Engine::HttpFailure::TooLarge) {
            return MakeAuthFailure(AuthErrorCode::kMalformedReply,
                                   "the sign-in service's reply is too large");
        }
        return MakeAuthFailure(
            AuthErrorCode::kNetworkError,
            std::string("the sign-in request failed (") + Engine::HttpFailureName(http->failure()) + ")");
    }
    return MakeAuthFailure(AuthErrorCode::kNetworkError,
                           "the sign-in request failed: " + Engine::DescribeException(failure));
}

}  // namespace

// The client's state, owned through a shared pointer so that reply handlers can hold it weakly and
// learn from a failed lock that the client is gone. SignIn calls weak_from_this, so an instance
// must be owned by a shared_ptr for that to work.
struct LocalAuthClient::Impl : std::enable_shared_from_this<LocalAuthClient::Impl> {
    // The ID token and its two times live in memory only. After a restore they are empty and zero,
    // which makes the first GetIdToken ask the service for a token.
    struct Session {
        AuthUser user;
        std::string refreshToken;
        std::string idToken;
        double idTokenExpiresAt = 0;  // client clock seconds
        double idTokenLifetime = 0;
    };

    Impl(Engine::HttpClient& http, const Engine::IClock& clock, LocalAuthClientOptions o)
        : requests(http, clock), clock(clock), options(std::move(o)) {}

    // Declared first so it goes last: its cancellations reach handlers that find the client gone.
    TimedHttp requests;
    // Held by reference: the clock has to outlive this object.
    const Engine::IClock& clock;
    LocalAuthClientOptions options;
    std::optional<Session> session;
    // The token refresh in flight, which further GetIdToken calls join. It is cleared whenever
    // sessionVersion rises, so a caller with a new session is never handed the previous user's
    // refresh.
    std::optional<Promise<std::string>> refreshing;
    // Bumped by every sign-out on this device; sign-in replies of requests started before one are ignored.
    std::uint64_t signOuts = 0;
    // Bumped whenever the session is replaced or removed; refresh and link replies of an older one are
    // ignored.
    std::uint64_t sessionVersion = 0;

    static std::exception_ptr Gone() {
        return MakeAuthFailure(AuthErrorCode::kCancelled, "the sign-in client was destroyed");
    }

    // POSTs the body to the service; resolves with the reply's JSON object on a 2xx status, rejects with the
    // mapped failure otherwise.
    Promise<json> Call(const std::string& path, const json& body, const std::string& bearer,
                       std::vector<std::string> secrets) {
        Engine::HttpRequest request;
        request.method = Engine::HttpMethod::Post;
        request.url = options.baseUrl + path;
        request.Header("Content-Type", "application/json");
        if (!bearer.empty()) {
            request.Header("Authorization", "Bearer " + bearer);
            // The bearer token joins the secrets, so a service message that echoes it is left out
            // of the failure text too.
            secrets.push_back(bearer);
        }
        request.body = body.dump();
        request.timeoutSeconds = options.timeoutSeconds;
        // Copied because the failure handler captures no Impl and so does not depend on the client
        // still existing.
        const double timeout = options.timeoutSeconds;
        return requests.Send(std::move(request))
            .Then(
                [secrets = std::move(secrets)](const HttpResponse& reply) -> json {
                    if (reply.isNetworkError() || !reply.hasReply()) {
                        Fail(AuthErrorCode::kNetworkError,
                             std::string("the sign-in service could not be reached (") +
                                 Engine::HttpFailureName(reply.failure) + ")");
                    }
                    // With exceptions turned off, a body that is not JSON gives a discarded value,
                    // for which is_object is false. The checks below then handle it like any other
                    // unusable body.
                    json parsed = json::parse(reply.body, nullptr, false);
                    // The status is judged before the body's shape. A 502 with an HTML page
                    // therefore becomes kServerError with the text "(code 6, HTTP 502)", not a
                    // malformed reply; a JSON body with an integer errorCode of 10 gives code 10.
                    if (reply.status >= 400) {
                        int code = AuthErrorCode::kServerError;
                        if (parsed.is_object()) {
                            auto it = parsed.find("errorCode");
                            if (it != parsed.end() && it->is_number_integer()) {
                                code = it->get<int>();
                            }
                        }
                        std::string message = "the sign-in service refused the request (code " +
                                              std::to_string(code) + ", HTTP " +
                                              std::to_string(reply.status) + ")";
                        std::string detail = parsed.is_object() ? SafeServerMessage(parsed, secrets) : "";
                        if (!detail.empty()) {
                            message += ": " + detail;
                        }
                        Fail(code, message);
                    }
                    // What remains outside 2xx, such as an unfollowed redirect, must not be read
                    // as a session even if its body is a JSON object.
                    if (reply.status < 200 || reply.status >= 300) {
                        Fail(AuthErrorCode::kServerError, "unexpected reply of the sign-in service (HTTP " +
                                                              std::to_string(reply.status) + ")");
                    }
                    if (!parsed.is_object()) {
                        Fail(AuthErrorCode::kMalformedReply,
                             "the sign-in service's reply is not a JSON object");
                    }
                    return parsed;
                },
                [timeout](const std::exception_ptr& failure) -> json {
                    std::rethrow_exception(TransportFailure(failure, timeout));
                });
    }

    // A session from a sign-in, link or re-authentication reply.
    Session ReadSession(const json& body) const {
        // All four members are required and checked before anything is built, so a partial reply
        // throws while the current session is still untouched. The other members have fallbacks.
        auto uid = StringMember(body, "uid");
        auto idToken = StringMember(body, "idToken");
        auto refreshToken = StringMember(body, "refreshToken");
        auto expiresIn = PositiveNumber(body, "expiresIn");
        if (!uid || uid->empty() || !idToken || idToken->empty() || !refreshToken || refreshToken->empty() ||
            !expiresIn) {
            Fail(AuthErrorCode::kMalformedReply, "the sign-in service's reply lacks the session");
        }
        Session s;
        s.user.uid = *uid;
        s.user.isAnonymous = BoolOr(body, "isAnonymous", false);
        s.user.signInProvider = StringOr(body, "signInProvider");
        s.user.providerData = ReadProviderData(body);
        s.user.displayName = FirstDisplayName(s.user.providerData);
        s.refreshToken = *refreshToken;
        s.idToken = *idToken;
        s.idTokenLifetime = *expiresIn;
        // The lifetime is counted from the reply's arrival on the client's clock, so the service's
        // clock does not matter: 3600 s received at 100 expires at 3700.
        s.idTokenExpiresAt = clock.RealtimeSeconds() + *expiresIn;
        return s;
    }

    // Replaces the whole session, also when the user stays the same after a link or
    // re-authentication. Raising the version makes a refresh still in flight stale, so its token
    // cannot overwrite the new one; Persist comes last because it writes what session holds by
    // then.
    void Adopt(Session s) {
        session = std::move(s);
        ++sessionVersion;
        refreshing.reset();
        Persist();
    }

    void Persist() const {
        // Being signed out is stored as the absence of the key.
        if (!session) {
            Prefs::DeleteKey(options.prefsKey);
        } else {
            const AuthUser& u = session->user;
            // Restore reads these same members. The ID token is not among them; the refresh token
            // is enough to obtain a new one.
            json stored = {{"uid", u.uid},
                           {"refreshToken", session->refreshToken},
                           {"isAnonymous", u.isAnonymous},
                           {"signInProvider", u.signInProvider},
                           {"providerData", WriteProviderData(u.providerData)}};
            Prefs::SetString(options.prefsKey, stored.dump());
        }
        // Saved at once: an anonymous account whose session is lost can never be reached again.
        Prefs::Save();
    }

    // Runs from the constructor, before any request can have started, so it does not need to raise
    // sessionVersion.
    void Restore() {
        if (!Prefs::HasKey(options.prefsKey)) {
            return;
        }
        json stored = json::parse(Prefs::GetString(options.prefsKey), nullptr, false);
        auto uid = stored.is_object() ? StringMember(stored, "uid") : std::nullopt;
        auto refreshToken = stored.is_object() ? StringMember(stored, "refreshToken") : std::nullopt;
        // Without both values no token could ever be refreshed for this user. The entry is
        // removed, and the client starts as if nobody had signed in.
        if (!uid || uid->empty() || !refreshToken || refreshToken->empty()) {
            Console::Error(std::string(kLogPrefix) +
                           "the stored sign-in cannot be read; starting signed out");
            Prefs::DeleteKey(options.prefsKey);
            return;
        }
        Session s;
        s.user.uid = *uid;
        s.user.isAnonymous = BoolOr(stored, "isAnonymous", false);
        s.user.signInProvider = StringOr(stored, "signInProvider");
        s.user.providerData = ReadProviderData(stored);
        s.user.displayName = FirstDisplayName(s.user.providerData);
        s.refreshToken = *refreshToken;
        session = std::move(s);
    }

    // Signs in through `path` (sign-up or credential sign-in); the reply replaces the signed-in user.
    Promise<AuthResult> SignIn(const std::string& path, const json& body, std::vector<std::string> secrets) {
        std::weak_ptr<Impl> weak = weak_from_this();
        // Compares sign-outs and not session versions, so only signing out cancels a sign-in. Of
        // two sign-ins running at once both are adopted, and the later reply decides who is signed
        // in.
        const std::uint64_t started = signOuts;
        return Call(path, body, "", std::move(secrets))
            .Then([weak, started](const json& reply) -> AuthResult {
                auto self = weak.lock();
                if (!self) {
                    std::rethrow_exception(Gone());
                }
                if (self->signOuts != started) {
                    Fail(AuthErrorCode::kCancelled, "signed out while the sign-in was in flight");
                }
                // Throws on an incomplete reply before Adopt is reached, so a failed sign-in
                // leaves the previous user in place.
                auto session = self->ReadSession(reply);
                bool isNew = BoolOr(reply, "isNewUser", false);
                Console::Info(std::string(kLogPrefix) + "signed in with " +
                              (session.user.signInProvider.empty() ? std::string("a credential")
                                                                   : session.user.signInProvider) +
                              (isNew ? " (new account)" : ""));
                // The local session is moved away here, so the log line comes before it and the
                // result is read from the adopted copy.
                self->Adopt(std::move(session));
                return AuthResult{self->session->user, isNew};
            });
    }

    // Raises both counters: the version makes a running refresh stale, the sign-out count a
    // running sign-in or re-authentication. Both rise even with nobody signed in, so a first
    // sign-in still in flight is cancelled as well. Persist finds the session empty and deletes
    // the stored entry.
    void LocalSignOut() {
        session.reset();
        ++sessionVersion;
        ++signOuts;
        refreshing.reset();
        Persist();
    }

    // Capped at half the lifetime: with a margin of 300 s, a 3600 s token is renewed 300 s early,
    // but a 60 s token 30 s early. Without the cap the short token would count as due on arrival
    // and each call would refresh it.
    double RefreshMargin() const {
        return std::min(options.refreshMarginSeconds, session ? session->idTokenLifetime / 2 : 0.0);
    }
};

LocalAuthClient::LocalAuthClient(Engine::HttpClient& http, const Engine::IClock& clock,
                                 LocalAuthClientOptions options) {
    if (!Engine::IsHttpUrl(options.baseUrl)) {
        // The message names only the scheme, not the configured address.
        throw Engine::ArgumentException("the sign-in service address must be http or https (scheme \"" +
                                        Engine::UrlScheme(options.baseUrl) + "\")");
    }
    // The paths given to Call begin with a slash, so one left at the end of the base would be
    // doubled.
    while (!options.baseUrl.empty() && options.baseUrl.back() == '/') {
        options.baseUrl.pop_back();
    }
    impl_ = std::make_shared<Impl>(http, clock, std::move(options));
    impl_->Restore();
}

LocalAuthClient::~LocalAuthClient() = default;

const LocalAuthClientOptions& LocalAuthClient::options() const {
    return impl_->options;
}

const AuthUser* LocalAuthClient::currentUser() const {
    return impl_->session ? &impl_->session->user : nullptr;
}

void LocalAuthClient::Update() {
    impl_->requests.Update();
}

Promise<AuthResult> LocalAuthClient::SignInAnonymously() {
    // A guest is kept without a request. Signing up again would replace the session, and with it
    // the refresh token that is this guest's only way back.
    if (impl_->session && impl_->session->user.isAnonymous) {
        return Promise<AuthResult>::Resolved(AuthResult{impl_->session->user, false});
    }
    return impl_->SignIn("/auth/signUp", json::object(), {});
}

Promise<AuthResult> LocalAuthClient::SignInWithCredential(const AuthCredential& credential) {
    // The credential's three texts go along as secrets, so a service message repeating one of them
    // is not passed on.
    return impl_->SignIn("/auth/signIn", CredentialBody(credential),
                         {credential.accessToken, credential.idToken, credential.rawNonce});
}

Promise<std::string> LocalAuthClient::GetIdToken(bool forceRefresh) {
    Impl& m = *impl_;
    if (!m.session) {
        return Promise<std::string>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    const double now = m.clock.RealtimeSeconds();
    // A token that arrived at 100 with 3600 s to live and a 300 s margin is handed out until just
    // before 3400. A restored session has no token and goes on to the refresh.
    if (!forceRefresh && !m.session->idToken.empty() &&
        now < m.session->idTokenExpiresAt - m.RefreshMargin()) {
        return Promise<std::string>::Resolved(m.session->idToken);
    }
    // A forced call joins a running refresh too, since that one already brings a new token.
    if (m.refreshing) {
        return *m.refreshing;
    }
    std::weak_ptr<Impl> weak = impl_;
    // Version, uid and refresh token are copied, because the session may be replaced or removed
    // before the reply comes.
    const std::uint64_t version = m.sessionVersion;
    const std::string uid = m.session->user.uid;
    const std::string refreshToken = m.session->refreshToken;
    Promise<std::string> refresh =
        m.Call("/auth/refresh", json{{"refreshToken", refreshToken}}, "", {refreshToken})
            .Then(
                [weak, version, uid](const json& reply) -> std::string {
                    auto self = weak.lock();
                    if (!self) {
                        std::rethrow_exception(Impl::Gone());
                    }
                    // Tested before refreshing is cleared: once the version has moved on, that
                    // field may hold the request of a newer session.
                    if (self->sessionVersion != version || !self->session) {
                        Fail(AuthErrorCode::kCancelled,
                             "the signed-in user changed while the token was refreshed");
                    }
                    // Cleared before the reply is checked, so a malformed one does not leave a
                    // failed promise for later callers to share.
                    self->refreshing.reset();
                    auto idToken = StringMember(reply, "idToken");
                    auto expiresIn = PositiveNumber(reply, "expiresIn");
                    auto replyUid = StringMember(reply, "uid");
                    // The uid may be missing from the reply, but if it is there it must be the
                    // user the refresh was started for.
                    if (!idToken || idToken->empty() || !expiresIn || (replyUid && *replyUid != uid)) {
                        Fail(AuthErrorCode::kMalformedReply,
                             "the sign-in service's refresh reply lacks the token");
                    }
                    // The session is updated in place and the version stays as it is, because the
                    // signed-in user does not change.
                    Impl::Session& s = *self->session;
                    s.idToken = *idToken;
                    s.idTokenLifetime = *expiresIn;
                    s.idTokenExpiresAt = self->clock.RealtimeSeconds() + *expiresIn;
                    auto rotated = StringMember(reply, "refreshToken");
                    // Preferences are written only when the service hands out a different refresh
                    // token, as the ID token is not stored. Keeping the old one would leave the
                    // next start with a token the service may no longer accept.
                    if (rotated && !rotated->empty() && *rotated != s.refreshToken) {
                        s.refreshToken = *rotated;
                        self->Persist();
                    }
                    return s.idToken;
                },
                [weak, version](const std::exception_ptr& failure) -> std::string {
                    auto self = weak.lock();
                    // A failure that belongs to an earlier session must neither clear a newer
                    // refresh nor sign the new user out.
                    if (self && self->sessionVersion == version) {
                        self->refreshing.reset();
                        if (AuthErrorCodeOf(failure) == AuthErrorCode::kInvalidRefreshToken) {
                            // The account was deleted or the session ended elsewhere: keeping the user would
                            // fail every request from now on.
                            Console::Warning(std::string(kLogPrefix) +
                                             "the stored sign-in is no longer valid; signed out");
                            self->LocalSignOut();
                        }
                    }
                    // Callers still get the original failure, after the sign-out has taken effect.
                    std::rethrow_exception(failure);
                });
    // A request refused at once has settled already: only one still running is shared.
    if (refresh.IsPending() && m.sessionVersion == version) {
        m.refreshing = refresh;
    }
    return refresh;
}

Promise<AuthResult> LocalAuthClient::LinkWithCredential(const AuthCredential& credential) {
    if (!impl_->session) {
        return Promise<AuthResult>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    std::weak_ptr<Impl> weak = impl_;
    const std::string uid = impl_->session->user.uid;
    // Body and secrets are built now and captured by value, since the credential reference may no
    // longer be valid when the ID token arrives.
    json body = CredentialBody(credential);
    std::vector<std::string> secrets = {credential.accessToken, credential.idToken, credential.rawNonce};
    // The link request is authorized by the current user's ID token, so it may be preceded by a
    // refresh; if that fails, no link request is sent.
    return GetIdToken(false)
        .Then([weak, body, secrets](const std::string& idToken) -> Promise<json> {
            auto self = weak.lock();
            if (!self) {
                std::rethrow_exception(Impl::Gone());
            }
            return self->Call("/auth/link", body, idToken, secrets);
        })
        .Then([weak, uid](const json& reply) -> AuthResult {
            auto self = weak.lock();
            if (!self) {
                std::rethrow_exception(Impl::Gone());
            }
            // Compares the uid and not the session version, so a link still counts if the same
            // user was re-authenticated in the meantime.
            if (!self->session || self->session->user.uid != uid) {
                Fail(AuthErrorCode::kCancelled, "the signed-in user changed while the link was in flight");
            }
            auto session = self->ReadSession(reply);
            // Adopting a session with another uid would silently switch the player to a different
            // account.
            if (session.user.uid != uid) {
                Fail(AuthErrorCode::kMalformedReply, "the sign-in service linked another account");
            }
            Console::Info(std::string(kLogPrefix) + "linked a provider identity to the signed-in account");
            // The reply carries a complete session, so the guest flag and the provider list after
            // the link come from the service and are not patched locally.
            self->Adopt(std::move(session));
            return AuthResult{self->session->user, false};
        });
}

// Sends the same request as a credential sign-in; the difference lies in the handler, which
// accepts the reply only for the user who was signed in at the start.
Promise<AuthUser> LocalAuthClient::Reauthenticate(const AuthCredential& credential) {
    if (!impl_->session) {
        return Promise<AuthUser>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    std::weak_ptr<Impl> weak = impl_;
    const std::string uid = impl_->session->user.uid;
    const std::uint64_t signOuts = impl_->signOuts;
    return impl_
        ->Call("/auth/signIn", CredentialBody(credential), "",
               {credential.accessToken, credential.idToken, credential.rawNonce})
        .Then([weak, uid, signOuts](const json& reply) -> AuthUser {
            auto self = weak.lock();
            if (!self) {
                std::rethrow_exception(Impl::Gone());
            }
            // The sign-out count catches a user who signed out and came back with the same uid,
            // which the uid comparison alone would let through.
            if (self->signOuts != signOuts || !self->session || self->session->user.uid != uid) {
                Fail(AuthErrorCode::kCancelled, "the signed-in user changed while re-authenticating");
            }
            auto session = self->ReadSession(reply);
            // Thrown before Adopt, so the current session and its tokens stay as they were.
            if (session.user.uid != uid) {
                Fail(AuthErrorCode::kUserMismatch, "the credential belongs to another account");
            }
            self->Adopt(std::move(session));
            return self->session->user;
        });
}

void LocalAuthClient::SignOut() {
    // Only the log line depends on a session; the sign-out itself always runs, so that it also
    // cancels a sign-in in flight.
    if (impl_->session) {
        Console::Info(std::string(kLogPrefix) + "signed out");
    }
    impl_->LocalSignOut();
}

Promise<> LocalAuthClient::DeleteUser() {
    if (!impl_->session) {
        return Promise<>::Rejected(MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    std::weak_ptr<Impl> weak = impl_;
    const std::string uid = impl_->session->user.uid;
    return GetIdToken(false)
        .Then([weak](const std::string& idToken) -> Promise<json> {
            auto self = weak.lock();
            if (!self) {
                std::rethrow_exception(Impl::Gone());
            }
            return self->Call("/auth/delete", json::object(), idToken, {});
        })
        .Then([weak, uid](const json&) {
            auto self = weak.lock();
            // By now the service has deleted the account, so the promise resolves in any case. The
            // local sign-out is skipped if the client is gone or someone else has signed in since,
            // so that user is not signed out by mistake.
            if (self && self->session && self->session->user.uid == uid) {
                Console::Info(std::string(kLogPrefix) + "deleted the signed-in account");
                self->LocalSignOut();
            }
        });
}

}  // namespace Tovu::Platform

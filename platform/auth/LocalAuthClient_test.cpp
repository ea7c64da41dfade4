// The sign-in client against the local server, started in-process.
#include "platform/auth/LocalAuthClient.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/auth/AuthException.h"
#include "platform/auth/LocalServerTestSupport.h"
#include "platform/auth/Nonce.h"

namespace Tovu::Platform {
namespace {

using Engine::Prefs;
using Engine::Promise;
using Testing::json;

// Runs LocalAuthClient against an in-process server, with the client's clock and the server's
// clock moved separately by the tests. MakeClient builds a client and registers an updater, so the
// polling that settles a promise also drives the client's time-outs. Await and AwaitFailure settle
// a promise, then take its value or its error. Along the way, refresh tokens and ID tokens are
// recorded as secrets, and failure texts are checked against them. A test that destroys a client
// and goes on polling must call Forget first, because the updater holds a raw pointer.
class LocalAuthClientTest : public Testing::LocalServerTest {
protected:
    // The caller owns the client; the fixture keeps only its address. An empty baseUrl selects the
    // fixture's server. Two clients with the same prefsKey share one stored session, while
    // different keys keep their users apart.
    std::unique_ptr<LocalAuthClient> MakeClient(const std::string& prefsKey = "platform.auth.session",
                                                std::string baseUrl = {}) {
        LocalAuthClientOptions options;
        options.baseUrl = baseUrl.empty() ? BaseUrl() : baseUrl;
        options.prefsKey = prefsKey;
        auto client = std::make_unique<LocalAuthClient>(*http_, clock_, options);
        LocalAuthClient* raw = client.get();
        clients_.push_back(raw);
        // Updated at every poll while the test has not dropped it.
        AddUpdater([this, raw] {
            // Compares addresses without touching the object, so the updater of a forgotten client
            // does nothing even after that client is destroyed.
            if (std::find(clients_.begin(), clients_.end(), raw) != clients_.end()) {
                raw->Update();
            }
        });
        return client;
    }
    // Call this before the client is destroyed: an address left in the list would be dereferenced
    // at the next poll.
    void Forget(LocalAuthClient* client) { std::erase(clients_, client); }

    // Every refresh token the client stores joins the secrets that must never be logged.
    void RememberStoredRefreshTokens() {
        // Only these two keys are searched. A test that stores a session under a new key must add
        // it here, or its refresh token goes unrecorded.
        for (const char* key : {"platform.auth.session", "other.session"}) {
            // The false turns parse exceptions off: unreadable text gives a discarded value, which
            // is not an object and is skipped.
            json stored = json::parse(Prefs::GetString(key), nullptr, false);
            if (stored.is_object()) {
                Remember(stored.value("refreshToken", ""));
            }
        }
    }

    // Returns the resolved value. A rejection is recorded as a test failure and a default T is
    // returned, so the test runs on with, for example, an empty uid.
    template <class T>
    T Await(const Promise<T>& p) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
        // in a function returning T.
        EXPECT_TRUE(Settle(p));
        RememberStoredRefreshTokens();
        if (!p.IsResolved()) {
            ADD_FAILURE() << "rejected: " << Engine::DescribeException(p.error());
            // Decided at compile time, since T{} and value() cannot be returned when T is void.
            if constexpr (!std::is_void_v<T>) {
                return T{};
            } else {
                return;
            }
        }
        if constexpr (!std::is_void_v<T>) {
            return p.value();
        }
    }
    // Counterpart of Await for expected rejections. It hands back the exception for the caller to
    // inspect, after checking that its description reveals no recorded secret.
    template <class T>
    std::exception_ptr AwaitFailure(const Promise<T>& p) {
        EXPECT_TRUE(Settle(p));
        EXPECT_TRUE(p.IsRejected());
        if (p.IsRejected()) {
            ExpectNoSecretIn(Engine::DescribeException(p.error()));
        }
        return p.error();
    }

    // Gets the token through the client, so it may come from memory; force makes the client ask
    // the service.
    std::string IdToken(LocalAuthClient& client, bool force = false) {
        std::string token = Await(client.GetIdToken(force));
        Remember(token);
        return token;
    }
    // Asks the server whose account the token belongs to, which lets a test compare the client's
    // uid with the service's own view. A reply that is not an object gives an empty uid.
    std::string AccountUid(const std::string& idToken) {
        json reply = Post("/auth/account", json::object(), idToken);
        return reply.is_object() ? reply.value("uid", "") : "";
    }
    AuthCredential Facebook(const std::string& id) {
        return AuthCredential::Facebook(SocialToken("facebook.com", id));
    }

    // Non-owning addresses of the clients that the updaters may still call.
    std::vector<LocalAuthClient*> clients_;
};

TEST_F(LocalAuthClientTest, AnonymousSignUpIsKeptAcrossARestart) {
    std::string uid;
    {
        auto client = MakeClient();
        AuthResult result = Await(client->SignInAnonymously());
        EXPECT_TRUE(result.isNewUser);
        EXPECT_TRUE(result.user.isAnonymous);
        EXPECT_TRUE(result.user.providerData.empty());
        ASSERT_NE(client->currentUser(), nullptr);
        uid = client->currentUser()->uid;
        EXPECT_EQ(AccountUid(IdToken(*client)), uid);
        EXPECT_GE(store_->flushCount(), 1) << "the new session must be saved at once";
        // The client dies at the closing brace, but its updater stays registered for the polls
        // below.
        Forget(client.get());
    }
    auto restarted = MakeClient();
    ASSERT_NE(restarted->currentUser(), nullptr);
    EXPECT_EQ(restarted->currentUser()->uid, uid);
    EXPECT_TRUE(restarted->currentUser()->isAnonymous);
    // No ID token survives the restart: the first one comes from the refresh token.
    auto token = restarted->GetIdToken();
    EXPECT_TRUE(token.IsPending());
    EXPECT_EQ(AccountUid(IdToken(*restarted)), uid);
    // Signing in as a guest again keeps the same account, without a request.
    auto again = restarted->SignInAnonymously();
    // Nothing is polled between the call and this check, so a resolved promise shows that no reply
    // was waited for.
    ASSERT_TRUE(again.IsResolved());
    EXPECT_FALSE(again.value().isNewUser);
    EXPECT_EQ(again.value().user.uid, uid);
}

TEST_F(LocalAuthClientTest, IdTokenIsCachedUntilShortlyBeforeExpiryThenRefreshedOnce) {
    auto client = MakeClient();
    Await(client->SignInAnonymously());
    std::string first = IdToken(*client);
    // With a 3600 s token and a 300 s margin, renewal is due at 3300 s; this stops at 3299 s. Only
    // the client's clock moves.
    clock_.Advance(3600 - 300 - 1);
    auto cached = client->GetIdToken();
    ASSERT_TRUE(cached.IsResolved()) << "a token well before its expiry is served from memory";
    EXPECT_EQ(cached.value(), first);

    // Takes the client to 3301 s, just past the renewal point. The next line gives the server the
    // 3299 s it had missed, so both clocks agree when the new token is issued.
    AdvanceBoth(2);
    server_->AdvanceClock((3600 - 300 - 1) * 1000);
    auto a = client->GetIdToken();
    auto b = client->GetIdToken();
    EXPECT_TRUE(a.IsPending());
    EXPECT_TRUE(a == b) << "calls during a refresh share it";
    std::string second = Await(a);
    Remember(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(AccountUid(second), client->currentUser()->uid);
    // The old one has expired on the server's clock by now; the new one is served from memory.
    server_->AdvanceClock(400 * 1000);
    EXPECT_EQ(StatusOf("/auth/account", json::object(), first), 401);
    auto served = client->GetIdToken();
    ASSERT_TRUE(served.IsResolved());
    EXPECT_EQ(served.value(), second);
    // A forced refresh always asks.
    server_->AdvanceClock(1000);
    auto forced = client->GetIdToken(true);
    // The cached token is still far from expiry on the client's clock, so only the force flag can
    // cause this request.
    EXPECT_TRUE(forced.IsPending());
    std::string third = Await(forced);
    Remember(third);
    EXPECT_NE(third, second);
}

// With tokens shorter-lived than twice the margin, a token is renewed at half its lifetime rather than
// at every call.
class ShortTokenTest : public LocalAuthClientTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp.
    ShortTokenTest() { tokenLifetimeSeconds_ = 120; }
};

// Half of 120 s is 60 s, which is less than the 300 s margin and so replaces it. At 59 s the token
// is still served from memory; at 61 s it is renewed.
TEST_F(ShortTokenTest, ShortLivedTokensAreRenewedAtHalfTheirLifetime) {
    auto client = MakeClient();
    Await(client->SignInAnonymously());
    std::string first = IdToken(*client);
    clock_.Advance(59);
    EXPECT_TRUE(client->GetIdToken().IsResolved());
    AdvanceBoth(2);
    auto renewed = client->GetIdToken();
    EXPECT_TRUE(renewed.IsPending());
    std::string second = Await(renewed);
    Remember(second);
    EXPECT_NE(second, first);
}

TEST_F(LocalAuthClientTest, LinkFailuresCarryTheServiceCodeAsInnerException) {
    // Gives fb_1002 an account of its own, so the later link attempt collides with it. The
    // separate key keeps this session from overwriting the guest's.
    auto other = MakeClient("other.session");
    Await(other->SignInWithCredential(Facebook("fb_1002")));

    auto client = MakeClient();
    std::string uid = Await(client->SignInAnonymously()).user.uid;

    auto inUse = AwaitFailure(client->LinkWithCredential(Facebook("fb_1002")));
    EXPECT_TRUE(Engine::IsException<AuthRequestException>(inUse));
    // The outer exception only says that the request failed; the service's code sits on the inner
    // one.
    const auto* inner = Engine::AsException<AuthException>(Engine::InnerOf(inUse));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->errorCode(), AuthErrorCode::kCredentialAlreadyInUse);
    // A failed link must leave the guest signed in and unchanged, which the successful link below
    // depends on.
    ASSERT_NE(client->currentUser(), nullptr);
    EXPECT_EQ(client->currentUser()->uid, uid);
    EXPECT_TRUE(client->currentUser()->isAnonymous);

    // Linking adds the provider to the guest's account: the uid stays the same and only the
    // anonymous state ends.
    AuthResult linked = Await(client->LinkWithCredential(Facebook("fb_1004")));
    EXPECT_EQ(linked.user.uid, uid);
    EXPECT_FALSE(linked.user.isAnonymous);
    ASSERT_NE(linked.user.FindProvider("facebook.com"), nullptr);
    EXPECT_EQ(linked.user.FindProvider("facebook.com")->userId, "fb_1004");
    EXPECT_EQ(linked.user.displayName, "Dan Loner");
    EXPECT_EQ(*client->currentUser(), linked.user);

    // A different Facebook account on a user who already has one: a user holds one entry per
    // provider, so the first entry must remain alone.
    auto again = AwaitFailure(client->LinkWithCredential(Facebook("fb_1003")));
    EXPECT_EQ(AuthErrorCodeOf(again), AuthErrorCode::kProviderAlreadyLinked);
    EXPECT_EQ(client->currentUser()->providerData.size(), 1u);
    // The link survives a restart.
    Forget(client.get());
    client.reset();
    auto restarted = MakeClient();
    ASSERT_NE(restarted->currentUser(), nullptr);
    EXPECT_TRUE(restarted->currentUser()->HasProvider("facebook.com"));
    EXPECT_FALSE(restarted->currentUser()->isAnonymous);
}

TEST_F(LocalAuthClientTest, ProviderSignInFindsTheSameAccountAndAppleChecksTheNonce) {
    auto client = MakeClient();
    AuthResult first = Await(client->SignInWithCredential(Facebook("fb_1001")));
    EXPECT_TRUE(first.isNewUser);
    EXPECT_EQ(first.user.signInProvider, "facebook.com");
    EXPECT_EQ(first.user.displayName, "Alice Tester");
    AuthResult second = Await(client->SignInWithCredential(Facebook("fb_1001")));
    EXPECT_FALSE(second.isNewUser);
    EXPECT_EQ(second.user.uid, first.user.uid);

    std::string raw = Nonce::Generate();
    Remember(raw);
    // The token is tied to the raw nonce, so presenting it with another nonce has to be refused.
    std::string appleToken = SocialToken("apple.com", "apple_2001", raw);
    std::string wrong = Nonce::Generate();
    auto refused = AwaitFailure(client->SignInWithCredential(AuthCredential::Apple(appleToken, wrong)));
    EXPECT_EQ(AuthErrorCodeOf(refused), AuthErrorCode::kInvalidCredential);
    EXPECT_EQ(client->currentUser()->uid, first.user.uid) << "a refused sign-in keeps the user";

    // The same token with its own nonce succeeds, which shows that the nonce alone caused the
    // refusal. Signing in, unlike linking, switches to a different account.
    AuthResult apple = Await(client->SignInWithCredential(AuthCredential::Apple(appleToken, raw)));
    EXPECT_NE(apple.user.uid, first.user.uid);
    ASSERT_NE(apple.user.FindProvider("apple.com"), nullptr);
    EXPECT_EQ(apple.user.FindProvider("apple.com")->userId, "apple_2001");
    EXPECT_EQ(AccountUid(IdToken(*client)), apple.user.uid);
}

TEST_F(LocalAuthClientTest, ReauthenticateRenewsTheSessionOnlyForTheSameAccount) {
    // Makes fb_1001 belong to another existing account, so reauthenticating with it below is a
    // user mismatch.
    auto other = MakeClient("other.session");
    Await(other->SignInWithCredential(Facebook("fb_1001")));
    auto client = MakeClient();
    std::string uid = Await(client->SignInAnonymously()).user.uid;
    Await(client->LinkWithCredential(Facebook("fb_1004")));

    AuthUser renewed = Await(client->Reauthenticate(Facebook("fb_1004")));
    EXPECT_EQ(renewed.uid, uid);
    EXPECT_EQ(renewed.signInProvider, "facebook.com");

    auto mismatch = AwaitFailure(client->Reauthenticate(Facebook("fb_1001")));
    EXPECT_EQ(AuthErrorCodeOf(mismatch), AuthErrorCode::kUserMismatch);
    EXPECT_EQ(client->currentUser()->uid, uid);
    // The rejected attempt must leave the earlier session working, both in the client and on the
    // server.
    EXPECT_EQ(AccountUid(IdToken(*client)), uid);
}

TEST_F(LocalAuthClientTest, SignOutForgetsTheUserAndDiscardsRepliesInFlight) {
    auto client = MakeClient();
    Await(client->SignInAnonymously());
    client->SignOut();
    EXPECT_EQ(client->currentUser(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("platform.auth.session"));
    // The error is read without polling: with no user the promise is already rejected on return.
    EXPECT_EQ(AuthErrorCodeOf(client->GetIdToken().error()), AuthErrorCode::kNoSignedInUser);

    auto signIn = client->SignInAnonymously();
    client->SignOut();
    auto failure = AwaitFailure(signIn);
    EXPECT_EQ(AuthErrorCodeOf(failure), AuthErrorCode::kCancelled);
    EXPECT_EQ(client->currentUser(), nullptr) << "a reply after a sign-out must not sign the user in again";
    EXPECT_FALSE(Prefs::HasKey("platform.auth.session"));

    Await(client->SignInAnonymously());
    // Forced, because a cached token could resolve at once and leave no request in flight for
    // SignOut to cancel.
    auto refresh = client->GetIdToken(true);
    client->SignOut();
    EXPECT_EQ(AuthErrorCodeOf(AwaitFailure(refresh)), AuthErrorCode::kCancelled);
    EXPECT_EQ(client->currentUser(), nullptr);
}

TEST_F(LocalAuthClientTest, AnAccountDeletedElsewhereSignsOutAtTheNextRefresh) {
    auto client = MakeClient();
    std::string uid = Await(client->SignInAnonymously()).user.uid;
    // The same stored sign-in, read by a second instance, deletes the account on the service.
    auto second = MakeClient();
    ASSERT_NE(second->currentUser(), nullptr);
    Await(second->DeleteUser());
    EXPECT_EQ(second->currentUser(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("platform.auth.session"));

    // The first client still holds the deleted user in memory. Forcing a refresh makes it present
    // the dead refresh token, and that refusal signs it out.
    auto refresh = client->GetIdToken(true);
    EXPECT_EQ(AuthErrorCodeOf(AwaitFailure(refresh)), AuthErrorCode::kInvalidRefreshToken);
    EXPECT_EQ(client->currentUser(), nullptr);
}

TEST_F(LocalAuthClientTest, DeleteUserEndsTheAccountOnTheService) {
    auto client = MakeClient();
    Await(client->SignInAnonymously());
    // Taken before the deletion, so the 401 below shows that the server refuses a token issued
    // while the account existed.
    std::string token = IdToken(*client);
    Await(client->DeleteUser());
    EXPECT_EQ(client->currentUser(), nullptr);
    EXPECT_EQ(StatusOf("/auth/account", json::object(), token), 401);
    EXPECT_EQ(AuthErrorCodeOf(client->DeleteUser().error()), AuthErrorCode::kNoSignedInUser);
}

TEST_F(LocalAuthClientTest, AServiceThatNeverAnswersTimesOutOnTheClientsClock) {
    // Declared before the client, so it is destroyed after it.
    Testing::BlackHole hole;
    auto client = MakeClient("platform.auth.session", hole.BaseUrl());
    auto signIn = client->SignInAnonymously();
    PollABit();
    // The default time-out is 10 s: at 9.9 s the request must still wait, and the further 0.2 s
    // makes 10.1 s. Update is called directly, so the rejection is visible without another poll.
    clock_.Advance(9.9);
    client->Update();
    PollABit();
    EXPECT_TRUE(signIn.IsPending());
    clock_.Advance(0.2);
    client->Update();
    ASSERT_TRUE(signIn.IsRejected());
    EXPECT_TRUE(Engine::IsException<AuthTimeoutException>(signIn.error()));
    EXPECT_TRUE(Engine::IsException<Engine::TimeoutException>(signIn.error()));
    EXPECT_EQ(AuthErrorCodeOf(signIn.error()), AuthErrorCode::kTimeout);
    EXPECT_NE(Engine::DescribeException(signIn.error()).find("10 s"), std::string::npos);
    EXPECT_EQ(client->currentUser(), nullptr);
    EXPECT_EQ(http_->pendingCount(), 0u) << "the abandoned request is cancelled";
}

TEST_F(LocalAuthClientTest, FailedRepliesMapToCodes) {
    struct Case {
        const char* name;
        json fault;
        // Holds either the service's own number, passed through as it is, or a client code when
        // the reply supplies none.
        int code;
    };
    const Case cases[] = {
        {"server error", {{"path", "/auth/signUp"}, {"status", 500}}, 5000},
        {"error without a code",
         {{"path", "/auth/signUp"}, {"status", 502}, {"body", "oops"}},
         AuthErrorCode::kServerError},
        {"malformed", {{"path", "/auth/signUp"}, {"malformed", true}}, AuthErrorCode::kMalformedReply},
        {"no ID token",
         {{"path", "/auth/signUp"}, {"missingMember", "idToken"}},
         AuthErrorCode::kMalformedReply},
        {"no expiry",
         {{"path", "/auth/signUp"}, {"missingMember", "expiresIn"}},
         AuthErrorCode::kMalformedReply},
        {"dropped", {{"path", "/auth/signUp"}, {"drop", true}}, AuthErrorCode::kNetworkError},
    };
    // One client serves all the cases. Each must leave it signed out, because a signed-in guest
    // would get an immediate answer and never reach the next fault.
    auto client = MakeClient();
    for (const auto& c : cases) {
        ArmFault(c.fault);
        auto failure = AwaitFailure(client->SignInAnonymously());
        EXPECT_EQ(AuthErrorCodeOf(failure), c.code) << c.name << ": " << Engine::DescribeException(failure);
        EXPECT_EQ(client->currentUser(), nullptr) << c.name;
    }
    // Nothing listens at this address, and the failure gets the same code as a dropped connection.
    auto refused = MakeClient("x", Testing::RefusingBaseUrl());
    EXPECT_EQ(AuthErrorCodeOf(AwaitFailure(refused->SignInAnonymously())), AuthErrorCode::kNetworkError);
    auto invalid = AwaitFailure(client->SignInWithCredential(AuthCredential::Facebook("not-a-token")));
    EXPECT_EQ(AuthErrorCodeOf(invalid), AuthErrorCode::kInvalidCredential);
}

TEST_F(LocalAuthClientTest, OnlyHttpAddressesAreAccepted) {
    // Wrong schemes, a missing scheme and an empty address. The client is built directly because
    // MakeClient would replace the empty address with the server's.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "127.0.0.1:80", ""}) {
        LocalAuthClientOptions options;
        options.baseUrl = url;
        EXPECT_THROW(LocalAuthClient(*http_, clock_, options), Engine::ArgumentException) << url;
    }
}

TEST_F(LocalAuthClientTest, AnUnreadableStoredSignInStartsSignedOutWithAnError) {
    // Must be stored before MakeClient, since the constructor reads the session. The bad entry is
    // removed and logged once, and the client can still sign in afterwards.
    Prefs::SetString("platform.auth.session", "{not json");
    auto client = MakeClient();
    EXPECT_EQ(client->currentUser(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("platform.auth.session"));
    EXPECT_EQ(console_->Texts(Engine::LogType::Error).size(), 1u);
    Await(client->SignInAnonymously());
}

TEST_F(LocalAuthClientTest, TheStoredSessionHoldsTheRefreshTokenButNoIdToken) {
    auto client = MakeClient();
    Await(client->SignInAnonymously());
    std::string idToken = IdToken(*client);
    json stored = json::parse(Prefs::GetString("platform.auth.session"));
    Remember(stored.value("refreshToken", ""));
    EXPECT_FALSE(stored.value("refreshToken", "").empty());
    // Searches the whole stored text, so an ID token saved under any member name would be found.
    EXPECT_EQ(Prefs::GetString("platform.auth.session").find(idToken), std::string::npos);
}

TEST_F(LocalAuthClientTest, DestroyingTheClientCancelsItsRequests) {
    auto client = MakeClient();
    auto signIn = client->SignInAnonymously();
    Forget(client.get());
    client.reset();
    // Checked with no poll after the reset: the destructor itself rejects the promise and
    // withdraws the request from the HttpClient, which lives on.
    ASSERT_TRUE(signIn.IsRejected());
    EXPECT_EQ(AuthErrorCodeOf(signIn.error()), AuthErrorCode::kCancelled);
    EXPECT_EQ(http_->pendingCount(), 0u);
}

}  // namespace
}  // namespace Tovu::Platform

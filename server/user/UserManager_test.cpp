// The sign-in flows over the in-memory sign-in client, a scripted Facebook client and a scripted HTTP
// transport: what is posted, the signed-in flags, the channels raised and the tech steps reported.
#include "server/user/UserManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/testing/TestLogCapture.h"
#include "engine/device/Application.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "platform/auth/Nonce.h"
#include "platform/testing/FakeAuthClient.h"
#include "platform/testing/ScriptedAppleSignIn.h"
#include "platform/testing/ScriptedFacebookClient.h"
#include "server/api/ApiExceptions.h"
#include "server/api/ApiSettings.h"
#include "server/auth/AuthService.h"
#include "server/auth/FacebookUtils.h"
#include "server/auth/FirebaseUtils.h"
#include "server/config/IConfigService.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/PlayableRepliesTestSupport.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Managers {
namespace {

using Services::API::Testing::PlayableLoginReply;

using Steps = std::vector<std::string>;
// Posted() cuts this prefix off by its length, and the scripted replies are queued under addresses
// built from it, so requests and replies have to agree on this one string.
constexpr const char* kBase = "http://api.test";
// Plays two parts: the token the fake sign-in client knows an identity by, and a text distinctive
// enough to be searched for in the captured output with Leaks().
constexpr const char* kFbToken = "fb-access-token-secret-91";

// Wires a real ApiService and AuthService to scripted edges: sign-in client, Facebook client,
// Apple provider and HTTP transport. A manager call runs on its own up to the point where it waits
// for a server reply, and the reply arrives only when a test polls the HTTP client. That gap lets
// the tests look at the state while a request is still open.
class UserManagerTest : public ::testing::Test {
protected:
    // The order matters at the end: Init() comes after the fields and listeners are in place, so
    // the manager starts from a complete set of collaborators.
    void SetUp() override {
        capture_ = std::make_unique<Testing::TestLogCapture>();
        client_ = std::make_shared<Platform::Testing::FakeAuthClient>();
        Services::FirebaseUtils::SetAuth(client_);
        // The manager finds the sign-in service through the locator, so the tests that prepare or
        // inspect a sign-in directly fetch this same instance with GetS.
        Services::ServiceLocator::Current()->Register<Services::IAuthService>(
            std::make_shared<Services::AuthService>());
        facebook_ = std::make_shared<Platform::Testing::ScriptedFacebookClient>();
        // The dialog hands out the token that the Facebook tests register with AddIdentity, so a
        // login that goes through the dialog is accepted by the sign-in client without further
        // setup.
        facebook_->dialogAnswer.tokenString = kFbToken;
        Services::FacebookUtils::SetClient(facebook_);

        auto owned = std::make_unique<Engine::FakeHttpTransport>();
        // The plain pointer is taken before ownership moves into the HttpClient two lines below.
        // It stays usable only as long as that client lives.
        transport_ = owned.get();
        api_ = std::make_shared<Services::API::ApiService>();
        api_->httpClient = std::make_shared<Engine::HttpClient>(std::move(owned));
        api_->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api_->apiSettings->url = kBase;
        api_->apiSettings->timeout = 7;
        api_->versionStatus = std::make_shared<Core::IntVar>();
        Engine::Application::set_version("1.4.2");

        manager_.apiService = api_;
        // Manager and API service share one variable, so a status set through api_ is seen by the
        // manager as well.
        manager_.versionStatus = api_->versionStatus;
        manager_.restartEvent = std::make_shared<Core::Events::GameEvent>();
        manager_.LinkWithFbCompleteEvent = std::make_shared<Core::Events::GameEvent>();
        manager_.startLoadingEvent = std::make_shared<Core::Events::GameEventArg>();
        manager_.stopLoadingEvent = std::make_shared<Core::Events::GameEventArg>();
        manager_.loginEvent = std::make_shared<Core::Events::GameEventArg>();
        manager_.guestName = std::make_shared<Core::StringVar>();
        manager_.guestName->prefsKey = "user_manager_test_guest_name";
        manager_.guestAvatarIndex = std::make_shared<Core::IntVar>();
        manager_.restartEvent->RegisterListener([this] { ++restarts_; });
        // The payload's type is checked along with its value: any_cast throws if the channel is
        // raised with something other than a bool.
        manager_.loginEvent->RegisterListener(
            [this](const std::any& a) { logins_.push_back(std::any_cast<bool>(a)); });
        // Start and stop go into the same list, so a comparison with loading_ checks their order
        // and their number together, not just that both were raised.
        manager_.startLoadingEvent->RegisterListener(
            [this](const std::any& a) { loading_.push_back("start " + std::any_cast<std::string>(a)); });
        manager_.stopLoadingEvent->RegisterListener(
            [this](const std::any& a) { loading_.push_back("stop " + std::any_cast<std::string>(a)); });
        apple_ = std::make_shared<Platform::Testing::ScriptedAppleSignIn>();
        manager_.appleSignIn = apple_;
        manager_.Init();
    }
    // The Facebook and auth clients are set through static functions and would otherwise outlast
    // the fixture and be visible to the next test. The capture goes last, after both clients have
    // been taken out.
    void TearDown() override {
        Services::FacebookUtils::SetClient(nullptr);
        Services::FirebaseUtils::SetAuth(nullptr);
        capture_.reset();
    }

    // Queues a 200 reply for a POST to the path and polls once, which delivers it and runs what
    // waits on it. The tests call this after the manager has posted, and read the promise right
    // afterwards without polling again. Other status codes are queued by hand in the tests that
    // need them.
    void Reply(const std::string& path, std::string body) {
        transport_->EnqueueReply(Engine::HttpMethod::Post, kBase + path, 200, std::move(body));
        api_->httpClient->Poll();
    }
    std::vector<std::string> Posted() const {
        std::vector<std::string> out;
        for (const auto& r : transport_->requests()) {
            out.push_back(r.url.substr(std::string(kBase).size()) + " " + r.body);
        }
        return out;
    }
    // Only the steps reported under the manager's type name, in order. Tests whose setup already
    // reports steps call capture_->Clear() first so that the list starts at the call under test.
    Steps StepsSoFar() const { return capture_->analytics().TechStepNames(UserManager::kFullTypeName); }

    std::unique_ptr<Testing::TestLogCapture> capture_;
    std::shared_ptr<Platform::Testing::FakeAuthClient> client_;
    std::shared_ptr<Platform::Testing::ScriptedFacebookClient> facebook_;
    std::shared_ptr<Platform::Testing::ScriptedAppleSignIn> apple_;
    // Borrowed from api_->httpClient, which owns the transport.
    Engine::FakeHttpTransport* transport_ = nullptr;
    std::shared_ptr<Services::API::ApiService> api_;
    // Declared after the clients and api_, so it is destroyed before them.
    UserManager manager_;
    int restarts_ = 0;
    // One entry per raise of the login channel, holding the new-user flag it carried. An empty
    // list means the channel stayed silent.
    std::vector<bool> logins_;
    std::vector<std::string> loading_;
};

// The promise is settled on return with no poll, because there is no request to wait for. The tech
// step is reported even though nothing was resumed.
TEST_F(UserManagerTest, WithoutAStoredSignInNothingIsPostedAndNobodyIsLoggedIn) {
    auto done = manager_.LoginIfNeeded();
    EXPECT_TRUE(done.IsResolved());
    EXPECT_TRUE(transport_->requests().empty());
    EXPECT_FALSE(manager_.IsLoggedIn());
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginIfNeeded"}));
}

// The scripted reply's new-user flag is followed to both places it ends up in: IsNewUser() and the
// payload of the login channel.
TEST_F(UserManagerTest, GuestSignInPostsAnEmptyBodyAndRaisesTheLoginChannel) {
    auto login = manager_.LoginGuestUser();
    EXPECT_FALSE(manager_.IsLoggedIn()) << "signed in only after the server login";
    ASSERT_EQ(Posted(), (std::vector<std::string>{"/login/guest {}"}));
    Reply("/login/guest", PlayableLoginReply(true));
    ASSERT_TRUE(login.IsResolved());
    EXPECT_TRUE(manager_.IsLoggedIn());
    EXPECT_TRUE(manager_.IsGuestLoggedIn());
    EXPECT_FALSE(manager_.IsFacebookLoggedIn());
    EXPECT_TRUE(manager_.IsNewUser());
    EXPECT_EQ(logins_, (std::vector<bool>{true}));
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginGuestUser"}));
}

TEST_F(UserManagerTest, AStoredGuestIsResumedWithoutAProfileEditWhenNoNameIsKept) {
    // Placing the user straight into the client stands for a sign-in kept from an earlier run: the
    // service has a current user while the manager has made no server login yet.
    client_->SetCurrentUser(Platform::AuthUser{"guest_1", true, "", "anonymous", {}});
    auto done = manager_.LoginIfNeeded();
    Reply("/login/guest", PlayableLoginReply(false));
    ASSERT_TRUE(done.IsResolved()) << Engine::DescribeException(done.error());
    // One post only. With a guest name kept, a /user/edit request would follow the login, as
    // GuestProfileTest shows.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"/login/guest {}"}));
    EXPECT_TRUE(manager_.IsGuestLoggedIn());
    EXPECT_EQ(logins_, (std::vector<bool>{false}));
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginIfNeeded", "LoginGuestUser"}));
}

TEST_F(UserManagerTest, AFailedGuestServerLoginRejectsAndLeavesThePlayerLoggedOut) {
    auto login = manager_.LoginGuestUser();
    // Queued by hand because Reply() answers with status 200 only.
    transport_->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/guest", 500, "{}");
    api_->httpClient->Poll();
    EXPECT_TRUE(login.IsRejected());
    EXPECT_FALSE(manager_.IsLoggedIn());
    EXPECT_TRUE(logins_.empty());
}

// A sign-in reply the game cannot start from is a failed login: rejected with the API's failure for a bad
// reply, the player still logged out and the login channel silent.
TEST_F(UserManagerTest, AGuestLoginReplyWithoutAPlayableUserBlockIsAFailedLogin) {
    // Three ways for the user block to be unusable: missing, null, and present with null parts
    // inside. The attempts share one manager, so each later one also shows that a failed login
    // does not block the next call, and logins_ has to stay empty across the whole loop.
    for (const std::string body : {R"({"isNewUser":true})", R"({"userData":null})",
                                   R"({"userData":{"uid":"u1","currencies":null,"covel":null}})"}) {
        auto login = manager_.LoginGuestUser();
        Reply("/login/guest", body);
        ASSERT_TRUE(login.IsRejected()) << body;
        // AsException gives null for a failure of another type, so this pins the kind of failure
        // and not just the rejection.
        EXPECT_NE(Engine::AsException<Services::API::ApiException>(login.error()), nullptr) << body;
        EXPECT_FALSE(manager_.IsLoggedIn()) << body;
        EXPECT_TRUE(logins_.empty()) << body;
    }
}

// Status 1 changes nothing, while 2 takes effect inside SetAndNotify, with no poll or further call
// in between.
TEST_F(UserManagerTest, VersionStatusTwoEndsTheServerLoginAtOnce) {
    auto login = manager_.LoginGuestUser();
    Reply("/login/guest", PlayableLoginReply());
    ASSERT_TRUE(manager_.IsLoggedIn());
    api_->versionStatus->SetAndNotify(1);
    EXPECT_TRUE(manager_.IsLoggedIn());
    api_->versionStatus->SetAndNotify(2);
    EXPECT_FALSE(manager_.IsLoggedIn());
    // The sign-in service keeps its user. The player counts as logged out because the server half
    // of the state was dropped, not because of a sign-out.
    EXPECT_TRUE(Services::ServiceLocator::GetS<Services::IAuthService>()->IsLoggedIn());
}

TEST_F(UserManagerTest, AStoredFacebookSignInIsResumedWithTheCurrentToken) {
    client_->AddIdentity("facebook.com", kFbToken, "fb_user_1", "Fay");
    facebook_->current = Platform::FacebookAccessToken{kFbToken, "fb_user_1", {}};
    // Signs in through the service alone, bypassing the manager, so that a Facebook user is
    // current although the game server has not been asked.
    ASSERT_TRUE(
        Services::ServiceLocator::GetS<Services::IAuthService>()->LoginAsFacebook(kFbToken).IsResolved());
    // Drops what the setup logged, so that the step list and the leak check below cover the resume
    // alone.
    capture_->Clear();
    manager_.isTovuLoggedIn = false;
    // The two questions differ here: being linked depends on the sign-in user, while being logged
    // in with Facebook also needs the server login that is still to come.
    EXPECT_TRUE(manager_.IsLinkedWithFacebook());
    EXPECT_FALSE(manager_.IsFacebookLoggedIn());

    auto done = manager_.LoginIfNeeded();
    ASSERT_EQ(transport_->requests().size(), 1u);
    EXPECT_EQ(transport_->requests()[0].url, std::string(kBase) + "/login/facebook");
    EXPECT_NE(transport_->requests()[0].body.find(kFbToken), std::string::npos);
    Reply("/login/facebook", PlayableLoginReply(false));
    ASSERT_TRUE(done.IsResolved()) << Engine::DescribeException(done.error());
    EXPECT_TRUE(manager_.IsFacebookLoggedIn());
    EXPECT_EQ(facebook_->dialogs, 0) << "a live Facebook session needs no dialog";
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginIfNeeded", "LoginFacebookUser", "AuthLoginAsFacebook",
                                   "LoginFacebookUser - success"}));
    // The token does travel in the request body, as checked above, but must not turn up in
    // anything the capture recorded.
    EXPECT_TRUE(capture_->Leaks({kFbToken}).empty());
}

// No Facebook session exists at the start, so the dialog opens once and creates one. When the
// server then answers 500, that session is ended again, and the next attempt does not begin with a
// half-finished login.
TEST_F(UserManagerTest, AFailedFacebookServerLoginLogsTheFacebookSessionOut) {
    client_->AddIdentity("facebook.com", kFbToken, "fb_user_1");
    auto login = manager_.LoginFacebookUser();
    EXPECT_EQ(facebook_->dialogs, 1);
    transport_->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/facebook", 500, "{}");
    api_->httpClient->Poll();
    EXPECT_TRUE(login.IsRejected());
    EXPECT_EQ(facebook_->logOuts, 1);
    EXPECT_FALSE(facebook_->isLoggedIn());
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginFacebookUser", "AuthLoginAsFacebook", "LoginFacebookUser - fail"}));
}

// Only kFbToken is registered, so the sign-in service turns "stale-token" down. The manager then
// asks through the dialog and carries on with the new token. The failed first try shows up as a
// step of its own, yet the login as a whole succeeds.
TEST_F(UserManagerTest, AStaleFacebookSessionIsReplacedThroughTheDialogOnce) {
    client_->AddIdentity("facebook.com", kFbToken, "fb_user_1");
    facebook_->current = Platform::FacebookAccessToken{"stale-token", "fb_user_1", {}};
    auto login = manager_.LoginFacebookUser();
    EXPECT_EQ(facebook_->dialogs, 1);
    ASSERT_EQ(transport_->requests().size(), 1u);
    // The server has to receive the token from the dialog, not the one that was refused.
    EXPECT_NE(transport_->requests()[0].body.find(kFbToken), std::string::npos);
    Reply("/login/facebook", PlayableLoginReply());
    ASSERT_TRUE(login.IsResolved()) << Engine::DescribeException(login.error());
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginFacebookUser", "AuthLoginAsFacebook", "AuthLoginAsFacebook - failed",
                                   "LoginFacebookUser - success"}));
    EXPECT_TRUE(capture_->Leaks({kFbToken, "stale-token"}).empty());
}

TEST_F(UserManagerTest, AnUnknownSignInKindSignsOutRestartsAndRejects) {
    // The provider "password" with the anonymous flag off matches none of the guest, Facebook and
    // Apple kinds.
    client_->SetCurrentUser(Platform::AuthUser{"u_9", false, "", "password", {}});
    auto done = manager_.LoginIfNeeded();
    ASSERT_TRUE(done.IsRejected());
    EXPECT_STREQ(Engine::AsException<Engine::Exception>(done.error())->what(),
                 "UserManager: user is logged as UNKNOWN");
    // The stored user is gone and the restart raised once, so the next start finds no sign-in and
    // does not run into the same failure again.
    EXPECT_EQ(restarts_, 1);
    EXPECT_EQ(client_->currentUser(), nullptr);
    EXPECT_TRUE(transport_->requests().empty());
}

TEST_F(UserManagerTest, ConnectWithFacebookLinksTheGuestAndReportsLoadingOnce) {
    client_->AddIdentity("facebook.com", kFbToken, "fb_user_1");
    manager_.LoginGuestUser();
    Reply("/login/guest", PlayableLoginReply());
    // Forgets the guest login's request, so that the link request is the first one in the list.
    transport_->ClearRequests();
    int popups = 0;
    int completes = 0;
    manager_.LinkWithFbCompleteEvent->RegisterListener([&] { ++completes; });
    // Kept pending by the test to hold the popup open. The copy returned from the callback shares
    // its state with this one, so resolving it here settles what the manager waits on.
    Engine::Promise<> popupClosed;
    manager_.showFbConnectRewardsPopup = [&](const std::vector<Rewards::ClaimedReward>&) {
        ++popups;
        return popupClosed;
    };

    auto linked = manager_.ConnectWithFacebook();
    ASSERT_EQ(transport_->requests().size(), 1u);
    EXPECT_EQ(transport_->requests()[0].url, std::string(kBase) + "/login/link/facebook");
    Reply("/login/link/facebook", R"({"claimedRewards":[]})");
    // Loading has already stopped at this point, although the link is still waiting for the popup
    // to close. The indicator covers the Facebook and server work, not the time the player spends
    // on the rewards.
    EXPECT_EQ(loading_,
              (std::vector<std::string>{"start connect with facebook", "stop connect with facebook"}));
    // The popup opens even though the reply lists no rewards.
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(linked.IsResolved()) << "finishes when the rewards popup closes";
    popupClosed.Resolve();
    ASSERT_TRUE(linked.IsResolved());
    EXPECT_TRUE(linked.value());
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(manager_.IsFacebookLoggedIn());
    EXPECT_EQ(restarts_, 0);
}

// The first two flags set the scene: an account already owned by another player, or a dialog the
// player cancels. The remaining fields are the expected outcome.
struct ConnectFailureCase {
    const char* name;
    bool takenAccount;
    bool cancelDialog;
    bool resolvedFalse;
    int restarts;
    // Counted from the moment the connect starts. The setup's own log-outs are reset away.
    int facebookLogOuts;
};

class ConnectFailureTest : public UserManagerTest,
                           public ::testing::WithParamInterface<ConnectFailureCase> {};

// Both cases start from a guest who is signed in with the sign-in service only. No server login is
// made, which is why the request list can be expected to be empty at the end.
TEST_P(ConnectFailureTest, EndsAsThePlayerExpects) {
    const auto& c = GetParam();
    client_->AddIdentity("facebook.com", kFbToken, "fb_user_1");
    auto auth = Services::ServiceLocator::GetS<Services::IAuthService>();
    if (c.takenAccount) {
        ASSERT_TRUE(auth->LoginAsFacebook(kFbToken).IsResolved());  // another player owns it
        auth->SignOut();
    }
    // Without a current Facebook session the connect has to go through the dialog, which is where
    // the cancelled case takes its turn.
    facebook_->current.reset();
    facebook_->cancelDialog = c.cancelDialog;
    ASSERT_TRUE(auth->LoginAsGuest().IsResolved());
    // Remembered to tell afterwards whether the current user was exchanged for the owner of the
    // Facebook account.
    const std::string guestUid = client_->currentUser()->uid;
    facebook_->logOuts = 0;

    auto linked = manager_.ConnectWithFacebook();
    EXPECT_TRUE(transport_->requests().empty()) << "the server hears of no failed link";
    EXPECT_EQ(loading_,
              (std::vector<std::string>{"start connect with facebook", "stop connect with facebook"}));
    if (c.resolvedFalse) {
        ASSERT_TRUE(linked.IsResolved());
        EXPECT_FALSE(linked.value());
    } else {
        EXPECT_TRUE(linked.IsRejected());
    }
    EXPECT_EQ(restarts_, c.restarts);
    EXPECT_EQ(facebook_->logOuts, c.facebookLogOuts);
    if (c.takenAccount) {
        EXPECT_NE(client_->currentUser()->uid, guestUid) << "signed in as the owner of the Facebook account";
    }
}

// A taken account ends with one restart and keeps the Facebook session, since the player now is
// that account's owner. A cancelled dialog leaves the game running without a restart and logs
// Facebook out once. Both resolve false rather than reject.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectFailureTest,
                         ::testing::Values(ConnectFailureCase{"TakenAccount", true, false, true, 1, 0},
                                           ConnectFailureCase{"Cancelled", false, true, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserManagerTest, SignOutForgetsTheGuestNameSignsOutEverywhereAndRestarts) {
    manager_.LoginGuestUser();
    Reply("/login/guest", PlayableLoginReply());
    // The name is set and saved first, so that the empty value checked later is the work of
    // SignOut() and not the starting state.
    manager_.guestName->SetValue("Rin");
    manager_.guestName->Save();
    // Gives the guest a live Facebook session as well, to show that signing out ends it no matter
    // which kind of login is current.
    facebook_->current = Platform::FacebookAccessToken{kFbToken, "fb_user_1", {}};
    capture_->Clear();

    manager_.SignOut();
    EXPECT_TRUE(manager_.guestName->value.empty());
    EXPECT_EQ(client_->currentUser(), nullptr);
    EXPECT_FALSE(facebook_->isLoggedIn());
    EXPECT_EQ(restarts_, 1);
    EXPECT_FALSE(manager_.IsLoggedIn());
    EXPECT_EQ(StepsSoFar(), (Steps{"SignOut"}));
}

TEST_F(UserManagerTest, ANewAppleSignInSendsTheNonceHashToTheProviderAndTheDisplayNameToTheServer) {
    // The identity's display name is "Ann" while the body expected below holds "Ann Lee", so the
    // test can tell the provider's full name from the name the sign-in service keeps.
    client_->AddIdentity("apple.com", apple_->credential.idToken, apple_->credential.userId, "Ann");
    auto login = manager_.LoginAppleUser();
    ASSERT_EQ(apple_->sheets.size(), 1u);
    ASSERT_NE(client_->lastCredential(), nullptr);
    // The sign-in client keeps the last credential it was given, and the raw nonce is read back
    // from there because it is generated anew and cannot be known in advance.
    const std::string raw = client_->lastCredential()->rawNonce;
    EXPECT_FALSE(raw.empty());
    EXPECT_EQ(apple_->sheets[0].nonce, Platform::Nonce::Sha256(raw))
        << "hash to the provider, raw to the service";
    ASSERT_EQ(Posted(), (std::vector<std::string>{R"(/login/apple {"fullName":"Ann Lee"})"}));
    Reply("/login/apple", PlayableLoginReply(true));
    ASSERT_TRUE(login.IsResolved()) << Engine::DescribeException(login.error());
    EXPECT_TRUE(manager_.IsAppleLoggedIn());
    EXPECT_EQ(logins_, (std::vector<bool>{true}));
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAppleUser", "ShouldAppleSignIn", "AppleLogin",
                                   "AppleLogin - success", "LoginAsApple", "LoginAppleUser - success"}));
    // Both forms of the nonce, the identity token and the mail address are searched for, so
    // logging either side of the exchange would fail here.
    EXPECT_TRUE(capture_->Leaks({raw, apple_->sheets[0].nonce, apple_->credential.idToken, "ann@example.org"})
                    .empty());
}

// The state the provider reports for the stored user decides whether the sign-in sheet has to be
// shown again.
struct StoredAppleCase {
    const char* name;
    std::optional<Platform::AppleCredentialState> state;  // nothing: the query fails
    bool sheetShown;
};

class StoredAppleTest : public UserManagerTest, public ::testing::WithParamInterface<StoredAppleCase> {};

// The name sent depends on the path. When the credential is still authorized, no sheet appears and
// the stored display name "Ann" is posted. When the sheet is needed again, it brings no name and
// an empty one is posted. In neither case may the provider's user id stand in for it.
TEST_P(StoredAppleTest, ResumesWithoutEverSendingTheProviderUserIdAsName) {
    const auto& c = GetParam();
    client_->AddIdentity("apple.com", apple_->credential.idToken, apple_->credential.userId, "Ann");
    auto auth = Services::ServiceLocator::GetS<Services::IAuthService>();
    // LoginAsApple receives only the identity token, so the nonce has to be prepared on the
    // service beforehand. In the manager's own flow this is not left to the caller.
    auth->PrepareAppleNonce();
    ASSERT_TRUE(auth->LoginAsApple(apple_->credential.idToken).IsResolved());
    apple_->state = c.state;
    apple_->credential.fullName.reset();  // the provider gives the name only at the first sign-in
    capture_->Clear();

    auto done = manager_.LoginIfNeeded();
    EXPECT_EQ(apple_->sheets.size(), c.sheetShown ? 1u : 0u);
    ASSERT_EQ(transport_->requests().size(), 1u);
    const std::string body = transport_->requests()[0].body;
    EXPECT_EQ(body.find(apple_->credential.userId), std::string::npos) << body;
    EXPECT_EQ(body, c.sheetShown ? R"({"fullName":""})" : R"({"fullName":"Ann"})");
    Reply("/login/apple", PlayableLoginReply());
    ASSERT_TRUE(done.IsResolved()) << Engine::DescribeException(done.error());
    EXPECT_TRUE(manager_.IsAppleLoggedIn());
}

// A failed query is handled like a revoked credential: the player is asked again instead of being
// locked out.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredAppleTest,
    ::testing::Values(StoredAppleCase{"Authorized", Platform::AppleCredentialState::Authorized, false},
                      StoredAppleCase{"Revoked", Platform::AppleCredentialState::Revoked, true},
                      StoredAppleCase{"QueryFails", std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The provider's own message reaches the caller unchanged, and both the inner step and the
// enclosing login report their failure, inner one first.
TEST_F(UserManagerTest, AFailedAppleSheetRejectsWithItsMessageAndPostsNothing) {
    apple_->failSheet = true;
    auto login = manager_.LoginAppleUser();
    ASSERT_TRUE(login.IsRejected());
    EXPECT_STREQ(Engine::AsException<Engine::Exception>(login.error())->what(), "sheet broke");
    EXPECT_TRUE(transport_->requests().empty());
    EXPECT_FALSE(manager_.IsLoggedIn());
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAppleUser", "ShouldAppleSignIn", "AppleLogin", "AppleLogin - failed",
                                   "LoginAppleUser - failed"}));
}

// The index picks the picture sent along with the guest's name. The other fields say whether the
// resume succeeds and which edit it sends.
struct GuestProfileCase {
    const char* name;
    int avatarIndex;
    bool resolves;
    const char* editBody;  // null: no edit is sent
};

class GuestProfileTest : public UserManagerTest, public ::testing::WithParamInterface<GuestProfileCase> {};

// Resuming a guest with a kept name takes two requests in a row: the login, then the profile edit.
// A failure in the second part rejects the resume but leaves the player logged in, because the
// server login is already complete.
TEST_P(GuestProfileTest, AStoredGuestNameIsSentOnceTheGuestLoginSucceeds) {
    const auto& c = GetParam();
    auto config = std::make_shared<Testing::ScriptedConfigService>();
    // Two addresses, so the valid indexes are 0 and 1.
    config->values["guest_avatars"] = R"({"guestAvatarsUrls":["http://img/a0.png","http://img/a1.png"]})";
    Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
    client_->SetCurrentUser(Platform::AuthUser{"guest_1", true, "", "anonymous", {}});
    manager_.guestName->SetValue("Rin");
    manager_.guestAvatarIndex->SetValue(c.avatarIndex);

    auto done = manager_.LoginIfNeeded();
    Reply("/login/guest", PlayableLoginReply());
    EXPECT_TRUE(manager_.IsGuestLoggedIn()) << "the server login itself succeeded";
    if (c.editBody == nullptr) {
        EXPECT_EQ(Posted(), (std::vector<std::string>{"/login/guest {}"}));
    } else {
        ASSERT_EQ(Posted().size(), 2u);
        EXPECT_EQ(Posted()[1], std::string("/user/edit ") + c.editBody);
        // The login reply alone is not enough; the resume stays open until the edit has been
        // answered too.
        EXPECT_FALSE(done.IsResolved()) << "resolves after the edit reply";
        Reply("/user/edit", "{}");
    }
    EXPECT_EQ(done.IsResolved(), c.resolves);
    EXPECT_EQ(done.IsRejected(), !c.resolves);
}

// Index 1 selects a1.png. Index 2 equals the list's size and is the first one past its end, and -1
// lies before its start; both reject without sending an edit.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuestProfileTest,
    ::testing::Values(GuestProfileCase{"SecondAvatar", 1, true,
                                       R"({"name":"Rin","profilePictureUrl":"http://img/a1.png"})"},
                      GuestProfileCase{"IndexOutsideTheList", 2, false, nullptr},
                      GuestProfileCase{"NegativeIndex", -1, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::Managers

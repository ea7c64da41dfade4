// The referrer service: start-up, when a referrer token is posted and when it is kept, and invite links
// without the attribution service.
#include "social/services/ReferrerService.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetReference.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "server/api/ApiTestSupport.h"
#include "server/user/UserManager.h"
#include "social/services/ServicesTestSupport.h"
#include "social/services/SocialServerTestSupport.h"

namespace Tovu::Social {
namespace {

using Services::API::Testing::FailureOf;
using Services::API::Testing::FakeApi;

// Distinctive text, so that the leak check finds it only where the token itself was written.
constexpr const char* kToken = "invite-token-5b1e-secret";

// A service wired to a fake API, a real user manager and a real login channel. Init is left to
// each test, because nothing listens to the channel until then.
struct Fixture {
    FakeApi f;
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<Managers::UserManager> users = std::make_shared<Managers::UserManager>();
    std::shared_ptr<Core::Events::GameEventArg> login = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<ReferrerService> service = std::make_shared<ReferrerService>();

    Fixture() {
        // The token lives in process-wide Prefs and not in the service, so each fixture needs an
        // empty store or it would see a token left by an earlier one.
        Engine::Prefs::UseStore(std::make_shared<Engine::MemoryPrefsStore>());
        auto& locator = *Services::ServiceLocator::Current();
        locator.Register<Services::IAuthService>(f.auth);
        locator.Register<Services::IApiService>(f.api);
        locator.Register<Managers::UserManager>(users);
        service->loginEvent = login;
    }
    ~Fixture() { Engine::Prefs::Reset(); }

    // The user manager's view after a server login, then the login channel.
    void LogIn() {
        // The flag stays set after the call, so a token handled later in the same test would be
        // posted at once.
        users->isTovuLoggedIn = true;
        // The new-user flag has no effect here, as OnLoginEvent ignores its argument.
        login->Raise(std::any(false));
    }
    // Counts all link requests sent so far, answered or not, so tests compare running totals.
    std::size_t LinkRequests() const {
        std::size_t n = 0;
        for (const auto& r : f.transport->requests()) {
            n += r.url == "http://api.test/referrer/link" ? 1 : 0;
        }
        return n;
    }
};

TEST(ReferrerServiceTest, InitResolvesReportsItsStepAndLoadsTheStoredInviteLink) {
    Fixture x;
    // The invite link variable is stored as a JSON object with a "value" member, not as the bare
    // address.
    Engine::Prefs::SetString(ReferrerService::kInviteLinkPrefsKey, R"({"value":"https://tovu.test/i/abc"})");
    const auto init = x.service->Init();
    EXPECT_TRUE(init.IsResolved());
    EXPECT_EQ(x.capture.analytics().TechStepNames(ReferrerService::kFullTypeName),
              (std::vector<std::string>{"Init"}));
    EXPECT_EQ(x.service->inviteLink->value, "https://tovu.test/i/abc");

    std::string link;
    // The promise is already resolved with the stored link, so the handler has filled the string
    // before the next check.
    x.service->GetInviteLink().Then([&](const std::string& l) { link = l; });
    EXPECT_EQ(link, "https://tovu.test/i/abc");
}

TEST(ReferrerServiceTest, ATokenBeforeSignInWaitsAndIsPostedOnceAfterTheNextLogin) {
    Fixture x;
    x.service->Init();
    x.service->Init();  // start-up runs again on a restart: still one request per login

    x.service->HandleReferrerToken(kToken);
    EXPECT_EQ(ReferrerService::ReferrerId(), kToken);
    // Stored but not posted, since the user manager does not report a login yet.
    EXPECT_EQ(x.LinkRequests(), 0u);

    x.LogIn();
    // Init ran twice, so a second subscription would show up here as 2 requests.
    ASSERT_EQ(x.LinkRequests(), 1u);
    EXPECT_EQ(x.f.transport->lastRequest().body, std::string(R"({"referrerInviteToken":")") + kToken + "\"}");
    x.f.Reply("/referrer/link", 200, "{}");
    EXPECT_FALSE(ReferrerService::ReferrerId().has_value());

    x.LogIn();  // nothing waits any more
    EXPECT_EQ(x.LinkRequests(), 1u);
    EXPECT_TRUE(x.capture.Leaks({kToken}).empty());
}

TEST(ReferrerServiceTest, ATokenWhileSignedInIsPostedAtOnce) {
    Fixture x;
    x.service->Init();
    // Sets the flag without raising the login channel, so the request can only come from
    // HandleReferrerToken itself.
    x.users->isTovuLoggedIn = true;
    x.service->HandleReferrerToken(kToken);
    EXPECT_EQ(x.LinkRequests(), 1u);
    x.f.Reply("/referrer/link", 200, "{}");
    EXPECT_FALSE(ReferrerService::ReferrerId().has_value());
}

TEST(ReferrerServiceTest, AFailedLinkKeepsTheTokenUnlessTheServerRefusedItForGood) {
    {
        Fixture x;
        x.service->Init();
        x.service->HandleReferrerToken(kToken);
        x.LogIn();
        // A network failure is not a BadRequestException, so the reply handler leaves the token
        // stored.
        x.f.Fail("/referrer/link", Engine::HttpFailure::Network);
        EXPECT_EQ(ReferrerService::ReferrerId(), kToken);  // tried again at the next login
        x.LogIn();
        // One request from each of the two logins.
        EXPECT_EQ(x.LinkRequests(), 2u);
    }
    {
        Fixture x;
        x.service->Init();
        x.service->HandleReferrerToken(kToken);
        x.LogIn();
        // Both the 400 status and the code matter: the token is dropped only for a bad request
        // that carries 4110.
        x.f.Reply("/referrer/link", 400, R"({"errorCode":4110})");
        EXPECT_FALSE(ReferrerService::ReferrerId().has_value());  // own, unknown or already linked
    }
}

TEST(ReferrerServiceTest, LinksCannotBeMadeWithoutTheAttributionService) {
    Fixture x;
    x.service->Init();
    // No link is stored, so the service tries to make one; the rejection is logged and then handed
    // to the caller, and both effects are checked.
    const auto invite = x.service->GetInviteLink();
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(FailureOf(invite)));
    const auto lines = x.capture.CrashLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), ReferrerService::kInviteLinkFailed), lines.end());
    // A failed try must store nothing, or later calls would return it as the player's link.
    EXPECT_TRUE(x.service->inviteLink->value.empty());

    const auto brag = x.service->GenerateBragLink("https://tovu.test/page", "attack");
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(FailureOf(brag)));
}

// Against the local server: a new player linked to the inviter by the inviter's token, once.
TEST(ReferrerServerTest, TheInvitersTokenLinksOnceAndARepeatIsRefusedForGood) {
    Testing::LocalServer server;
    Tovu::Testing::TestLogCapture capture;
    Tovu::Testing::ScopedGlobal prefs(&Engine::Prefs::UseStore, std::make_shared<Engine::MemoryPrefsStore>(),
                                      nullptr);
    const std::string inviterToken =
        server.LoginGuest(server.SignUp()).at("userData").at("inviteToken").get<std::string>();
    ASSERT_FALSE(inviterToken.empty());

    auto auth = std::make_shared<Services::API::Testing::FakeTokenAuthService>();
    // The invited player needs an account of its own, because the server refuses a player's own
    // token.
    auth->token = server.SignUp();
    server.LoginGuest(auth->token);
    auto users = std::make_shared<Managers::UserManager>();
    // Makes HandleReferrerToken post at once. This service has no login channel, so no login event
    // could trigger the request.
    users->isTovuLoggedIn = true;
    auto& locator = *Services::ServiceLocator::Current();
    locator.Register<Services::IAuthService>(auth);
    locator.Register<Managers::UserManager>(users);
    auto service = std::make_shared<ReferrerService>();
    service->apiService = server.Api();
    int refusals = 0;
    // The service has no failure callback; it rethrows into Done, so a refusal can only be
    // observed through the unhandled-rejection hook.
    std::function<void(const std::exception_ptr&)> onRefusal = [&](const std::exception_ptr& e) {
        refusals += Engine::IsException<Services::API::BadRequestException>(e) ? 1 : 0;
    };
    const auto hook = Engine::PromiseBase::UnhandledRejection().Add(onRefusal);
    service->Init();

    service->HandleReferrerToken(inviterToken);
    EXPECT_TRUE(server.PollUntil([] { return !ReferrerService::ReferrerId().has_value(); }));
    // A final refusal clears the token too, so only this count shows that the link succeeded.
    EXPECT_EQ(refusals, 0);

    service->HandleReferrerToken(inviterToken);  // linked already: the server refuses, the token goes
    // The service drops the token before it rethrows, so once the refusal is counted the token
    // must already be gone.
    EXPECT_TRUE(server.PollUntil([&] { return refusals == 1; }));
    EXPECT_FALSE(ReferrerService::ReferrerId().has_value());
    EXPECT_TRUE(capture.Leaks({inviterToken, auth->token}).empty());
    // The handler refers to a local counter, so it has to be removed before the test returns.
    Engine::PromiseBase::UnhandledRejection().Remove(hook);
    service.reset();
}

class ReferrerServiceAssetTest : public Testing::ShippedResourcesTest {};

TEST_F(ReferrerServiceAssetTest, LoadsFromItsShippedResourceAndSharesTheLoginChannelByPath) {
    const auto referrer = ReferrerService::Load();
    ASSERT_NE(referrer, nullptr);
    ASSERT_NE(referrer->loginEvent, nullptr);
    // Compares pointers, not contents: only if both are the same object does a login raised
    // elsewhere reach this service.
    EXPECT_EQ(referrer->loginEvent,
              Engine::AssetReference::Shared<Core::Events::GameEventArg>("Events/LoginEvent"));
    // The key comes from the constructor; the asset's reader sets only the login channel.
    EXPECT_EQ(referrer->inviteLink->prefsKey, ReferrerService::kInviteLinkPrefsKey);
}
}  // namespace
}  // namespace Tovu::Social

// The bonus-link service: which links carry a campaign, the claim's request and outcomes over a scripted
// transport, and one claim round trip against the local server.
#include "social/services/DeepLinkBonusLinkService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "server/api/ApiTestSupport.h"
#include "server/timers/IProgressIndicatorService.h"
#include "social/interfaces/BonusLinkException.h"
#include "social/services/FirebaseDeepLinkService.h"
#include "social/services/ServicesTestSupport.h"
#include "social/services/SocialServerTestSupport.h"

namespace Tovu::Social {
namespace {

using Campaigns::Exception::BonusLinkException;
using Services::API::Testing::FailureOf;
using Services::API::Testing::FakeApi;

// Starts and stops go into one list, so a test can check their order as well as their ids.
class RecordingIndicator final : public Timers::IProgressIndicatorService {
public:
    std::vector<std::string> calls;
    void StartIndicator(const std::string& id) override { calls.push_back("start " + id); }
    void StopIndicator(const std::string& id) override { calls.push_back("stop " + id); }
};

// A scripted server client, a deep-link service and the bonus-link service listening to it.
struct Fixture {
    FakeApi f;
    // Exists before the constructor body runs, so the lines logged by Init are captured too.
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<FirebaseDeepLinkService> links = std::make_shared<FirebaseDeepLinkService>();
    std::shared_ptr<RecordingIndicator> indicator = std::make_shared<RecordingIndicator>();
    std::shared_ptr<DeepLinkBonusLinkService> service = std::make_shared<DeepLinkBonusLinkService>();
    // How many times BonusLinkReceivedEvent was raised.
    int received = 0;

    // The order matters: the bonus service looks up DeepLinkService inside Init, so registration
    // has to come first.
    Fixture() {
        auto& locator = *Services::ServiceLocator::Current();
        locator.Register<Services::IAuthService>(f.auth);
        locator.Register<Services::IApiService>(f.api);
        locator.Register<Services::DeepLinkService>(links);
        locator.Register<Timers::IProgressIndicatorService>(indicator);
        // Until this runs, HandleDynamicLink drops the links it is given.
        links->Init();
        service->Init();
        // The handler points at this Fixture, so the Fixture must not be copied or moved while the
        // service can raise.
        service->BonusLinkReceivedEvent().Add([this] { ++received; });
    }
    // Goes through the real deep-link service, which drops a URL it has already seen; a test that
    // wants two events needs two different URLs.
    void Open(const std::string& url) { links->HandleDynamicLink(url); }
};

TEST(DeepLinkBonusLinkServiceTest, InitLogsAndListensToTheDeepLinkService) {
    Fixture x;
    EXPECT_EQ(x.capture.Console(Engine::LogType::Info).front(), "DeepLinkBonusLinkService: Init");
    x.service->Init();  // a second call must not make every link arrive twice
    x.Open("https://tovu.test/promo/bonus?bonus=spring");
    // The URL is opened once, so a count of 2 would mean that the second Init had subscribed
    // again.
    EXPECT_EQ(x.received, 1);
    EXPECT_EQ(x.service->bonusCode(), "spring");
}

// No Fixture is used, so the test registers no DeepLinkService and Init takes its early return.
TEST(DeepLinkBonusLinkServiceTest, InitWithoutADeepLinkServiceLogsAndDoesNotThrow) {
    Tovu::Testing::TestLogCapture capture;
    DeepLinkBonusLinkService service;
    EXPECT_NO_THROW(service.Init());
    // The line written through TovuLogger::Error is expected among the crash lines.
    EXPECT_FALSE(capture.CrashLines().empty());
}

TEST(DeepLinkBonusLinkServiceTest, OnlyALastPathSegmentBonusCarriesACampaign) {
    struct Row {
        const char* url;
        bool bonus;
    };
    // The rows cover the edges of the comparison: a trailing slash leaves an empty last segment,
    // "bonuses" is not an exact match, a fragment is ignored, and an address without a path has no
    // segment at all.
    const std::vector<Row> rows = {
        {"https://tovu.test/bonus?bonus=a", true},   {"https://tovu.test/promo/bonus?bonus=a", true},
        {"https://tovu.test/bonus/?bonus=a", false}, {"https://tovu.test/bonus/x?bonus=a", false},
        {"https://tovu.test/other?bonus=a", false},  {"https://tovu.test/bonuses?bonus=a", false},
        {"https://tovu.test/x/bonus#frag", true},    {"https://tovu.test?bonus=a", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DeepLinkBonusLinkService::IsBonusLink(row.url), row.bonus) << row.url;
    }
}

TEST(DeepLinkBonusLinkServiceTest, ALinkSetsReplacesOrClearsTheWaitingCampaign) {
    Fixture x;
    x.Open("https://tovu.test/other?bonus=spring");  // not a bonus link: ignored
    EXPECT_FALSE(x.service->HasBonusLink());
    EXPECT_EQ(x.received, 0);

    x.Open("https://tovu.test/bonus?bonus=spring");
    EXPECT_TRUE(x.service->HasBonusLink());
    x.Open("https://tovu.test/bonus?bonus=summer#top");  // a newer link replaces the waiting one
    EXPECT_EQ(x.service->bonusCode(), "summer");
    // One event for "spring" and one for "summer": replacing a waiting campaign is announced like
    // a first one.
    EXPECT_EQ(x.received, 2);

    x.Open("https://tovu.test/bonus?x=1");  // a bonus link without a campaign clears it and raises nothing
    EXPECT_FALSE(x.service->HasBonusLink());
    EXPECT_EQ(x.received, 2);
}

// The rejection comes before the indicator starts and before a request is built, so both records
// stay empty.
TEST(DeepLinkBonusLinkServiceTest, CollectRewardWithoutACampaignRejectsWith4001AndSendsNothing) {
    Fixture x;
    const auto claim = x.service->CollectReward();
    const auto* failure = Engine::AsException<BonusLinkException>(FailureOf(claim));
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->ErrorCode, 4001);
    EXPECT_TRUE(x.f.transport->requests().empty());
    EXPECT_TRUE(x.indicator->calls.empty());
}

TEST(DeepLinkBonusLinkServiceTest, CollectRewardPostsTheCampaignAndResolvesWithTheRewards) {
    Fixture x;
    x.Open("https://tovu.test/bonus?bonus=spring");
    Rewards::RewardItemList rewards;
    // The handler writes to a local by reference, and runs once the scripted reply below arrives;
    // until then the claim is pending.
    x.service->CollectReward().Then([&](const Rewards::RewardItemList& r) { rewards = r; });

    ASSERT_EQ(x.f.transport->requests().size(), 1u);
    EXPECT_EQ(x.f.transport->lastRequest().url, "http://api.test/campaign/claim");
    EXPECT_EQ(x.f.transport->lastRequest().body, R"({"campaign":"spring"})");
    EXPECT_FALSE(x.service->HasBonusLink());  // taken as soon as the claim starts
    // Started but not stopped, because no reply has been given yet.
    EXPECT_EQ(x.indicator->calls, (std::vector<std::string>{"start dummy"}));

    x.f.Reply("/campaign/claim", 200,
              R"({"rewards":[{"type":"gold","baseQuantity":10,"quantity":25000},)"
              R"({"type":"spins","baseQuantity":5,"quantity":25}]})");
    ASSERT_EQ(rewards.size(), 2u);
    // The amount is the reply's quantity, not its baseQuantity of 10.
    EXPECT_EQ(rewards[0]->quantity, 25000);
    EXPECT_EQ(x.indicator->calls, (std::vector<std::string>{"start dummy", "stop dummy"}));
    ASSERT_EQ(x.capture.analytics().events().size(), 1u);
    const auto& event = x.capture.analytics().events()[0];
    EXPECT_EQ(event.Name(), "bonus_link_collected");
    // The event is built from the same list, so it too reports 25000 and 25. It would lack the
    // amounts if the list were moved into the promise first.
    EXPECT_EQ(event.EventData(),
              (std::vector<Analytics::Events::AnalyticEvent::Entry>{
                  {"campaign", "spring"}, {"reward_gold_amount", "25000"}, {"reward_spins_amount", "25"}}));

    // The campaign was claimed once: the next claim asks nothing of the server.
    const auto again = x.service->CollectReward();
    EXPECT_EQ(Engine::AsException<BonusLinkException>(FailureOf(again))->ErrorCode, 4001);
    // Still 1: the second call was rejected locally with 4001.
    EXPECT_EQ(x.f.transport->requests().size(), 1u);
}

// Each row answers the claim with status 400 and a different body.
TEST(DeepLinkBonusLinkServiceTest, ServerRefusalsBecomeBonusLinkExceptionsWithTheirCode) {
    struct Row {
        const char* body;
        int code;
        const char* event;  // null: none
    };
    // 4002 and 4000 have an event of their own. 4100 passes through without one, and a body with
    // no readable code comes out as -1.
    const std::vector<Row> rows = {
        {R"({"errorCode":4002})", 4002, "bonus_link_expired"},
        {R"({"errorCode":4000})", 4000, "bonus_link_already_collected"},
        {R"({"errorCode":4100})", 4100, nullptr},
        {"", -1, nullptr},
        {"not json", -1, nullptr},
    };
    for (const auto& row : rows) {
        // A new Fixture per row is needed: the same deep-link service would drop the repeated URL,
        // and indicator calls would pile up from row to row.
        Fixture x;
        x.Open("https://tovu.test/bonus?bonus=spring");
        const auto claim = x.service->CollectReward();
        x.f.Reply("/campaign/claim", 400, row.body);
        const auto* failure = Engine::AsException<BonusLinkException>(FailureOf(claim));
        ASSERT_NE(failure, nullptr) << row.body;
        EXPECT_EQ(failure->ErrorCode, row.code);
        // A refusal does not bring the campaign back, so collecting again needs a new link.
        EXPECT_FALSE(x.service->HasBonusLink());
        EXPECT_EQ(x.indicator->calls, (std::vector<std::string>{"start dummy", "stop dummy"}));
        std::vector<std::string> expected;
        if (row.event != nullptr) {
            // Without an event name the expected list stays empty, which checks that nothing was
            // sent.
            expected.emplace_back(row.event);
        }
        EXPECT_EQ(x.capture.analytics().Names(), expected) << row.body;
    }
}

TEST(DeepLinkBonusLinkServiceTest, OtherFailuresAreLoggedAndPassedOnAsTheyCame) {
    Fixture x;
    x.Open("https://tovu.test/bonus?bonus=spring");
    const auto claim = x.service->CollectReward();
    // Status 500 is not a bad request, so the failure handler skips the refusal branch.
    x.f.Reply("/campaign/claim", 500, "{}");
    const auto failure = FailureOf(claim);
    EXPECT_TRUE(Engine::IsException<Services::API::ApiException>(failure));
    // The original exception must arrive unwrapped, since callers read a BonusLinkException as the
    // server's refusal.
    EXPECT_FALSE(Engine::IsException<BonusLinkException>(failure));
    const auto lines = x.capture.CrashLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed claiming campaign spring"), lines.end());
    // The indicator has to stop on this path as well.
    EXPECT_EQ(x.indicator->calls.back(), "stop dummy");
}

// Against the local server: a campaign pays once, the second claim is refused as already claimed and an
// expired one as expired.
TEST(BonusLinkServerTest, ACampaignPaysOnceAndExpiredOrUnknownOnesAreRefused) {
    Testing::LocalServer server;
    Tovu::Testing::TestLogCapture capture;
    auto auth = std::make_shared<Services::API::Testing::FakeTokenAuthService>();
    auth->token = server.SignUp();
    server.LoginGuest(auth->token);
    Services::ServiceLocator::Current()->Register<Services::IAuthService>(auth);
    auto service = std::make_shared<DeepLinkBonusLinkService>();
    // Set directly, so Api() does not ask the locator for a client.
    service->apiService = server.Api();

    // Runs one link and its claim to the end and reduces the outcome to a number: 0 for rewards,
    // the refusal's code, or -100 for a failure of another type.
    const auto claim = [&](const std::string& campaign) {
        // Calls the handler directly, without Init or a deep-link service, so the same "spring"
        // URL can be delivered twice.
        service->OnDeepLinkReceivedEvent("https://tovu.test/bonus?bonus=" + campaign);
        const auto collect = service->CollectReward();
        // The claim has to be settled before its state is read below.
        EXPECT_TRUE(server.Settle(collect));
        if (collect.IsResolved()) {
            return 0;
        }
        const auto* failure = Engine::AsException<BonusLinkException>(collect.error());
        return failure != nullptr ? failure->ErrorCode : -100;
    };
    EXPECT_EQ(claim("spring"), 0);
    // The client sends this second claim because the link set the code again; the refusal comes
    // from the server.
    EXPECT_EQ(claim("spring"), BonusLinkException::AlreadyClaimedErrorCode);
    EXPECT_EQ(claim("old_promo"), BonusLinkException::ExpiredErrorCode);
    // An unknown campaign gets the same code as an expired one, so the client cannot tell them
    // apart and sends the expired event for both.
    EXPECT_EQ(claim("no_such_campaign"), BonusLinkException::ExpiredErrorCode);
    // One event per claim, in the order of the four calls above.
    EXPECT_EQ(capture.analytics().Names(),
              (std::vector<std::string>{"bonus_link_collected", "bonus_link_already_collected",
                                        "bonus_link_expired", "bonus_link_expired"}));
    // The session token must not turn up in the captured output.
    EXPECT_TRUE(capture.Leaks({auth->token}).empty());
    service.reset();  // it holds the client, whose open connection would hold up the server's stop
}

TEST(DeepLinkBonusLinkServiceTest, AServiceThatIsGoneNoLongerListens) {
    Fixture x;
    // The event belongs to the deep-link service, so this reference stays valid after the bonus
    // service is destroyed.
    auto& links = x.links->DeepLinkReceivedEvent();
    // Counted after the Fixture has called Init, so the bonus service's subscription is included.
    const std::size_t listening = links.Count();
    x.service.reset();
    // Exactly one listener goes: destroying the service drops its subscription, which would
    // otherwise keep pointing at a dead object.
    EXPECT_EQ(links.Count(), listening - 1);
    x.Open("https://tovu.test/promo/bonus?bonus=spring");  // reaches nobody
}

class DeepLinkBonusLinkServiceAssetTest : public Testing::ShippedResourcesTest {};

// Covers registration and loading together: the resource's "$type" can be resolved because Load
// registers the asset kind first.
TEST_F(DeepLinkBonusLinkServiceAssetTest, LoadsFromItsShippedResource) {
    EXPECT_NE(DeepLinkBonusLinkService::Load(), nullptr);
}
}  // namespace
}  // namespace Tovu::Social

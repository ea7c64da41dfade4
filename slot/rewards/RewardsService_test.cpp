// The rewards service over a scripted server client and the real state manager: the claim and its
// indicator, the lookups by claim source, template selection, fly templates, collect sounds, Init, and the
// built-in resource.
#include "slot/rewards/RewardsService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "server/api/ApiTestSupport.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/TokenRewardItem.h"
#include "server/shared/SharedAssets.h"
#include "server/state/StateTestSupport.h"
#include "slot/interfaces/RecordingSoundService.h"
#include "slot/rewards/BurstParticleTemplates.h"
#include "slot/sound/SoundIds.h"

namespace Tovu::Rewards {
namespace {

namespace API = Services::API;

using API::Testing::FakeApi;

// Every start and stop as "start <id>" / "stop <id>", in one log with what the test's handlers saw.
class RecordingIndicator final : public Timers::IProgressIndicatorService {
public:
    // Keeps a reference to the caller's list rather than a copy, so that list must outlive the
    // recorder. Sharing one list is what lets a case check the order of indicator calls against
    // the handlers' own entries.
    explicit RecordingIndicator(std::vector<std::string>& log) : log_(log) {}
    void StartIndicator(const std::string& id) override { log_.push_back("start " + id); }
    void StopIndicator(const std::string& id) override { log_.push_back("stop " + id); }

private:
    std::vector<std::string>& log_;
};

using RecordingSound = Audio::Testing::RecordingSoundService;

// Builds a waiting entry with exactly one gold reward. The amount can be left at 0 where a case
// looks only at tokens or sources; giving two entries different amounts shows which of them a
// lookup picked.
ClaimableRewards Claimable(const std::string& token, const std::string& source, std::int64_t gold = 0) {
    ClaimableRewards entry;
    entry.claimToken = token;
    entry.source = source;
    auto reward = std::make_shared<RewardItem>();
    reward->type = "gold";
    reward->quantity = gold;
    entry.rewards.push_back(reward);
    return entry;
}

// Reduces a reward list to its type names in the same order, so one comparison checks both count
// and order. Each entry is dereferenced, so the list must not hold null pointers.
std::vector<std::string> TypesOf(const RewardItemList& rewards) {
    std::vector<std::string> types;
    for (const auto& r : rewards) {
        types.push_back(r->type);
    }
    return types;
}

// A scripted server client with the state manager listening to it, and the service wired to both.
class RewardsServiceTest : public ::testing::Test {
protected:
    // Runs anew for each case, after the members below have been built. It sets the service's
    // fields directly, so cases can claim without calling Init. The player, screen state and packs
    // model stay unset, which claims, lookups and sounds can do without here.
    RewardsServiceTest() {
        // The capture makes a locator of its own: the client's sign-in service goes into that one.
        Services::ServiceLocator::Current()->Register<Services::IAuthService>(f.auth);
        // The service and the state manager must hold the same model object. The reply is written
        // by one and read by the other, so with a separate model the lookups after a claim would
        // still see the old list.
        service->claimableRewardsModel = state.state->claimableRewardsListModel;
        // Starts with an empty table; each case that needs templates or sounds fills in just its
        // own entries.
        service->typeToTemplateMap = std::make_shared<RewardsTypeToTemplateMap>();
        service->apiService = f.api;
        service->indicatorService = indicator;
        service->soundService = sound;
    }

    // The error lines and the failures the logger wrote.
    std::vector<std::string> ErrorLines() const {
        // Collects both log types because a failure may be written as an error line or as an
        // exception. All error lines come first and the exceptions after them, so the result does
        // not keep the order in which they were logged.
        auto lines = capture.Console(Engine::LogType::Error);
        const auto exceptions = capture.Console(Engine::LogType::Exception);
        lines.insert(lines.end(), exceptions.begin(), exceptions.end());
        return lines;
    }

    // Declaration order matters from here on: members are built top to bottom, and the wired state
    // below takes the client's api in its initializer, so the client has to exist first.
    FakeApi f;
    Tovu::Testing::TestLogCapture capture;
    Services::Testing::WiredState state{f.api};
    // Must stay above the indicator, which binds a reference to it during construction and is
    // destroyed before it.
    std::vector<std::string> log;
    std::shared_ptr<RecordingIndicator> indicator = std::make_shared<RecordingIndicator>(log);
    std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
    std::shared_ptr<RewardsService> service = std::make_shared<RewardsService>();
};

// ---- Claiming

TEST_F(RewardsServiceTest, AClaimResolvesWithTheClaimedRewardsOnceTheStateManagerHasWrittenTheReply) {
    // Puts the token about to be claimed in the waiting list, so that its absence after the reply
    // proves the list was rewritten and was not just empty from the start.
    state.state->claimableRewardsListModel->value = {Claimable("ct-1", "welcomeBonus", 100)};
    auto claim = service->ClaimRewards("ct-1");
    // The handler is attached while the claim is still pending. It reads the models from inside
    // the callback, because a check made after the reply could not tell whether they were written
    // before or after the promise resolved.
    claim.Then([this](const RewardItemList& rewards) {
        log.push_back("resolved " + std::to_string(rewards.size()));
        // The reply is in the models already: the claimed token is gone, the new one waits.
        log.push_back("welcomeBonus token " + service->GetClaimToken("welcomeBonus"));
        log.push_back("dailyBonus token " + service->GetClaimToken("dailyBonus"));
        log.push_back("claimed " + std::to_string(state.state->claimedRewardsModel->value.size()));
    });
    // Checked before any answer is given: the request goes out within ClaimRewards itself, and
    // only once.
    ASSERT_EQ(f.transport->requests().size(), 1u);
    EXPECT_EQ(f.transport->lastRequest().url, std::string(FakeApi::kBase) + "/rewards/claim");
    EXPECT_EQ(f.transport->lastRequest().body, R"({"claimToken":"ct-1"})");
    EXPECT_EQ(log, (std::vector<std::string>{"start dummy"})) << "the indicator runs while the claim is out";

    // The answer is handled before this call returns, so the checks below need no waiting. Its
    // claimableRewards list replaces the seeded one: ct-1 for welcomeBonus goes and ct-2 for
    // dailyBonus comes in.
    f.Reply("/rewards/claim", 200,
            R"({"claimedRewards":[
                  {"reward":{"type":"gold","quantity":100,"baseQuantity":100,"multiplier":1},"source":"welcomeBonus"},
                  {"reward":{"type":"cardPack","packType":"medium","quantity":1},"source":"welcomeBonus"},
                  {"reward":{"type":"spins","quantity":5},"source":"welcomeBonus"}],
                "claimableRewards":[{"claimToken":"ct-2","source":"dailyBonus","rewards":[]}],
                "userData":{"uid":"u1","currencies":{"gold":{"balance":1100}}}})");
    ASSERT_TRUE(claim.IsResolved()) << Engine::DescribeException(claim.error());
    EXPECT_EQ(TypesOf(claim.value()), (std::vector<std::string>{"gold", "cardPack", "spins"}));
    EXPECT_EQ(claim.value()[0]->quantity, 100);
    // The reply's cardPack entry has to become the derived pack class, since a plain RewardItem
    // has no pack type and GetRewardTemplate would refuse it.
    EXPECT_NE(std::dynamic_pointer_cast<Collectibles::PackRewardItem>(claim.value()[1]), nullptr);
    // The welcomeBonus line ends after the space because GetClaimToken gives an empty string for a
    // source with nothing waiting. The count of 3 comes from the state manager's claimed list, not
    // from the promise's value.
    EXPECT_EQ(log, (std::vector<std::string>{"start dummy", "resolved 3", "welcomeBonus token ",
                                             "dailyBonus token ct-2", "claimed 3", "stop dummy"}))
        << "the indicator stops after the caller's handlers have run";
    // Calling front() is valid here although the list is normally empty: the streamed message is
    // evaluated only when the expectation fails, and then there is at least one line.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

// An empty claimedRewards array is a success with zero rewards. Leaving the field out is a failure
// instead, which the reply_without_claimed_rewards case below covers.
TEST_F(RewardsServiceTest, AClaimWithNothingClaimedResolvesWithAnEmptyArray) {
    auto claim = service->ClaimRewards("ct-1");
    f.Reply("/rewards/claim", 200, R"({"claimedRewards":[]})");
    ASSERT_TRUE(claim.IsResolved()) << Engine::DescribeException(claim.error());
    EXPECT_TRUE(claim.value().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"start dummy", "stop dummy"}));
}

// Each way a claim fails: logged as an error, rejected with the failure, and the indicator (when it was
// started) stopped after the caller's rejection handler.
struct FailureCase {
    // Becomes the last part of the generated test name, so it has to be unique in the table and
    // made of letters, digits and underscores.
    const char* name;
    // Changes the wired service before the claim starts; null leaves the fixture's wiring as it
    // is.
    std::function<void(RewardsService&)> arrange;
    std::function<void(FakeApi&)> answer;  // the server's answer, if a request went out
    std::string failure;                   // part of the failure's description
    // The exact expected sequence of indicator calls and the caller's "rejected" entry, so a row
    // fixes the order as well as the calls.
    std::vector<std::string> log;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name for a parameter;
// otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to the existing fixture, so the failing claims run with
// the same wiring as the successful ones.
class RewardsServiceClaimFailureTest : public RewardsServiceTest,
                                       public ::testing::WithParamInterface<FailureCase> {};

// The order of the log tells when a claim failed. With a request out, the handler is attached
// before the answer arrives, giving start, rejected, stop. Without a server client the claim fails
// inside ClaimRewards, before a handler can be attached, so the stop comes before "rejected".
// Without an indicator there is nothing to start or stop, and only "rejected" remains.
const FailureCase kFailureCases[] = {
    {"server_error",
     nullptr,
     [](FakeApi& f) { f.Reply("/rewards/claim", 500, ""); },
     "ApiException",
     {"start dummy", "rejected", "stop dummy"}},
    {"refused_token",
     nullptr,
     [](FakeApi& f) { f.Reply("/rewards/claim", 400, R"({"errorCode":4105})"); },
     "BadRequestException",
     {"start dummy", "rejected", "stop dummy"}},
    {"reply_without_claimed_rewards",
     nullptr,
     [](FakeApi& f) { f.Reply("/rewards/claim", 200, R"({"claimableRewards":[]})"); },
     RewardsService::kNoClaimedRewards,
     {"start dummy", "rejected", "stop dummy"}},
    {"no_server_client",
     [](RewardsService& s) { s.apiService = nullptr; },
     nullptr,
     "No server client is registered",
     {"start dummy", "stop dummy", "rejected"}},
    {"no_indicator",
     [](RewardsService& s) { s.indicatorService = nullptr; },
     nullptr,
     "No progress indicator service is registered",
     {"rejected"}},
};

TEST_P(RewardsServiceClaimFailureTest, IsLoggedAndRejectsWithTheIndicatorStopped) {
    const FailureCase& c = GetParam();
    if (c.arrange) {
        c.arrange(*service);
    }
    // Taken after the arrangement and before the claim, so the check for rows without an answer
    // counts only what this claim sends.
    const std::size_t sentBefore = f.transport->requests().size();
    auto claim = service->ClaimRewards("ct-1");
    // In the rows without an answer the promise has already been rejected by now; the handler is
    // still called, which is why "rejected" appears in their logs too.
    claim.Catch([this](const std::exception_ptr&) { log.push_back("rejected"); });
    if (c.answer) {
        c.answer(f);
    } else {
        EXPECT_EQ(f.transport->requests().size(), sentBefore) << "nothing is sent";
    }
    ASSERT_TRUE(claim.IsRejected());
    const std::string description = Engine::DescribeException(claim.error());
    // Looks for a part of the description, so a row can name just the exception class or the fixed
    // message without repeating the text around it.
    EXPECT_NE(description.find(c.failure), std::string::npos) << description;
    EXPECT_EQ(log, c.log);
    const auto errors = ErrorLines();
    // One matching line is enough; other error lines written during the same failure do not
    // matter.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
        return line.find(c.failure) != std::string::npos;
    })) << "the failure is logged as an error";
}

// The generator replaces the default numeric suffix with the row's name, so a failing row can be
// found and run by that name.
INSTANTIATE_TEST_SUITE_P(EachFailure, RewardsServiceClaimFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// ---- Lookups by claim source

TEST_F(RewardsServiceTest, LookupsUseTheFirstEntryOfASourceAndListEveryTokenInOrder) {
    // The two economyChange entries are separated by another source, so the token list has to skip
    // over a non-matching entry and go on to the end.
    state.state->claimableRewardsListModel->value = {Claimable("ct-a", "economyChange", 10),
                                                     Claimable("ct-b", "welcomeBonus", 20),
                                                     Claimable("ct-c", "economyChange", 30)};
    EXPECT_EQ(service->GetClaimToken("economyChange"), "ct-a");
    const auto rewards = service->GetRewardsForClaimSource("economyChange");
    ASSERT_TRUE(rewards.has_value());
    // A size of 1 shows that the rewards of both economyChange entries are not merged; the
    // quantity of 10, not 30, shows that the first entry is the one used.
    ASSERT_EQ(rewards->size(), 1u);
    EXPECT_EQ((*rewards)[0]->quantity, 10);
    const auto entry = service->GetBySource("economyChange");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->claimToken, "ct-a");
    // Unlike the three lookups above, this one does not stop at the first match: ct-a and ct-c are
    // both returned, in list order.
    EXPECT_EQ(service->GetAllClaimedTokens("economyChange"), (std::vector<std::string>{"ct-a", "ct-c"}));
    EXPECT_EQ(service->GetAllClaimedTokens("welcomeBonus"), (std::vector<std::string>{"ct-b"}));
}

TEST_F(RewardsServiceTest, ASourceWithNothingWaitingGivesNoneAndNoTokens) {
    state.state->claimableRewardsListModel->value = {Claimable("ct-a", "economyChange")};
    // The pass with a model has to come first, because the second clears the service's pointer and
    // nothing sets it again. Both passes expect the same answers: a missing model counts as
    // nothing waiting.
    for (const bool withModel : {true, false}) {
        SCOPED_TRACE(withModel ? "with a model" : "without a model");
        if (!withModel) {
            service->claimableRewardsModel = nullptr;
        }
        // A missing token is an empty string, while the two lookups that follow return an empty
        // optional, so callers have to test for absence differently.
        EXPECT_EQ(service->GetClaimToken("covelComplete"), "");
        EXPECT_FALSE(service->GetRewardsForClaimSource("covelComplete").has_value());
        EXPECT_FALSE(service->GetBySource("covelComplete").has_value());
        EXPECT_TRUE(service->GetAllClaimedTokens("covelComplete").empty());
    }
}

// ---- Template selection

std::shared_ptr<RewardItem> Item(const std::string& type) {
    // Always the base class, whatever the type string says. The card_pack_without_its_class row
    // depends on that.
    auto item = std::make_shared<RewardItem>();
    item->type = type;
    return item;
}
std::shared_ptr<RewardItem> Pack(const std::string& packType) {
    // The derived class carries the pack type. The object is returned through a base pointer, the
    // same way rewards are held in a RewardItemList.
    auto item = std::make_shared<Collectibles::PackRewardItem>();
    item->type = "cardPack";
    item->packType = packType;
    return item;
}
std::shared_ptr<RewardItem> Token() {
    auto item = std::make_shared<Collectibles::TokenRewardItem>();
    item->type = "token";
    item->tokenId = "T";
    return item;
}

struct TemplateCase {
    const char* name;
    std::function<std::shared_ptr<RewardItem>()> item;
    bool explode;
    // One field serves both outcomes; the flag below decides which of the two it is compared with.
    std::string expected;  // the template path, or the message of the TovuException
    bool throws;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows come in pairs to show that exploding changes the template only for spins and gold;
// packs and tokens keep theirs. "huge" is a real pack item with an unknown size, so it gets the
// pack message. A plain item typed "cardPack" has no pack class and gets the reward message, with
// the type and not a size at its end.
const TemplateCase kTemplateCases[] = {
    {"spins", [] { return Item("spins"); }, false, "Views/Spin", false},
    {"spins_exploding", [] { return Item("spins"); }, true, "Views/ExplodeSpin", false},
    {"gold", [] { return Item("gold"); }, false, "Views/Gold", false},
    {"gold_exploding", [] { return Item("gold"); }, true, "Views/ExplodeGold", false},
    {"large_pack", [] { return Pack("large"); }, false, "Views/CardPackLarge", false},
    {"large_pack_exploding", [] { return Pack("large"); }, true, "Views/CardPackLarge", false},
    {"medium_pack_exploding", [] { return Pack("medium"); }, true, "Views/CardPackMedium", false},
    {"small_pack", [] { return Pack("small"); }, false, "Views/CardPackSmall", false},
    {"token", [] { return Token(); }, false, "Views/Token", false},
    {"token_exploding", [] { return Token(); }, true, "Views/Token", false},
    {"unknown_pack", [] { return Pack("huge"); }, false, "This reward pack type is not supported: huge",
     true},
    {"xp", [] { return Item("xp"); }, false, "This reward type is not supported: xp", true},
    {"shield", [] { return Item("shield"); }, true, "This reward type is not supported: shield", true},
    {"card_pack_without_its_class", [] { return Item("cardPack"); }, false,
     "This reward type is not supported: cardPack", true},
};

// Needs no client, state or log capture: choosing a template reads only the item and the service's
// own table.
class RewardsServiceTemplateTest : public ::testing::TestWithParam<TemplateCase> {
protected:
    RewardsServiceTemplateTest() {
        service.typeToTemplateMap = std::make_shared<RewardsTypeToTemplateMap>();
        // Each kind gets a path made from its own name, such as "Views/ExplodeGold" for
        // ExplodeGold. As no two paths are alike, a wrongly chosen kind shows up in the
        // comparison.
        const std::pair<RewardTemplateType, const char*> kinds[] = {
            {RewardTemplateType::Gold, "Gold"},
            {RewardTemplateType::Spin, "Spin"},
            {RewardTemplateType::Token, "Token"},
            {RewardTemplateType::CardPackLarge, "CardPackLarge"},
            {RewardTemplateType::CardPackMedium, "CardPackMedium"},
            {RewardTemplateType::CardPackSmall, "CardPackSmall"},
            {RewardTemplateType::MultiPack, "MultiPack"},
            {RewardTemplateType::ExplodeGold, "ExplodeGold"},
            {RewardTemplateType::ExplodeSpin, "ExplodeSpin"},
        };
        for (const auto& [kind, name] : kinds) {
            service.typeToTemplateMap->map.push_back({kind, std::string("Views/") + name});
        }
    }
    RewardsService service;
};

TEST_P(RewardsServiceTemplateTest, ChoosesTheKindFromTheItem) {
    const TemplateCase& c = GetParam();
    const auto item = c.item();
    if (!c.throws) {
        EXPECT_EQ(service.GetRewardTemplate(*item, c.explode), c.expected);
        return;
    }
    try {
        // The result is dropped because this call has to throw; reaching the next line is itself
        // the failure. An exception of another type passes the catch below and is reported by
        // GoogleTest.
        service.GetRewardTemplate(*item, c.explode);
        ADD_FAILURE() << "no exception";
    } catch (const Core::Error::TovuException& e) {
        // The whole message is compared, so the fixed prefix and the appended type or pack size
        // both have to match.
        EXPECT_EQ(e.Message(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(EachItem, RewardsServiceTemplateTest, ::testing::ValuesIn(kTemplateCases),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) { return info.param.name; });

// Covers three ways to have no template: no table, a table without the kind, and an item whose
// kind is not in the table. All give an empty string, while an unsupported type throws, so callers
// have to be ready for both.
TEST(RewardsServiceTemplatesTest, AKindWithoutATemplateGivesNone) {
    RewardsService service;
    EXPECT_EQ(service.GetRewardTemplate(RewardTemplateType::Gold), "") << "no table at all";
    service.typeToTemplateMap = std::make_shared<RewardsTypeToTemplateMap>();
    service.typeToTemplateMap->map = {{RewardTemplateType::MultiPack, "Views/MultiPack"}};
    EXPECT_EQ(service.GetRewardTemplate(RewardTemplateType::MultiPack), "Views/MultiPack");
    EXPECT_EQ(service.GetRewardTemplate(RewardTemplateType::Gold), "");
    // A gold item without exploding maps to the Gold kind, which the table lacks, so the item
    // overload ends in the same empty result as the direct lookup above.
    EXPECT_EQ(service.GetRewardTemplate(*Item("gold"), false), "");
}

// ---- Fly templates and sounds

TEST_F(RewardsServiceTest, FlyTemplatesAreLookedUpByCollectType) {
    // The same key is listed twice on purpose: the first entry wins, and the second is never
    // returned.
    service->typeToTemplateMap->collectToResPathMap = {{"Spins", "Effects/Fly/Spins"},
                                                       {"Spins", "Effects/Fly/Other"}};
    EXPECT_EQ(service->GetResourcePathFromType("Spins"), "Effects/Fly/Spins");
    EXPECT_EQ(service->GetResourcePathFromType("spins"), "") << "keys compare exactly";
    EXPECT_EQ(service->GetResourcePathFromType("Packs"), "");
}

TEST_F(RewardsServiceTest, ACollectSoundPlaysOnlyWhenItsTypeHasAnId) {
    // "Shields" has an entry with an empty id and "AttackerBar" has none at all; both have to stay
    // silent, leaving one played sound out of three calls.
    service->typeToTemplateMap->collectToSoundId = {{"Spins", "reels_free_spins_animation"}, {"Shields", ""}};
    service->PlayRewardSound("Spins");
    service->PlayRewardSound("Shields");      // an empty id
    service->PlayRewardSound("AttackerBar");  // no entry
    EXPECT_EQ(sound->played, (std::vector<std::string>{"reels_free_spins_animation"}));

    // Only the service lets go of the recorder. The fixture keeps its own pointer, so the count
    // can still be read afterwards.
    service->soundService = nullptr;
    service->PlayRewardSound("Spins");  // nothing to play it on: nothing happens
    EXPECT_EQ(sound->played.size(), 1u);
}

// ---- Init

TEST_F(RewardsServiceTest, InitEmptiesTheRaisedItemsAndTakesUnsetServicesFromTheLocator) {
    Engine::EngineHarness h;
    auto* bar = Engine::GameObject::Create("GoldBar", h.scene());
    // Stands for items left raised by an interrupted animation. Both lists are filled so that
    // finding them empty after Init means something.
    service->highlightedItems = {bar->transform()};
    service->visibleRewardTargets = {bar->AddComponent<UI::UIAnimatedItem>()};
    // Only these two are cleared. The indicator stays set while a different one is registered
    // below, which shows that Init fills gaps and does not overwrite.
    service->apiService = nullptr;
    service->soundService = nullptr;
    // Registered under the interface types, because those are the keys Init looks the services up
    // by.
    auto& locator = *Services::ServiceLocator::Current();
    locator.Register<Services::IApiService>(f.api);
    locator.Register<Timers::IProgressIndicatorService>(std::make_shared<RecordingIndicator>(log));
    locator.Register<Audio::ISoundService>(sound);

    service->Init();
    EXPECT_TRUE(service->highlightedItems.empty());
    EXPECT_TRUE(service->visibleRewardTargets.empty());
    EXPECT_EQ(service->apiService, f.api);
    EXPECT_EQ(service->soundService, sound);
    EXPECT_EQ(service->indicatorService, indicator) << "a service set by the builder stays";
    EXPECT_EQ(service->packsModel, nullptr) << "no packs model is shared yet";

    // The album's packs model, filed by its own class, is held through its value type.
    class AlbumPacks final : public Core::VarType<Collectibles::PacksData> {};
    // A derived class on purpose: the service's field is typed as the VarType base, so this shows
    // that the lookup accepts an asset filed under a more specific class.
    auto albumPacks = std::make_shared<AlbumPacks>();
    Engine::AssetDatabase::Shared().Register(RewardsService::kPacksModelPath, albumPacks);
    // The first call found no model and left the field unset, so a repeated Init can still pick up
    // one that was shared in the meantime.
    service->Init();
    EXPECT_EQ(service->packsModel, albumPacks);
}

// ---- The built-in resource

// The game's resources for one test; the shared database is emptied and detached again afterwards.
struct BuiltInResources {
    // Clears before attaching the folder, so assets cached by an earlier case are not handed out
    // in place of the ones read from the resources.
    BuiltInResources() {
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    }
    // As a destructor this also runs when an ASSERT leaves the test early, so the game's resources
    // do not leak into later cases.
    ~BuiltInResources() {
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(nullptr);
    }
};

TEST(RewardsServiceResourceTest, TheBuiltInServiceFliesEveryCollectTypeWithAKnownSound) {
    // Declared before the resources are attached, so that the final check for error lines covers
    // the whole load.
    Tovu::Testing::TestLogCapture capture;
    BuiltInResources resources;
    auto service = RewardsService::Load();
    ASSERT_NE(service, nullptr);
    // A second Load has to return the same object; otherwise run-time state such as the raised
    // items would be split between copies.
    EXPECT_EQ(RewardsService::Load(), service) << "one shared asset";
    // Compares pointers, not contents: the service has to read the very model that is shared under
    // this path.
    EXPECT_EQ(service->claimableRewardsModel, Engine::AssetDatabase::Shared().Load<ClaimableRewardsListModel>(
                                                  RewardsService::kClaimableRewardsPath));
    EXPECT_EQ(service->userModel, Services::SharedAssets::User());
    EXPECT_EQ(service->screenState, Services::SharedAssets::ScreenState());
    EXPECT_FLOAT_EQ(service->rewardCollectDelay, 1.f);
    EXPECT_FLOAT_EQ(service->collectAnimationTimeScale, 1.4f);
    ASSERT_NE(service->typeToTemplateMap, nullptr);
    // The reward views have their templates (checked with the views); gold and spins burst with their
    // particles and fly data.
    EXPECT_FALSE(service->typeToTemplateMap->map.empty());
    EXPECT_EQ(service->GetRewardTemplate(RewardTemplateType::ExplodeGold), BurstParticlePaths::Gold);
    EXPECT_EQ(service->GetRewardTemplate(RewardTemplateType::ExplodeSpin), BurstParticlePaths::Spin);
    for (const char* type : {"gold", "spins"}) {
        SCOPED_TRACE(type);
        const auto data = service->typeToTemplateMap->GetAnimationDataFromRewardType(type);
        // An assertion rather than an expectation, because the pointer is dereferenced right
        // below. The size check on the amounts protects the index in the same way.
        ASSERT_NE(data, nullptr);
        EXPECT_GT(data->duration, 0);
        ASSERT_EQ(data->explodeParams.amount.size(), 3u);
        EXPECT_GE(data->explodeParams.amount[0], 1);
        // Ids in the resource are plain text, so a misspelt one would otherwise go unnoticed until
        // the sound was due. Here it has to be one of the ids the game lists.
        EXPECT_TRUE(std::find_if(Audio::SoundIds::All.begin(), Audio::SoundIds::All.end(),
                                 [&](const char* known) { return data->soundId == known; }) !=
                    Audio::SoundIds::All.end())
            << data->soundId << " is not a sound id";
    }
    EXPECT_EQ(service->typeToTemplateMap->GetAnimationDataFromRewardType("gold")->explodeParams.amount,
              (std::vector<std::int32_t>{10, 3, 10}));

    // "Packs" is left out although it is a fly target: packs fly as the pictures of the multi-pack
    // view, not from a fly template.
    const std::vector<std::string> collectTypes{"Spins",    "AttackerBar", "LooterBar", "DefenderBar",
                                                "Shield1",  "Shield2",     "Shield3",   "TopBarGold",
                                                "SpinsBar", "TopBarSpins", "Shields"};
    for (const auto& type : collectTypes) {
        SCOPED_TRACE(type);
        // The path repeats the collect type exactly, for example "Effects/Fly/TopBarGold" for
        // "TopBarGold", so adding a type to the list also requires a template of that name.
        EXPECT_EQ(service->GetResourcePathFromType(type), "Effects/Fly/" + type);
        const auto id = service->typeToTemplateMap->GetSoundId(type);
        // Has to stop the test when there is no id, since the optional is dereferenced in the
        // search below.
        ASSERT_TRUE(id.has_value());
        EXPECT_TRUE(std::find_if(Audio::SoundIds::All.begin(), Audio::SoundIds::All.end(),
                                 [&](const char* known) { return *id == known; }) !=
                    Audio::SoundIds::All.end())
            << *id << " is not a sound id";
    }
    // The loop accepts any listed sound; these two lines pin the exact one, so swapping two valid
    // ids is noticed.
    EXPECT_EQ(service->typeToTemplateMap->GetSoundId("Spins"), Audio::SoundIds::ReelsFreeSpinsAnimation);
    EXPECT_EQ(service->typeToTemplateMap->GetSoundId("Shields"), Audio::SoundIds::ReelsShieldAdded);
    // Highlight ids are keyed by reward type, not collect type, and the two sets of names differ:
    // "spins" is highlighted as "Spins", though the spins themselves fly to "SpinsBar" or
    // "TopBarSpins".
    EXPECT_EQ(service->typeToTemplateMap->GetHighlightId("gold"), "TopBarGold");
    EXPECT_EQ(service->typeToTemplateMap->GetHighlightId("spins"), "Spins");
    EXPECT_EQ(service->typeToTemplateMap->GetHighlightId("shield"), "Shields");
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tovu::Rewards

#include "covel/services/CovelService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPolling.h"
#include "engine/testing/EngineHarness.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"

namespace Tovu::Covel {
namespace {

namespace fs = std::filesystem;
using Assets::AssetLoader;
using Assets::CovelAssetsService;
using Engine::FakeHttpTransport;
using Engine::HttpMethod;

const std::string kBase = "http://packs.test/bundles";

class Sprite : public Engine::Object {};

bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts) {
        if (t.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

MapItemData Item(const std::string& id, const std::string& bundle, bool isSuper = false) {
    MapItemData item;
    item.id = id;
    item.bundleId = bundle;
    item.isSuper = isSuper;
    return item;
}

// A covel service over a three-covel map, and an asset loader whose packs come from a fake HTTP transport.
class CovelServiceTest : public ::testing::Test {
protected:
    CovelServiceTest() {
        auto transport = std::make_unique<FakeHttpTransport>();
        fake = transport.get();
        http = std::make_unique<Engine::HttpClient>(std::move(transport));
        pollId = Engine::InstallHttpPolling(h.engine(), *http);
        types.RegisterFileLoader(
            ".png", [](const std::string&, const std::string&) { return std::make_shared<Sprite>(); });
        AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry::Shared());
        h.resources->Add("AssetLoader.json",
                         R"({"$type": "AssetLoader", "assetLoaderConfig": {"environment": 3,
                             "url": ")" +
                             kBase + R"("}})");
        std::string pattern = (fs::temp_directory_path() / "tovu-covel-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({http.get(), root / "cache", root / "shipped", &h.engine(), &types});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);

        service.userModel = std::make_shared<User::UserModel>();
        service.claimableRewardsModel = std::make_shared<Rewards::ClaimableRewardsListModel>();
        service.nextLootTarget = std::make_shared<User::NextLootModel>();
        service.dictionaryConfig = std::make_shared<Dictionary::DictionaryConfig>();
        service.userModel->mapConfig->value.covels = {Item("c1", "b1"), Item("c2", "b2", true),
                                                      Item("c3", "b3")};
        SetActive("c2");
    }
    ~CovelServiceTest() override {
        service.Dispose();
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
        h.engine().RemovePhaseHandler(pollId);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void SetActive(const std::string& id) { service.userModel->covelConfig->value.id = id; }

    // Initialises the loader with every pack of the three covels and serves one asset in each on request.
    void InitPacks() {
        std::string manifest = "{";
        for (const char* b : {"b1", "b2", "b3"}) {
            for (const char* scope : {"buildings", "reels"}) {
                manifest +=
                    std::string(manifest.size() > 1 ? "," : "") + "\"" + b + "/" + scope + "\": \"1\"";
            }
            manifest += std::string(",\"map/") + b + "\": \"1\"";
        }
        manifest += "}";
        fake->EnqueueReply(HttpMethod::Get, kBase + "/manifest.json", 200, manifest);
        auto p = AssetLoader::Instance()->Initialize(false, "");
        h.RunUntil([&] { return !p.IsPending(); }, 1);
        ASSERT_TRUE(p.IsResolved());
    }
    void ServePack(const std::string& name) {
        fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/a.png", 200, "PNG");
        fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/index.json", 200,
                           R"({"assets": [{"name": "a", "file": "a.png"}]})");
    }
    std::size_t RequestsFor(const std::string& pack) const {
        std::size_t n = 0;
        for (const auto& r : fake->requests()) {
            n += r.url == kBase + "/" + pack + "/index.json" ? 1 : 0;
        }
        return n;
    }
    void Settle() { h.RunFor(0.5); }

    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    FakeHttpTransport* fake = nullptr;
    std::unique_ptr<Engine::HttpClient> http;
    Engine::Engine::HandlerId pollId = 0;
    Engine::AssetTypeRegistry types;
    fs::path root;
    CovelService service;
};

TEST_F(CovelServiceTest, LookupsFollowTheActiveCovelOnTheMap) {
    struct Case {
        std::string active;
        int index;
        std::string bundle;
        std::optional<std::string> next;
    };
    const Case cases[] = {
        {"c1", 0, "b1", "b2"},
        {"c2", 1, "b2", "b3"},
        {"c3", 2, "b3", std::nullopt},  // the last covel has no next one
        {"elsewhere", -1, "", "b1"},    // not on the map: the "next" covel is the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        SetActive(c.active);
        EXPECT_EQ(service.ActiveCovelIndex(), c.index);
        EXPECT_EQ(service.PreviousCovelIndex(), c.index - 1);
        EXPECT_EQ(service.CurrentCovelBundleId(), c.bundle);
        EXPECT_EQ(service.GetNextCovelBundleId(service.ActiveCovelIndex()), c.next);
    }
    EXPECT_EQ(service.GetCovelBundleId("c3"), "b3");
    EXPECT_EQ(service.GetCovelBundleId("nope"), "");
    EXPECT_EQ(service.GetCovelBundleId(7), "");
    EXPECT_TRUE(service.IsSuperCovel(1));
    EXPECT_FALSE(service.IsSuperCovel(0));
    EXPECT_FALSE(service.IsSuperCovel(-1));
    EXPECT_EQ(service.CovelIds(), (std::vector<std::string>{"c1", "c2", "c3"}));

    auto ids = service.BundleIds();
    ids.clear();
    EXPECT_EQ(service.BundleIds().size(), 3u);

    // Without a player model or map nothing is on the map.
    CovelService bare;
    EXPECT_EQ(bare.ActiveCovelIndex(), -1);
    EXPECT_EQ(bare.CurrentCovelBundleId(), "");
    EXPECT_EQ(bare.GetNextCovelBundleId(-1), std::nullopt);
}

TEST_F(CovelServiceTest, AnOwnMapConfigTakesPrecedenceOverThePlayersMap) {
    service.covelsConfig = std::make_shared<User::CovelsMapConfig>();
    service.covelsConfig->value.covels = {Item("c2", "other")};
    EXPECT_EQ(service.ActiveCovelIndex(), 0);
    EXPECT_EQ(service.CurrentCovelBundleId(), "other");
}

TEST_F(CovelServiceTest, TitlesComeFromTheCovelNamesTexts) {
    ASSERT_TRUE(service.dictionaryConfig->LoadFromJson(
        R"({"items": [{"id": "CovelNames", "items": [{"key": "b2", "value": "Sunny Bay"}]}]})"));
    EXPECT_EQ(service.GetCovelTitle(1), "Sunny Bay");
    EXPECT_EQ(service.GetCovelTitle(std::string("b2")), "Sunny Bay");
    EXPECT_EQ(service.GetCovelTitle(0), std::nullopt);
    EXPECT_EQ(service.GetCovelTitle(9), std::nullopt);
}

TEST_F(CovelServiceTest, CachingAnEmptyPackIdIsLoggedAndLoadsNothing) {
    service.CacheCovel(std::string());
    EXPECT_TRUE(AnyContains(capture.AllRawTexts(), "Could not cache covel with bundle id: "));
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(CovelServiceTest, CachingFailuresAreLoggedNeverThrown) {
    int unhandled = 0;
    Engine::PromiseBase::UnhandledRejection().Add([&](const std::exception_ptr&) { ++unhandled; });
    // The loader is not initialised: every pack request fails.
    ASSERT_NO_THROW(service.CacheNextCovel());
    ASSERT_NO_THROW(service.CacheCovel(0));
    Settle();
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Caching covel b3 failed"));
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Caching covel b1 failed"));
    EXPECT_EQ(unhandled, 0);
}

TEST_F(CovelServiceTest, CacheNextCovelLoadsTheNextCovelAndNothingOnTheLast) {
    InitPacks();
    ServePack("b3/buildings");
    ServePack("b3/reels");
    service.CacheNextCovel();
    Settle();
    EXPECT_EQ(RequestsFor("b3/buildings"), 1u);
    EXPECT_EQ(RequestsFor("b3/reels"), 1u);
    EXPECT_TRUE(AssetLoader::IsBundleCached("b3/buildings"));
    // Cached, then unloaded again: it is not the current covel.
    EXPECT_EQ(AssetLoader::Instance()->manager()->LoadedPack("b3/buildings"), nullptr);

    SetActive("c3");
    const auto before = fake->requests().size();
    service.CacheNextCovel();
    Settle();
    EXPECT_EQ(fake->requests().size(), before);
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());
}

TEST_F(CovelServiceTest, SwitchingResolvesEvenWhenThePacksFailToLoad) {
    auto all = service.SwitchToCurrentCovel(false);
    auto buildings = service.SwitchToCurrentCovelBuildings(false);
    Settle();
    EXPECT_TRUE(all.IsResolved());
    EXPECT_TRUE(buildings.IsResolved());
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Switching to covel b2 failed"));
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error),
                            "Switching to the buildings of covel b2 failed"));

    // Not on the map: nothing to load, logged, still resolved.
    SetActive("elsewhere");
    EXPECT_TRUE(service.SwitchToCurrentCovel(true).IsResolved());
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), CovelService::kNotOnMapMessage));
}

TEST_F(CovelServiceTest, SwitchToCurrentCovelUnloadsTheOldCovelAndMakesTheActiveOneCurrent) {
    InitPacks();
    ServePack("b1/buildings");
    ServePack("b1/reels");
    auto first = CovelAssetsService::LoadCovel("b1", true);
    Settle();
    ASSERT_TRUE(first.IsResolved());

    ServePack("b2/buildings");
    ServePack("b2/reels");
    auto p = service.SwitchToCurrentCovel(true);
    Settle();
    ASSERT_TRUE(p.IsResolved());
    EXPECT_EQ(CovelAssetsService::CurrentCovelBundleId(), "b2");
    auto* m = AssetLoader::Instance()->manager();
    EXPECT_EQ(m->LoadedPack("b1/buildings"), nullptr);
    EXPECT_NE(m->LoadedPack("b2/buildings"), nullptr);
    EXPECT_NE(m->LoadedPack("b2/reels"), nullptr);
}

TEST_F(CovelServiceTest, PreloadCachesAValidLootTargetAndFollowsItsUpdatesUntilDisposed) {
    InitPacks();
    for (const char* b : {"b1", "b2", "b3"}) {
        ServePack(std::string("map/") + b);
    }
    User::NextLootTargetData target;
    target.covel = User::BaseCovelData{};
    target.covel->id = "c3";
    target.displayName = "Rival";
    target.profileImageUrl = "https://pics.test/r.png";
    target.lootAmount = 0;  // not valid: not cached at preload
    service.nextLootTarget->SetValue(target);

    service.PreloadCovels();
    Settle();
    EXPECT_EQ(RequestsFor("b3/buildings"), 0u);
    EXPECT_EQ(RequestsFor("map/b1"), 1u);
    EXPECT_EQ(RequestsFor("map/b3"), 1u);
    EXPECT_TRUE(service.IsFollowingLootTarget());

    // Every later update is cached, whatever its amount.
    ServePack("b3/buildings");
    ServePack("b3/reels");
    service.nextLootTarget->SetAndNotify(target);
    Settle();
    EXPECT_EQ(RequestsFor("b3/buildings"), 1u);

    // A second preload does not double the subscription.
    service.PreloadCovels();
    EXPECT_EQ(service.nextLootTarget->Updated.Count(), 1u);

    service.Dispose();
    EXPECT_FALSE(service.IsFollowingLootTarget());
    EXPECT_EQ(service.nextLootTarget->Updated.Count(), 0u);
}

TEST_F(CovelServiceTest, PreloadCachesTheLootTargetsCovelAtOnceWhenItIsValid) {
    User::NextLootTargetData target;
    target.covel = User::BaseCovelData{};
    target.covel->id = "c1";
    target.displayName = "Rival";
    target.profileImageUrl = "https://pics.test/r.png";
    target.lootAmount = 50;
    service.nextLootTarget->SetValue(target);
    service.PreloadCovels();
    Settle();
    // The loader is not initialised, so the attempt shows as a logged failure for that covel's packs.
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Caching covel b1 failed"));
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Preloading the map packs failed"));
}

TEST_F(CovelServiceTest, NewCovelRewardsResolveAtOnceWithNothingWaitingAndElseAreNotSupported) {
    auto none = service.ShowNewCovelRewardsIfNeeded();  // the active covel is a super covel
    EXPECT_TRUE(none.IsResolved());

    Rewards::ClaimableRewards other;
    other.source = "welcomePack";
    other.claimToken = "t";
    service.claimableRewardsModel->SetValue({other});
    EXPECT_TRUE(service.ShowNewCovelRewardsIfNeeded().IsResolved());

    Rewards::ClaimableRewards waiting;
    waiting.source = "covelComplete";
    waiting.claimToken = "t2";
    service.claimableRewardsModel->SetValue({other, waiting});
    auto p = service.ShowNewCovelRewardsIfNeeded();
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(p.error()));
}

TEST(CovelServiceAssetTest, LoadFillsMissingReferencesWithTheSharedObjects) {
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    h.resources->Add("CovelService.json", R"({"$type": "CovelService"})");
    auto shared = std::make_shared<User::UserModel>();
    Engine::AssetDatabase::Shared().Register(CovelService::kUserModelPath, shared);

    auto service = CovelService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->userModel, shared);
    ASSERT_NE(service->claimableRewardsModel, nullptr);
    EXPECT_EQ(service->claimableRewardsModel,
              Engine::AssetDatabase::Shared().Load<Rewards::ClaimableRewardsListModel>(
                  CovelService::kClaimableRewardsPath));
    EXPECT_NE(service->nextLootTarget, nullptr);
    EXPECT_NE(service->dictionaryConfig, nullptr);
    EXPECT_EQ(CovelService::Load(), service);
    EXPECT_EQ(std::string(CovelService::kTypeName), "CovelService");
}

TEST(CovelServiceAssetTest, ThePlayerModelIsNeverMadeHereButFoundOnceItExists) {
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    h.resources->Add("CovelService.json", R"({"$type": "CovelService"})");
    auto service = CovelService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->userModel, nullptr);
    EXPECT_FALSE(Engine::AssetDatabase::Shared().IsLoaded(CovelService::kUserModelPath));
    EXPECT_EQ(service->ActiveCovelIndex(), -1);

    auto player = std::make_shared<User::UserModel>();
    player->mapConfig->value.covels = {Item("c1", "b1"), Item("c2", "b2")};
    player->covelConfig->value.id = "c2";
    Engine::AssetDatabase::Shared().Register(CovelService::kUserModelPath, player);
    EXPECT_EQ(service->ActiveCovelIndex(), 1);
    EXPECT_EQ(service->CurrentCovelBundleId(), "b2");
}

}  // namespace
}  // namespace Tovu::Covel

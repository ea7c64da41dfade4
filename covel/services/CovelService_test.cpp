/*
 * Checks how the covel service turns the player's map and active covel into pack ids, titles, pack
 * loading and reward or welcome popups. The fixture puts the service over a small map and lets the
 * real asset loader fetch packs through a fake HTTP transport, so a test queues its replies, calls
 * the service and then runs the engine until the promises settle. Tests that skip the loader's
 * initialisation use that as their failure case, since every pack request then fails. A derived
 * fixture adds a popup service and a dialog scene for the welcome popup, and the last tests load
 * the service as an asset to see how it finds its shared models.
 */
#include "covel/services/CovelService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/popups/PopupHolder.h"
#include "core/popups/PopupService.h"
#include "core/testing/TestLogCapture.h"
#include "covel/popups/CovelPopupTemplates.h"
#include "covel/popups/SuperCovelWelcomePopup.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPolling.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"

namespace Tovu::Covel {
namespace {

namespace fs = std::filesystem;
using Assets::AssetLoader;
using Assets::CovelAssetsService;
using Engine::FakeHttpTransport;
using Engine::HttpMethod;

// Replies are queued under full addresses, so the index of b2's buildings has to be queued as
// kBase + "/b2/buildings/index.json".
const std::string kBase = "http://packs.test/bundles";

// Matches a part of a text, so a test can check the telling words of a log line without fixing the
// rest. An empty list gives false.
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
        // The raw pointer is taken before the transport moves into the client, which then owns it.
        // It stays valid only as long as http does.
        fake = transport.get();
        http = std::make_unique<Engine::HttpClient>(std::move(transport));
        // The handler drives the client from the engine's frames, so replies arrive only while a
        // test runs the harness. The id is kept for its removal in the destructor.
        pollId = Engine::InstallHttpPolling(h.engine(), *http);
        // Any .png becomes a 4 by 2 texture whatever its bytes, so the text "PNG" will do as
        // content and a test can recognise the picture by its width.
        types.RegisterFileLoader(".png", [](const std::string&, const std::string&) {
            return std::make_shared<Engine::Texture2D>(4, 2);
        });
        // The types found in packs go into the fixture's own registry, which the loader gets with
        // its environment. The loader's own type goes into the shared one, because
        // AssetLoader.json is read from the resources and not from a pack.
        RegisterCovelServiceAssetTypes(types);
        AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry::Shared());
        h.resources->Add("AssetLoader.json",
                         R"({"$type": "AssetLoader", "assetLoaderConfig": {"environment": 3,
                             "url": ")" +
                             kBase + R"("}})");
        std::string pattern = (fs::temp_directory_path() / "tovu-covel-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The loader and the current covel id outlive a single test, so both are reset before this
        // test's folders and client take effect.
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({http.get(), root / "cache", root / "shipped", &h.engine(), &types});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);

        service.userModel = std::make_shared<User::UserModel>();
        service.claimableRewardsModel = std::make_shared<Rewards::ClaimableRewardsListModel>();
        service.nextLootTarget = std::make_shared<User::NextLootModel>();
        service.dictionaryConfig = std::make_shared<Dictionary::DictionaryConfig>();
        // Positions are 0 to 2 and only position 1 is super. The covel ids (c) and pack ids (b)
        // differ on purpose, so a mix-up of the two shows.
        service.userModel->mapConfig->value.covels = {Item("c1", "b1"), Item("c2", "b2", true),
                                                      Item("c3", "b3")};
        // A test that sets no active covel therefore works on the super covel, with b1 before it
        // and b3 after it.
        SetActive("c2");
    }
    // The poll handler is removed while the client still exists, because the handler refers to it.
    // The members are destroyed only after this body has run.
    ~CovelServiceTest() override {
        service.Dispose();
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
        h.engine().RemovePhaseHandler(pollId);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Only the id is set; the service looks up the position itself, so an id that is not on the
    // map gives position -1.
    void SetActive(const std::string& id) { service.userModel->covelConfig->value.id = id; }
    // Packs once fetched stay in the download cache, so a case that needs other pack contents for the super
    // covel gives it another pack id.
    void SetSuperBundle(const std::string& bundle) {
        // Position 1 keeps its id c2 and its super flag; only the pack changes. The manifest of
        // InitPacks() lists b4 and b5 for this use.
        service.userModel->mapConfig->value.covels[1].bundleId = bundle;
    }

    // Initialises the loader with every pack of the three covels and serves one asset in each on request.
    void InitPacks() {
        // The manifest must list a pack before the loader can be asked for it. Each of the five
        // ids gets three entries, such as "b1/buildings", "b1/reels" and "map/b1", so 15 in all.
        std::string manifest = "{";
        for (const char* b : {"b1", "b2", "b3", "b4", "b5"}) {
            for (const char* scope : {"buildings", "reels"}) {
                // A size of 1 means only the opening brace is there, so the first entry gets no
                // comma. The map entry below can always begin with one, as two entries come before
                // it.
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
    // Replies are queued by address, so the asset may be queued before the index that names it.
    // The pack holds no SuperCovelAssetsConfig, so it also stands for a super covel without its
    // assets.
    void ServePack(const std::string& name) {
        fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/a.png", 200, "PNG");
        fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/index.json", 200,
                           R"({"assets": [{"name": "a", "file": "a.png"}]})");
    }
    // Serves a pack with the given files, each asset named after its file without the extension.
    void ServeFiles(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        std::string index = R"({"assets": [)";
        for (const auto& [file, content] : files) {
            fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/" + file, 200, content);
            // The name is cut at the last dot: "welcome.png" is listed as name "welcome" with file
            // "welcome.png". The index still ends in "[" before the first entry, which is how that
            // entry goes without a comma.
            index += std::string(index.back() == '[' ? "" : ",") + R"({"name": ")" +
                     file.substr(0, file.rfind('.')) + R"(", "file": ")" + file + R"("})";
        }
        fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/index.json", 200, index + "]}");
    }
    // The buildings pack of a super covel with its assets config (and the welcome picture it names).
    void ServeSuperAssets(const std::string& bundle, const std::string& welcome, bool withPicture = true) {
        std::vector<std::pair<std::string, std::string>> files = {
            {"SuperCovelAssetsConfig.json",
             R"({"$type": "SuperCovelAssets", "welcomeCovelTexture": ")" + welcome +
                 R"(", "newCovelGraphics": "Covels/NewGraphics", "newCovelMessage": "A super covel!",
                 "completeCovelGraphics": "Covels/DoneGraphics", "completeSuperText": "All done"})"}};
        // With withPicture false the config names a picture that the pack lacks, which is a
        // different case from a config that names none.
        if (withPicture && !welcome.empty()) {
            files.push_back({welcome + ".png", "PNG"});
        }
        ServeFiles(bundle + "/buildings", files);
    }
    void WaitForClaim(const std::string& source) {
        Rewards::ClaimableRewards waiting;
        waiting.source = source;
        waiting.claimToken = "token-" + source;
        // The list is copied, extended and set again, so claims already waiting stay and the
        // change goes through the model's own setter.
        auto list = service.claimableRewardsModel->value;
        list.push_back(waiting);
        service.claimableRewardsModel->SetValue(list);
    }
    // The collect popups the service asked for, answered at once.
    void RecordCollectPopups() {
        // The resolved promise stands for a player who collects at once. The claim itself is not
        // taken off the list, so it keeps waiting for the next call.
        service.showCollectPopup = [this](const CovelCollectPopupData& data) {
            collectPopups.push_back(data);
            return Engine::Promise<>::Resolved();
        };
    }
    bool ErrorLogged(const std::string& part) const {
        return AnyContains(capture.Console(Engine::LogType::Error), part);
    }
    // Counts only requests for the pack's index, so a pack fetched once counts as 1 however many
    // assets it has.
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
    // Not owned: the transport belongs to http.
    FakeHttpTransport* fake = nullptr;
    std::unique_ptr<Engine::HttpClient> http;
    Engine::Engine::HandlerId pollId = 0;
    // The loader environment points to this registry, so the destructor clears the environment
    // before the member goes.
    Engine::AssetTypeRegistry types;
    fs::path root;
    CovelService service;
    std::vector<CovelCollectPopupData> collectPopups;
};

TEST_F(CovelServiceTest, LookupsFollowTheActiveCovelOnTheMap) {
    struct Case {
        std::string active;
        int index;
        std::string bundle;
        std::optional<std::string> next;
    };
    // For "elsewhere" the position is -1, so the previous one is -2 and the next is -1 + 1 = 0,
    // which gives b1.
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
    // A string is taken as a covel id and a number as a map position. Both answer with an empty
    // string when nothing is found.
    EXPECT_EQ(service.GetCovelBundleId("c3"), "b3");
    EXPECT_EQ(service.GetCovelBundleId("nope"), "");
    EXPECT_EQ(service.GetCovelBundleId(7), "");
    EXPECT_EQ(service.GetCovelBundleId(0), "b1");
    EXPECT_TRUE(service.IsSuperCovel(1));
    EXPECT_FALSE(service.IsSuperCovel(0));
    EXPECT_FALSE(service.IsSuperCovel(-1));
    EXPECT_EQ(service.CovelIds(), (std::vector<std::string>{"c1", "c2", "c3"}));

    // Changing the returned list must not reach the map behind the service.
    auto ids = service.BundleIds();
    ids.clear();
    EXPECT_EQ(service.BundleIds().size(), 3u);

    // Without a player model or map nothing is on the map.
    CovelService bare;
    // An empty map has no position 0 either, so asking for the covel after -1 gives nothing here,
    // where the three-covel map gave b1.
    EXPECT_EQ(bare.ActiveCovelIndex(), -1);
    EXPECT_EQ(bare.CurrentCovelBundleId(), "");
    EXPECT_EQ(bare.GetNextCovelBundleId(-1), std::nullopt);
}

// The active id still comes from the player model, but its position comes from the service's own
// map: c2 is at 1 on the player's map and at 0 here.
TEST_F(CovelServiceTest, AnOwnMapConfigTakesPrecedenceOverThePlayersMap) {
    service.covelsConfig = std::make_shared<User::CovelsMapConfig>();
    service.covelsConfig->value.covels = {Item("c2", "other")};
    EXPECT_EQ(service.ActiveCovelIndex(), 0);
    EXPECT_EQ(service.CurrentCovelBundleId(), "other");
}

TEST_F(CovelServiceTest, TitlesComeFromTheCovelNamesTexts) {
    ASSERT_TRUE(service.dictionaryConfig->LoadFromJson(
        R"({"items": [{"id": "CovelNames", "items": [{"key": "b2", "value": "Sunny Bay"}]}]})"));
    // Titles are keyed by pack id: position 1 is covel c2, whose pack b2 has the text. The string
    // form takes the pack id itself, unlike GetCovelBundleId, whose string is a covel id.
    EXPECT_EQ(service.GetCovelTitle(1), "Sunny Bay");
    EXPECT_EQ(service.GetCovelTitle(std::string("b2")), "Sunny Bay");
    // Position 0 is on the map but b1 has no text, and position 9 is not on the map. Both give no
    // title, so a caller cannot tell the two apart.
    EXPECT_EQ(service.GetCovelTitle(0), std::nullopt);
    EXPECT_EQ(service.GetCovelTitle(9), std::nullopt);
}

TEST_F(CovelServiceTest, CachingAnEmptyPackIdIsLoggedAndLoadsNothing) {
    // The explicit std::string selects the form that takes a pack id, not the one that takes a
    // position.
    service.CacheCovel(std::string());
    EXPECT_TRUE(AnyContains(capture.AllRawTexts(), "Could not cache covel with bundle id: "));
    EXPECT_TRUE(fake->requests().empty());
}

// Caching runs in the background and hands its caller no promise, so the service has to catch and
// log every failure itself. With c2 active the next covel is b3, and position 0 is b1.
TEST_F(CovelServiceTest, CachingFailuresAreLoggedNeverThrown) {
    int unhandled = 0;
    Engine::PromiseBase::UnhandledRejection().Add([&](const std::exception_ptr&) { ++unhandled; });
    // The loader is not initialised: every pack request fails.
    ASSERT_NO_THROW(service.CacheNextCovel());
    ASSERT_NO_THROW(service.CacheCovel(0));
    Settle();
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Caching covel b3 failed"));
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Caching covel b1 failed"));
    // A rejection that nobody handled would have reached the global hook and been counted.
    EXPECT_EQ(unhandled, 0);
}

TEST_F(CovelServiceTest, CacheNextCovelLoadsTheNextCovelAndNothingOnTheLast) {
    InitPacks();
    ServePack("b3/buildings");
    ServePack("b3/reels");
    // The active covel is at position 1, so the pack id comes from position 2. Both its buildings
    // and its reels are fetched.
    service.CacheNextCovel();
    Settle();
    EXPECT_EQ(RequestsFor("b3/buildings"), 1u);
    EXPECT_EQ(RequestsFor("b3/reels"), 1u);
    EXPECT_TRUE(AssetLoader::IsBundleCached("b3/buildings"));
    // Cached, then unloaded again: it is not the current covel.
    EXPECT_EQ(AssetLoader::Instance()->manager()->LoadedPack("b3/buildings"), nullptr);

    SetActive("c3");
    // The requests made so far are counted first, so any request for a covel after the last would
    // show as a difference.
    const auto before = fake->requests().size();
    service.CacheNextCovel();
    Settle();
    EXPECT_EQ(fake->requests().size(), before);
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());
}

// A failed switch is logged and still resolves, so a caller waiting on the promise is not stopped
// by a missing pack.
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
    // Checked without Settle(): with no position there is no pack to ask for, so the promise is
    // resolved on return.
    EXPECT_TRUE(service.SwitchToCurrentCovel(true).IsResolved());
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), CovelService::kNotOnMapMessage));
}

TEST_F(CovelServiceTest, SwitchToCurrentCovelUnloadsTheOldCovelAndMakesTheActiveOneCurrent) {
    InitPacks();
    ServePack("b1/buildings");
    ServePack("b1/reels");
    // Loads b1 directly, so that the switch has an old covel to unload.
    auto first = CovelAssetsService::LoadCovel("b1", true);
    Settle();
    ASSERT_TRUE(first.IsResolved());

    ServePack("b2/buildings");
    ServePack("b2/reels");
    auto p = service.SwitchToCurrentCovel(true);
    Settle();
    ASSERT_TRUE(p.IsResolved());
    // The switch must do three things: record b2 as current, release b1's pack and keep both of
    // b2's packs loaded.
    EXPECT_EQ(CovelAssetsService::CurrentCovelBundleId(), "b2");
    auto* m = AssetLoader::Instance()->manager();
    EXPECT_EQ(m->LoadedPack("b1/buildings"), nullptr);
    EXPECT_NE(m->LoadedPack("b2/buildings"), nullptr);
    EXPECT_NE(m->LoadedPack("b2/reels"), nullptr);
}

// Preloading fetches the map packs, caches the loot target's covel and subscribes to the target.
// The validity check applies only to the target found at preload, not to later updates.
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
    // Set before PreloadCovels(), so no subscription exists yet that could react to it.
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
    // The same target is sent again, still with amount 0, so the fetch of b3 can only come from
    // the notification.
    service.nextLootTarget->SetAndNotify(target);
    Settle();
    EXPECT_EQ(RequestsFor("b3/buildings"), 1u);

    // A second preload does not double the subscription.
    service.PreloadCovels();
    // Two subscriptions would cache the covel twice on every update and leave one behind on
    // disposal.
    EXPECT_EQ(service.nextLootTarget->Updated.Count(), 1u);

    // The model is shared and can outlive the service, so disposing must remove the subscription;
    // a later update would otherwise call into a service that is gone.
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
    // An amount of 50 makes the target valid, where 0 in the test before did not. Covel id c1
    // leads to pack b1, the one named in the log.
    target.lootAmount = 50;
    service.nextLootTarget->SetValue(target);
    service.PreloadCovels();
    Settle();
    // The loader is not initialised, so the attempt shows as a logged failure for that covel's packs.
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Caching covel b1 failed"));
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Preloading the map packs failed"));
}

TEST_F(CovelServiceTest, NewCovelRewardsWaitForACovelCompleteClaim) {
    RecordCollectPopups();
    EXPECT_TRUE(service.ShowNewCovelRewardsIfNeeded().IsResolved());  // the active covel is a super covel

    Rewards::ClaimableRewards other;
    other.source = "welcomePack";
    other.claimToken = "t";
    // A claim is waiting now, but its source is not "covelComplete", so it must not open the
    // popup.
    service.claimableRewardsModel->SetValue({other});
    EXPECT_TRUE(service.ShowNewCovelRewardsIfNeeded().IsResolved());
    EXPECT_TRUE(collectPopups.empty());

    // Waiting, but nobody gave the service a way to open the collect popup.
    service.showCollectPopup = nullptr;
    // A plain covel needs nothing from a pack, so the rejection can only come from the missing
    // callback and not from the loader, which is not initialised here.
    SetActive("c1");
    WaitForClaim("covelComplete");
    auto p = service.ShowNewCovelRewardsIfNeeded();
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::InvalidOperationException>(p.error()));
}

TEST_F(CovelServiceTest, NewCovelRewardsShowThePlainOrTheSuperPopupWithTheCovelsTexts) {
    InitPacks();
    ASSERT_TRUE(service.dictionaryConfig->LoadFromJson(R"({"items": [
        {"id": "CovelNames", "items": [{"key": "b1", "value": "Sunny Bay"}, {"key": "b2", "value": "Gold Reef"}]},
        {"id": "CovelAndMap", "items": [{"key": "new_covel_header", "value": "New covel!"}]}]})"));
    RecordCollectPopups();
    // One claim is enough for all the cases below, since the recorder never takes it off the list.
    WaitForClaim("covelComplete");
    using Kind = CovelCollectPopupData::Kind;
    struct Case {
        const char* what;
        std::string active;
        std::string superBundle;
        bool withAssets;
        Kind kind;
        std::string ribbon, subtitle, graphics;
    };
    // The last case uses pack b4 because b2 is in the cache with its config by then. b4 has no
    // text under "CovelNames" either, so its ribbon is empty along with the texts from the config.
    const Case cases[] = {
        {"plain covel", "c1", "b2", false, Kind::TapToCollect, "Sunny Bay", "", ""},
        {"super covel", "c2", "b2", true, Kind::SuperNewCovelRewards, "Gold Reef", "A super covel!",
         "Covels/NewGraphics"},
        {"super covel without its assets", "c2", "b4", false, Kind::SuperNewCovelRewards, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        collectPopups.clear();
        SetActive(c.active);
        SetSuperBundle(c.superBundle);
        if (c.active == "c2") {
            if (c.withAssets) {
                // The config names no welcome picture, since the reward popup takes only its
                // message and graphics.
                ServeSuperAssets(c.superBundle, "");
            } else {
                ServePack(c.superBundle + "/buildings");
            }
        }
        auto p = service.ShowNewCovelRewardsIfNeeded();
        Settle();
        // A super covel whose pack loads but holds no config still gets its popup, only without
        // the extra texts. A pack that cannot be loaded at all is a rejection instead, as the next
        // test shows.
        ASSERT_TRUE(p.IsResolved());
        ASSERT_EQ(collectPopups.size(), 1u);
        const CovelCollectPopupData& shown = collectPopups[0];
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.claimableSource, "covelComplete");
        EXPECT_EQ(shown.title, "New covel!");
        EXPECT_FALSE(shown.showCollectTargets);
        EXPECT_TRUE(shown.showConfetti);
        EXPECT_EQ(shown.ribbonSubtitle, c.ribbon);
        EXPECT_EQ(shown.subtitle, c.subtitle);
        EXPECT_EQ(shown.extraGraphics, c.graphics);
    }
}

// Unlike the welcome popup, which logs a load failure and goes on, the rewards pass the failure to
// the caller and open no popup.
TEST_F(CovelServiceTest, NewCovelRewardsOfASuperCovelWhosePackCannotBeHadAreRejected) {
    RecordCollectPopups();
    WaitForClaim("covelComplete");
    auto p = service.ShowNewCovelRewardsIfNeeded();  // the loader is not initialised
    Settle();
    EXPECT_TRUE(p.IsRejected());
    EXPECT_TRUE(collectPopups.empty());
}

TEST_F(CovelServiceTest, SuperCovelCompleteRewardsShowOnlyForAFinishedSuperCovel) {
    InitPacks();
    ASSERT_TRUE(service.dictionaryConfig->LoadFromJson(R"({"items": [{"id": "CovelAndMap", "items": [
        {"key": "super_covel", "value": "Super!"}, {"key": "super_covel_complete", "value": "Completed"}]}]})"));
    // The popup and the top bar event write to one list, so their order can be checked: the top
    // bar has to be shown before the popup opens.
    std::vector<std::string> order;
    service.showCollectPopup = [&](const CovelCollectPopupData& data) {
        order.push_back("popup");
        collectPopups.push_back(data);
        return Engine::Promise<>::Resolved();
    };
    service.toggleTopBarEvent = std::make_shared<Core::Events::GameEventArg>();
    service.toggleTopBarEvent->RegisterListener([&](const std::any& shown) {
        // The event must carry a bool; std::any_cast throws on any other type.
        order.push_back(std::any_cast<bool>(shown) ? "top bar shown" : "top bar hidden");
    });

    // Nothing waits: nothing shows, even for the super covel.
    EXPECT_TRUE(service.ShowSuperCovelCompleteRewardsIfNeeded(1).IsResolved());
    // From here on the claim waits, so only the super flag of the given position decides.
    WaitForClaim("superCovelComplete");
    // A covel that is not super: nothing shows although the claim waits.
    EXPECT_TRUE(service.ShowSuperCovelCompleteRewardsIfNeeded(0).IsResolved());
    EXPECT_TRUE(order.empty());

    ServeSuperAssets("b2", "");
    // The position is passed in and need not be the active covel: the caller asks about the covel
    // just finished, which is usually the one before.
    auto p = service.ShowSuperCovelCompleteRewardsIfNeeded(1);
    Settle();
    ASSERT_TRUE(p.IsResolved());
    EXPECT_EQ(order, (std::vector<std::string>{"top bar shown", "popup"}));
    ASSERT_EQ(collectPopups.size(), 1u);
    CovelCollectPopupData expected;
    expected.kind = CovelCollectPopupData::Kind::SuperNewCovelRewards;
    expected.claimableSource = "superCovelComplete";
    expected.title = "Super!";
    expected.ribbonSubtitle = "Completed";
    expected.subtitle = "All done";
    expected.extraGraphics = "Covels/DoneGraphics";
    // The whole record is compared, so every field not set above must have kept its default.
    EXPECT_EQ(collectPopups[0], expected);
}

// Each lookup has to check its range before it reads the map, answer with its empty value and log
// its own name or the failing id, so the log tells which call went wrong.
TEST_F(CovelServiceTest, AnIdOrPositionNotOnTheMapIsNeverLookedUp) {
    RecordCollectPopups();
    WaitForClaim("superCovelComplete");
    struct Case {
        const char* what;
        std::function<bool()> answersEmpty;
        std::string errorPart;
    };
    const Case cases[] = {
        {"bundle id at -1", [&] { return service.GetCovelBundleId(-1).empty(); },
         "GetCovelBundleId: no covel at map position -1"},
        {"bundle id past the end", [&] { return service.GetCovelBundleId(3).empty(); },
         "no covel at map position 3"},
        {"bundle id of an unknown id", [&] { return service.GetCovelBundleId("nope").empty(); },
         "covel nope is not on the map"},
        {"super at -1", [&] { return !service.IsSuperCovel(-1); },
         "IsSuperCovel: no covel at map position -1"},
        {"title at -1", [&] { return !service.GetCovelTitle(-1).has_value(); },
         "GetCovelTitle: no covel at map position -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so an error logged by an earlier one cannot satisfy this check.
        capture.Clear();
        EXPECT_TRUE(c.answersEmpty());
        EXPECT_TRUE(ErrorLogged(c.errorPart));
    }

    // The player's covel is not on the map: every member built on its position takes its failure path.
    SetActive("elsewhere");
    capture.Clear();
    EXPECT_EQ(service.CurrentCovelBundleId(), "");
    EXPECT_TRUE(ErrorLogged("CurrentCovelBundleId: no covel at map position -1"));
    // ActiveCovelIndex() is -1 here, and the caller passes it on unchecked. CacheCovel has to stop
    // at the empty pack id and log that it cannot cache.
    service.CacheCovel(service.ActiveCovelIndex());
    EXPECT_TRUE(AnyContains(capture.AllRawTexts(), CovelService::kCannotCacheMessage));
    EXPECT_TRUE(service.SwitchToCurrentCovelBuildings(false).IsResolved());
    EXPECT_TRUE(service.ShowSuperCovelWelcomePopupIfNeeded().IsResolved());
    EXPECT_TRUE(service.ShowSuperCovelCompleteRewardsIfNeeded(-1).IsResolved());
    // The map icon is the exception in this group: its caller needs an asset, so an unknown id is
    // a rejection and not a quiet resolve.
    auto icon = service.GetMapIconAsset("elsewhere");
    EXPECT_TRUE(icon.IsRejected());
    Settle();
    // None of the calls above may get as far as a pack request or a popup.
    EXPECT_TRUE(fake->requests().empty());
    EXPECT_TRUE(collectPopups.empty());
}

TEST_F(CovelServiceTest, SuperCovelAssetsComeFromThatCovelsBuildingsPack) {
    InitPacks();
    ServeSuperAssets("b2", "welcome");
    auto p = service.GetSuperCovelsAssets("b2");
    Settle();
    ASSERT_TRUE(p.IsResolved());
    ASSERT_NE(p.value(), nullptr);
    EXPECT_EQ(p.value()->welcomeCovelTexture, "welcome");
    EXPECT_EQ(p.value()->newCovelMessage, "A super covel!");
    EXPECT_EQ(RequestsFor("b2/buildings"), 1u);

    // Without an id: the current covel's pack, and none current is a failure.
    auto none = service.GetSuperCovelsAssets("");
    EXPECT_TRUE(none.IsRejected());

    // This pack loads but has no config. The promise resolves with null, so callers must check the
    // pointer as well as the rejection.
    ServePack("b1/buildings");
    auto missing = service.GetSuperCovelsAssets("b1");
    Settle();
    ASSERT_TRUE(missing.IsResolved());
    EXPECT_EQ(missing.value(), nullptr);
}

// The welcome popup goes through a real popup service over a dialog scene.
class CovelWelcomeTest : public CovelServiceTest {
protected:
    CovelWelcomeTest() {
        // Watches for rejections that the welcome flow leaves unhandled. The tests expect none,
        // even when loading fails.
        unhandledWatch = Engine::PromiseBase::UnhandledRejection().Subscribe(
            [this](const std::exception_ptr&) { ++unhandled; });
        RegisterCovelPopupTemplates(service.dictionaryConfig);
        h.scene();
        {
            Engine::SceneManager::BuildScope build;
            Engine::Canvas* canvas = Engine::UiFactory::CreateCanvas("DialogCanvas", "Default", 100);
            Engine::GameObject* holderObject =
                Engine::GameObject::CreateUI("PopupHolder", canvas->transform());
            auto* holder = holderObject->AddComponent<Core::UI::PopupHolder>();
            Engine::Image* tint = Engine::UiFactory::CreateImage(
                "Tint", holderObject->transform(), Engine::Vec2(), Engine::Color(0, 0, 0, 0.6f));
            // The tint starts hidden and is handed to the holder as its mask.
            tint->gameObject()->SetActive(false);
            holder->mask = tint->gameObject();
        }
        popups = std::make_shared<UI::PopupService>();
        popups->map = std::make_shared<UI::PopupsTypeToResource>();
        // The popup service finds a popup by the full name of its type, which leads here to the
        // path of a template registered above.
        popups->map->list = {
            {UI::PopupType::Of<SuperCovelWelcomePopup>().fullName, CovelPopupPaths::SuperCovelWelcomePopup}};
        service.popupService = popups;
    }
    SuperCovelWelcomePopup* Popup() const {
        // Gives null when no such popup is in the scene, which the tests read as "not shown" or
        // "closed again".
        return Engine::SceneManager::Instance().FindObjectOfType<SuperCovelWelcomePopup>(false);
    }

    std::shared_ptr<UI::PopupService> popups;
    int unhandled = 0;
    Engine::Subscription unhandledWatch;
};

TEST_F(CovelWelcomeTest, TheWelcomeOfASuperCovelShowsItsPictureUntilClosed) {
    InitPacks();
    ServeSuperAssets("b2", "welcome");
    auto p = service.ShowSuperCovelWelcomePopupIfNeeded();
    Settle();
    ASSERT_NE(Popup(), nullptr);
    // The promise stays pending while the popup is open, so the caller's transition waits until
    // the player closes it.
    ASSERT_TRUE(p.IsPending());
    Engine::Image* picture = Popup()->graphic.Get();
    ASSERT_NE(picture->sprite(), nullptr);
    // The fixture's .png loader makes textures 4 wide, so this width shows that the picture came
    // from the pack.
    EXPECT_EQ(picture->sprite()->texture()->width(), 4);
    EXPECT_TRUE(popups->HasOpenPopups());

    // Closing through the button's own handler must both resolve the waiting promise and remove
    // the popup from the scene.
    Popup()->CloseButtonClicked();
    Settle();
    EXPECT_TRUE(p.IsResolved());
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(unhandled, 0);
}

TEST_F(CovelWelcomeTest, NoWelcomeShowsWhereThereIsNoneToShow) {
    InitPacks();
    struct Case {
        const char* what;
        std::string active;
        std::string superBundle;
        std::function<void(const std::string&)> serve;
    };
    // The super covel cases use three packs, b2, b4 and b5, because a pack once fetched comes from
    // the cache and would bring back the contents of the case before.
    const Case cases[] = {
        {"not a super covel", "c1", "b2", [](const std::string&) {}},
        {"no assets config in the pack", "c2", "b2",
         [&](const std::string& b) { ServePack(b + "/buildings"); }},
        {"no welcome picture named", "c2", "b4", [&](const std::string& b) { ServeSuperAssets(b, ""); }},
        {"the named picture is not in the pack", "c2", "b5",
         [&](const std::string& b) { ServeSuperAssets(b, "welcome", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetActive(c.active);
        SetSuperBundle(c.superBundle);
        c.serve(c.superBundle);
        auto p = service.ShowSuperCovelWelcomePopupIfNeeded();
        Settle();
        // Having no welcome to show is not an error: the promise resolves and the caller goes on.
        EXPECT_TRUE(p.IsResolved());
        EXPECT_EQ(Popup(), nullptr);
    }
    EXPECT_EQ(unhandled, 0);
}

TEST_F(CovelWelcomeTest, AWelcomeWhoseAssetsFailToLoadIsLoggedAndTheTransitionGoesOn) {
    // The loader is not initialised: the buildings pack cannot be had.
    auto p = service.ShowSuperCovelWelcomePopupIfNeeded();
    Settle();
    EXPECT_TRUE(p.IsResolved());
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(ErrorLogged("The welcome assets of super covel b2 did not load"));
    EXPECT_EQ(unhandled, 0);

    // Nor does a welcome without a popup service stop anything.
    InitPacks();
    ServeSuperAssets("b2", "welcome");
    // The pack and its picture are complete this time, so the missing popup service is the only
    // thing that can stop the welcome.
    service.popupService = nullptr;
    auto without = service.ShowSuperCovelWelcomePopupIfNeeded();
    Settle();
    EXPECT_TRUE(without.IsResolved());
    EXPECT_TRUE(ErrorLogged("no popup service"));
}

TEST(CovelServiceAssetTest, LoadFillsMissingReferencesWithTheSharedObjects) {
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    // The asset holds no references at all, so every model the service has after loading was
    // filled in by Load().
    h.resources->Add("CovelService.json", R"({"$type": "CovelService"})");
    auto shared = std::make_shared<User::UserModel>();
    // Registered before Load(), so the service must take this very object and not another one.
    Engine::AssetDatabase::Shared().Register(CovelService::kUserModelPath, shared);

    auto service = CovelService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->userModel, shared);
    ASSERT_NE(service->claimableRewardsModel, nullptr);
    // Nothing was registered under this path, yet the service and the database hold the same
    // object. Other users of the path therefore share the claims with the service.
    EXPECT_EQ(service->claimableRewardsModel,
              Engine::AssetDatabase::Shared().Load<Rewards::ClaimableRewardsListModel>(
                  CovelService::kClaimableRewardsPath));
    EXPECT_NE(service->nextLootTarget, nullptr);
    EXPECT_NE(service->dictionaryConfig, nullptr);
    // A second Load() returns the same service, so its state and subscriptions exist once.
    EXPECT_EQ(CovelService::Load(), service);
    EXPECT_EQ(std::string(CovelService::kTypeName), "CovelService");
}

// An empty player model made here could take the place of the real one, so the service leaves the
// pointer null and registers nothing. Until a player exists, its answers are those of an empty
// map.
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
    // Registered after the service was loaded: the next question has to look the path up again. c2
    // is the second entry, so the position changes from -1 to 1 without another Load().
    Engine::AssetDatabase::Shared().Register(CovelService::kUserModelPath, player);
    EXPECT_EQ(service->ActiveCovelIndex(), 1);
    EXPECT_EQ(service->CurrentCovelBundleId(), "b2");
}

}  // namespace
}  // namespace Tovu::Covel

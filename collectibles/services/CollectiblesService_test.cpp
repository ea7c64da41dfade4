/*
 * Checks the album service, its album model and its tutorial service on an engine harness with a
 * scripted configuration and a fixed covel index. The fixtures register these fakes in the current
 * ServiceLocator and keep shared pointers to them, so a test steers the services by changing a
 * fake between calls. Other tests feed JSON assets to the harness and go through the static Load,
 * and the caching test runs the asset loader over a fake HTTP transport and a temporary directory.
 * Outcomes that leave no value behind are told apart by captured log text and by which Prefs keys
 * exist.
 */
#include "collectibles/services/CollectiblesService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "collectibles/services/CollectiblesFtueService.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/interfaces/NullCovelService.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Prefs.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPolling.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "server/assets/AssetLoader.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Collectibles {
namespace {

using Services::ICollectiblesService;
using Services::IConfigService;
using Services::ICovelService;
using Services::ServiceLocator;

using Collectibles::CollectiblesFtueLocation;
using Collectibles::CollectiblesServiceState;

// Matches a substring, so a check does not depend on what the logger puts around a message. An
// empty list gives false.
bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts) {
        if (t.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Takes the rest of its behaviour from NullCovelService. The index is a public field, so a test
// can move the player after the service has been registered.
class FixedCovelService final : public Services::NullCovelService {
public:
    int index = 0;
    int ActiveCovelIndex() const override { return index; }
    std::string CurrentCovelBundleId() const override { return "b"; }
};

class CollectiblesServiceTest : public ::testing::Test {
protected:
    // The service is constructed directly and not through Load, so its dictionary and rewards
    // model have to be supplied here. The AssetLoader asset carries no loader configuration and
    // nothing in this fixture initialises the loader, a state the bundle caching test relies on.
    // The loader instance is reset here and again in the destructor, to keep it from passing
    // between tests.
    CollectiblesServiceTest() {
        ServiceLocator::Current()->Register<IConfigService>(config);
        ServiceLocator::Current()->Register<ICovelService>(covels);
        service.dictionaryConfig = std::make_shared<Dictionary::DictionaryConfig>();
        service.claimableRewardsModel = std::make_shared<Rewards::ClaimableRewardsListModel>();
        Assets::AssetLoader::RegisterAssetType();
        h.resources->Add("AssetLoader.json", R"({"$type": "AssetLoader"})");
        Assets::AssetLoader::ResetInstanceForTests();
    }
    ~CollectiblesServiceTest() override { Assets::AssetLoader::ResetInstanceForTests(); }

    // Sets the raw text under the key the service reads. It may be invalid JSON on purpose.
    void SetConfig(const std::string& json) { config->values["collectibles_config"] = json; }

    // Declared first, so it is built before the members below and destroyed after them.
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    std::shared_ptr<Testing::ScriptedConfigService> config =
        std::make_shared<Testing::ScriptedConfigService>();
    std::shared_ptr<FixedCovelService> covels = std::make_shared<FixedCovelService>();
    CollectiblesService service;
};

// The covel number is the active index plus one, and the thresholds are compared with that number.
// With "{}" index 0 gives number 1 and Invisible, indexes 1 and 2 give 2 and 3 and Locked, and
// index 3 gives 4 and Active. With visibleAtIndex 5 and unlocksAtIndex 3, index 3 gives number 4,
// which is past the unlock but still Invisible, so visibility is decided first.
TEST_F(CollectiblesServiceTest, StateFollowsTheConfigurationAndTheCovelNumber) {
    struct Case {
        const char* config;  // null: no value
        int activeIndex;
        CollectiblesServiceState expected;
    };
    const Case cases[] = {
        {nullptr, 5, CollectiblesServiceState::Disabled},
        {"{not json", 5, CollectiblesServiceState::Disabled},
        {R"({"isEnabled": false})", 9, CollectiblesServiceState::Disabled},
        {"{}", -1, CollectiblesServiceState::Invisible},  // not on the map: covel number 0
        {"{}", 0, CollectiblesServiceState::Invisible},
        {"{}", 1, CollectiblesServiceState::Locked},
        {"{}", 2, CollectiblesServiceState::Locked},
        {"{}", 3, CollectiblesServiceState::Active},
        {"{}", 30, CollectiblesServiceState::Active},
        // visibleAtIndex above unlocksAtIndex: Invisible below it, Active from it.
        {R"({"visibleAtIndex": 5, "unlocksAtIndex": 3})", 3, CollectiblesServiceState::Invisible},
        {R"({"visibleAtIndex": 5, "unlocksAtIndex": 3})", 4, CollectiblesServiceState::Active},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(none)") + " at " + std::to_string(c.activeIndex));
        // Clears the value left by the previous row, so that a null config really means no value
        // at all.
        config->values.erase("collectibles_config");
        if (c.config) {
            SetConfig(c.config);
        }
        covels->index = c.activeIndex;
        EXPECT_EQ(service.GetState(), c.expected);
    }
    // The log gathers over the whole loop, so one check afterwards is enough to cover the row with
    // broken JSON.
    EXPECT_TRUE(
        AnyContains(capture.AllRawTexts(), "Cannot parse remote config with key collectibles_config"));
}

TEST_F(CollectiblesServiceTest, WithoutTheOtherServicesTheAlbumIsDisabledOrInvisible) {
    // With no covel service the covel number falls back to 0, which is below the visible
    // threshold, so an enabled album is Invisible. Taking the configuration service away as well
    // leaves no configuration, and that counts as Disabled, just like a missing value.
    ServiceLocator::Current()->Unregister<ICovelService>();
    SetConfig("{}");
    EXPECT_EQ(service.CovelNumber(), 0);
    EXPECT_EQ(service.GetState(), CollectiblesServiceState::Invisible);
    ServiceLocator::Current()->Unregister<IConfigService>();
    EXPECT_EQ(service.GetState(), CollectiblesServiceState::Disabled);
    EXPECT_FALSE(service.ShouldShowWelcomeScreen());
}

TEST_F(CollectiblesServiceTest, LoadConfigsFillsAndSavesTheAlbumTableUnderItsOwnKey) {
    // Puts a marker under the main texts' key. It must still be there at the end, which shows that
    // the album table is not saved over the main table.
    Engine::Prefs::SetString(Dictionary::DictionaryConfig::StoredSettingsKey, "main texts copy");

    // Nothing remote: the table stays and nothing is saved.
    service.LoadConfigs();
    EXPECT_TRUE(service.dictionaryConfig->items.empty());
    EXPECT_FALSE(Engine::Prefs::HasKey(Dictionary::DictionaryConfig::CardsStoredSettingsKey));

    // The two groups feed separate lookups: GetSetName reads "SetNames" and GetCardName reads
    // "CardNames".
    config->values["cards_dictionary"] =
        R"({"items": [{"id": "SetNames", "items": [{"key": "set1", "value": "Pirates", "description": "#ff0000"}]},
                      {"id": "CardNames", "items": [{"key": "c1", "value": "Parrot"}]}]})";
    service.LoadConfigs();
    EXPECT_EQ(service.GetSetName("set1"), "Pirates");
    EXPECT_EQ(service.GetCardName("c1"), "Parrot");
    // An unknown key gives no value, not an empty string, so callers can tell a missing name
    // apart.
    EXPECT_EQ(service.GetSetName("set9"), std::nullopt);
    EXPECT_EQ(service.dictionaryConfig->storedSettingsKey,
              Dictionary::DictionaryConfig::CardsStoredSettingsKey);
    EXPECT_NE(Engine::Prefs::GetString(Dictionary::DictionaryConfig::CardsStoredSettingsKey).find("Pirates"),
              std::string::npos);
    EXPECT_EQ(Engine::Prefs::GetString(Dictionary::DictionaryConfig::StoredSettingsKey), "main texts copy");

    // Garbage: logged, the table and its saved copy stay as they were.
    const std::string saved = Engine::Prefs::GetString(Dictionary::DictionaryConfig::CardsStoredSettingsKey);
    // The text is cut off in the middle of the list. The parse failure has to be handled inside
    // LoadConfigs, and the names from the earlier load must go on working.
    config->values["cards_dictionary"] = "{\"items\": [1, 2";
    ASSERT_NO_THROW(service.LoadConfigs());
    EXPECT_EQ(service.GetSetName("set1"), "Pirates");
    EXPECT_EQ(Engine::Prefs::GetString(Dictionary::DictionaryConfig::CardsStoredSettingsKey), saved);
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), CollectiblesService::kBadTextsMessage));
}

TEST_F(CollectiblesServiceTest, WelcomeScreenNeedsAnActiveAlbumAndAWelcomePackWithAToken) {
    SetConfig("{}");
    // Index 5 is covel number 6, so the album is Active and the missing claim token is the only
    // thing that keeps the screen away.
    covels->index = 5;
    Rewards::ClaimableRewards pack;
    pack.source = "welcomePack";
    service.claimableRewardsModel->SetValue({pack});
    EXPECT_FALSE(service.ShouldShowWelcomeScreen());  // no claim token

    pack.claimToken = "claim-1";
    Rewards::ClaimableRewards other;
    other.source = "covelComplete";
    other.claimToken = "claim-0";
    // The other reward comes first and has a token of its own. The service must therefore look
    // past the first entry and match on the source, not just on having a token.
    service.claimableRewardsModel->SetValue({other, pack});
    EXPECT_TRUE(service.ShouldShowWelcomeScreen());

    // The rewards are unchanged, so the state alone turns the answer: index 1 is covel number 2,
    // below the unlock.
    covels->index = 1;  // Locked
    EXPECT_FALSE(service.ShouldShowWelcomeScreen());
}

TEST_F(CollectiblesServiceTest, CacheBundlesDoesNothingWhenDisabledAndLogsFailures) {
    // No configuration has been set, so the album is Disabled. The promise is resolved on return,
    // without a frame being run, and no error is logged.
    auto disabled = service.CacheBundles();
    EXPECT_TRUE(disabled.IsResolved());
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());

    // Enabled, but the loader is not initialised: the failure is logged and the promise still resolves.
    SetConfig(R"({"bundleIds": ["../escape", "set1"]})");
    auto p = service.CacheBundles();
    // Frames have to run before the promise is checked, because the work may settle over several
    // of them.
    h.RunFor(0.2);
    EXPECT_TRUE(p.IsResolved());
    const auto errors = capture.Console(Engine::LogType::Error);
    EXPECT_TRUE(AnyContains(errors, "invalid name: collectibles/../escape"));
    EXPECT_TRUE(AnyContains(errors, CollectiblesService::kCacheFailedMessage));
}

TEST_F(CollectiblesServiceTest, ConfigurationValuesAndResourcePaths) {
    SetConfig(R"({"unlocksAtIndex": 6, "visibleSetsAmount": 8, "isTokenSupported": false})");
    EXPECT_EQ(service.UnlocksAtIndex(), 6);
    EXPECT_EQ(service.AlbumVisibleSetsAmount(), 8);
    EXPECT_FALSE(service.IsTokenSupported());
    // The pack types map to Gold, Silver and Plat prefabs by a fixed table, and an unknown type
    // gives an empty path. These path helpers are static and do not depend on the configuration.
    EXPECT_EQ(CollectiblesService::GetPackResourcePath("medium"), "RewardPacks/GoldRewardPack");
    EXPECT_EQ(CollectiblesService::GetPackResourcePath("small"), "RewardPacks/SilverRewardPack");
    EXPECT_EQ(CollectiblesService::GetPackResourcePath("large"), "RewardPacks/PlatRewardPack");
    EXPECT_EQ(CollectiblesService::GetPackResourcePath("huge"), "");
    EXPECT_EQ(CollectiblesService::GetCardResourcePath("set1", "c1"), "set1/Textures/c1");
    EXPECT_EQ(CollectiblesService::GetSetResourcePath("set1"), "set1/Prefabs/Set");
}

// Follows the caching path from end to end: the loader reads the manifest, then the service has
// each pack's index and file fetched, stored on disk and released from memory. The base path
// "album" and the id "s1" make "album/s1", which has to match the manifest's key.
TEST(CollectiblesCachingTest, CacheBundlesLoadsTheSetPacksInTurnAndUnloadsThem) {
    const std::string base = "http://packs.test/bundles";
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    auto transport = std::make_unique<Engine::FakeHttpTransport>();
    // The client takes ownership of the transport, so this raw pointer is kept for queueing
    // replies and is valid only while the client lives.
    auto* fake = transport.get();
    Engine::HttpClient http(std::move(transport));
    // Lets the harness's frames drive the HTTP client. The id is kept so that the handler can be
    // removed before the client is destroyed.
    const auto pollId = Engine::InstallHttpPolling(h.engine(), http);
    Engine::AssetTypeRegistry types;
    // Returns a plain object for a .png file, so the reply body "PNG" never has to be a real
    // image.
    types.RegisterFileLoader(
        ".png", [](const std::string&, const std::string&) { return std::make_shared<Engine::Object>(); });
    Assets::AssetLoader::RegisterAssetType();
    h.resources->Add("AssetLoader.json", R"({"$type": "AssetLoader", "assetLoaderConfig": {"environment": 3,
                         "url": ")" + base + R"("}})");
    // mkdtemp replaces the X characters in the buffer it is given, so the string must be writable
    // and root may only be built from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tovu-album-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    Assets::AssetLoader::ResetInstanceForTests();
    // The environment holds pointers to this test's local client, engine and type registry, so it
    // must be cleared before they go out of scope.
    Assets::AssetLoader::SetEnvironment({&http, root / "cache", root / "shipped", &h.engine(), &types});

    auto config = std::make_shared<Testing::ScriptedConfigService>();
    config->values["collectibles_config"] = R"({"bundleIds": ["s1", "s2"], "bundlesBasePath": "album"})";
    ServiceLocator::Current()->Register<IConfigService>(config);
    CollectiblesService service;

    fake->EnqueueReply(Engine::HttpMethod::Get, base + "/manifest.json", 200,
                       R"({"album/s1": "1", "album/s2": "1"})");
    // The loader has to finish initialising before CacheBundles is called, because the packs are
    // looked up in the manifest it fetches.
    auto init = Assets::AssetLoader::Instance()->Initialize(false, "");
    h.RunUntil([&] { return !init.IsPending(); }, 1);
    ASSERT_TRUE(init.IsResolved());
    for (const char* pack : {"album/s1", "album/s2"}) {
        fake->EnqueueReply(Engine::HttpMethod::Get, base + "/" + pack + "/a.png", 200, "PNG");
        fake->EnqueueReply(Engine::HttpMethod::Get, base + "/" + pack + "/index.json", 200,
                           R"({"assets": [{"name": "a", "file": "a.png"}]})");
    }
    auto p = service.CacheBundles();
    h.RunFor(0.5);
    EXPECT_TRUE(p.IsResolved());
    EXPECT_TRUE(Assets::AssetLoader::IsBundleCached("album/s1"));
    EXPECT_TRUE(Assets::AssetLoader::IsBundleCached("album/s2"));
    // The pack is cached on disk but no longer held in memory, since caching only prepares it for
    // later use.
    EXPECT_EQ(Assets::AssetLoader::Instance()->manager()->LoadedPack("album/s2"), nullptr);
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());

    // Drops the loader first, then the environment's pointers, then the polling handler, all while
    // the locals they refer to still exist.
    Assets::AssetLoader::ResetInstanceForTests();
    Assets::AssetLoader::SetEnvironment({});
    h.engine().RemovePhaseHandler(pollId);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(root, ec);
}

TEST(CollectiblesServiceAssetTest, LoadGivesTheAlbumTableItsOwnStoredSettingsKey) {
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    h.resources->Add("CollectiblesService.json",
                     R"({"$type": "CollectiblesService", "configKey": "album_cfg"})");
    auto service = CollectiblesService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->configKey, "album_cfg");
    ASSERT_NE(service->dictionaryConfig, nullptr);
    // Compares pointers: the service must hold the shared asset from the database, not a copy, so
    // that other users of that path see the same table.
    EXPECT_EQ(service->dictionaryConfig, Engine::AssetDatabase::Shared().Load<Dictionary::DictionaryConfig>(
                                             CollectiblesService::kDictionaryPath));
    EXPECT_EQ(service->dictionaryConfig->storedSettingsKey,
              Dictionary::DictionaryConfig::CardsStoredSettingsKey);
    EXPECT_NE(service->albumModel, nullptr);
    EXPECT_NE(service->claimableRewardsModel, nullptr);
}

// An album that was never set gives no id list and null cards. SetsForCurrentCovel matches the
// unlock number exactly, so 4 gives only "b" and 3 gives nothing. GetUnlockedSets takes every set
// at or below the number, so 3 gives "a" alone and 4 gives both.
TEST(AlbumModelTest, QueriesReadTheCurrentAlbum) {
    Collectibles::AlbumModel album;
    EXPECT_EQ(album.GetAllSetsIds(), std::nullopt);
    EXPECT_EQ(album.SetCount(), 0);
    EXPECT_EQ(album.GetCard("x"), nullptr);

    Collectibles::SetData a;
    a.id = "a";
    a.unlocksAtCovelId = 2;
    Collectibles::CardData card;
    card.id = "a1";
    card.amount = 3;
    a.cards = std::vector<Collectibles::CardData>{card};
    // This set is left without cards, so looking up an unknown card has to get past it and still
    // answer 0.
    Collectibles::SetData b;
    b.id = "b";
    b.unlocksAtCovelId = 4;
    album.SetValue(Collectibles::AlbumData{std::vector<Collectibles::SetData>{a, b}, {}});

    EXPECT_EQ(album.GetAllSetsIds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(album.SetsForCurrentCovel(4), std::vector<std::string>{"b"});
    EXPECT_TRUE(album.SetsForCurrentCovel(3).empty());
    EXPECT_EQ(album.GetUnlockedSets(3).size(), 1u);
    EXPECT_EQ(album.GetUnlockedSets(4).size(), 2u);
    EXPECT_EQ(album.GetSet("b")->unlocksAtCovelId, 4);
    EXPECT_EQ(album.GetSet("z"), nullptr);
    EXPECT_EQ(album.CardAmount("a1"), 3);
    EXPECT_EQ(album.CardAmount("zz"), 0);
    EXPECT_EQ(album.SetCount(), 2);
}

// ---------------------------------------------------------------------------------------------------------
// The album tutorial

class CollectiblesFtueTest : public ::testing::Test {
protected:
    // Registers the album under its interface, since the tutorial service has to learn the album's
    // state from there. Index 5 with "{}" makes the album Active, so a test that needs another
    // state changes the index itself.
    CollectiblesFtueTest() {
        ServiceLocator::Current()->Register<IConfigService>(config);
        ServiceLocator::Current()->Register<ICovelService>(covels);
        album->dictionaryConfig = std::make_shared<Dictionary::DictionaryConfig>();
        ServiceLocator::Current()->Register<ICollectiblesService>(album);
        config->values["collectibles_config"] = "{}";
        covels->index = 5;  // Active
        parent = Engine::GameObject::Create("Parent", h.scene())->transform();
    }

    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    std::shared_ptr<Testing::ScriptedConfigService> config =
        std::make_shared<Testing::ScriptedConfigService>();
    std::shared_ptr<FixedCovelService> covels = std::make_shared<FixedCovelService>();
    std::shared_ptr<CollectiblesService> album = std::make_shared<CollectiblesService>();
    // Belongs to the harness's scene and is not owned here.
    Engine::Transform* parent = nullptr;
    CollectiblesFtueService ftue;
};

TEST_F(CollectiblesFtueTest, InitReadsTheStoredLocationsAndSurvivesAnUnreadableValue) {
    ftue.Init();
    EXPECT_FALSE(ftue.IsLocationComplete(CollectiblesFtueLocation::Reels));

    // Locations are stored as numbers: 1 is Lobby and 4 is Token1.
    Engine::Prefs::SetString(CollectiblesFtueService::PrefsKey, R"({"list": [1, 4]})");
    ftue.Init();
    EXPECT_TRUE(ftue.IsLocationComplete(CollectiblesFtueLocation::Lobby));
    EXPECT_TRUE(ftue.IsLocationComplete(CollectiblesFtueLocation::Token1));
    EXPECT_FALSE(ftue.IsLocationComplete(CollectiblesFtueLocation::Reels));

    // The list breaks off after its first entry. Init logs an error and starts with nothing
    // complete, so Lobby, which was complete before, no longer is.
    Engine::Prefs::SetString(CollectiblesFtueService::PrefsKey, "{\"list\": [1,");
    ASSERT_NO_THROW(ftue.Init());
    EXPECT_FALSE(ftue.IsLocationComplete(CollectiblesFtueLocation::Lobby));
    EXPECT_FALSE(capture.Console(Engine::LogType::Error).empty());
}

TEST_F(CollectiblesFtueTest, NoStepRunsWithoutAParentOrAnActiveAlbum) {
    EXPECT_TRUE(ftue.EnterStepForLocation(CollectiblesFtueLocation::Reels, nullptr).IsResolved());
    covels->index = 1;  // Locked
    EXPECT_TRUE(ftue.EnterStepForLocation(CollectiblesFtueLocation::Reels, parent).IsResolved());
    EXPECT_FALSE(Engine::Prefs::HasKey(CollectiblesFtueService::PrefsKey));
    // The other early exits also resolve at once but log a line naming the location. Its absence
    // shows that the call stopped before looking at the steps.
    EXPECT_FALSE(AnyContains(capture.Console(Engine::LogType::Info), "location"));
}

// Three ways out all give a resolved promise, so the log text is what tells them apart.
TEST_F(CollectiblesFtueTest, FinishedOrUndefinedLocationsAreLoggedAndResolveAtOnce) {
    Engine::Prefs::SetString(CollectiblesFtueService::PrefsKey, R"({"list": [1]})");
    ftue.Init();
    EXPECT_TRUE(ftue.EnterStepForLocation(CollectiblesFtueLocation::Lobby, parent).IsResolved());
    EXPECT_TRUE(
        AnyContains(capture.Console(Engine::LogType::Info), "Step is already complete for location Lobby"));

    // No steps have been set up, so Token1 is not complete and also has no entry to run.
    EXPECT_TRUE(ftue.EnterStepForLocation(CollectiblesFtueLocation::Token1, parent).IsResolved());
    EXPECT_TRUE(
        AnyContains(capture.Console(Engine::LogType::Info), "No step is defined for location Token1"));

    // The entry exists, but no template is registered under its path, which is logged as an error
    // and not as information.
    ftue.stepsData = {{"Ftue/Missing", CollectiblesFtueLocation::Reels}};
    EXPECT_TRUE(ftue.EnterStepForLocation(CollectiblesFtueLocation::Reels, parent).IsResolved());
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error),
                            "Cannot find a ftue step for resource path Ftue/Missing"));
}

TEST_F(CollectiblesFtueTest, AStepThatWouldRunIsNotSupportedYetAndStoresNothing) {
    // Registers a real template, so the call gets past the missing resource check and reaches the
    // point where a step would run. There the promise is rejected, and the location must not be
    // recorded as complete.
    Engine::TemplateRegistry::Shared().Register(
        "Ftue/ReelsStep", [](Engine::Transform* p) { return Engine::GameObject::Create("Step", p); });
    ftue.stepsData = {{"Ftue/ReelsStep", CollectiblesFtueLocation::Reels}};
    auto p = ftue.EnterStepForLocation(CollectiblesFtueLocation::Reels, parent);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(p.error()));
    EXPECT_FALSE(ftue.IsLocationComplete(CollectiblesFtueLocation::Reels));
    EXPECT_FALSE(Engine::Prefs::HasKey(CollectiblesFtueService::PrefsKey));
}

TEST_F(CollectiblesFtueTest, ClearCompletedStepsStoresAnEmptyList) {
    Engine::Prefs::SetString(CollectiblesFtueService::PrefsKey, R"({"list": [0, 1]})");
    ftue.Init();
    ftue.ClearCompletedSteps();
    EXPECT_FALSE(ftue.IsLocationComplete(CollectiblesFtueLocation::Reels));
    // The key is kept with an empty list instead of being removed. The comparison is exact, so the
    // JSON must be written without spaces.
    EXPECT_EQ(Engine::Prefs::GetString(CollectiblesFtueService::PrefsKey), R"({"list":[]})");
}

TEST(CollectiblesFtueAssetTest, LoadReadsTheStepTable) {
    Engine::EngineHarness h;
    h.resources->Add("CollectiblesFtueService.json",
                     R"({"$type": "CollectiblesFtueService", "stepsData": [{"resourcePath": "Ftue/Lobby",
                         "location": 1}], "baseResourcePath": "Ftue"})");
    auto ftue = CollectiblesFtueService::Load();
    ASSERT_NE(ftue, nullptr);
    ASSERT_EQ(ftue->stepsData.size(), 1u);
    // The asset gives the location as the number 1, which is read into the enum as Lobby.
    EXPECT_EQ(ftue->stepsData[0].location, CollectiblesFtueLocation::Lobby);
    EXPECT_EQ(ftue->baseResourcePath, "Ftue");
}

}  // namespace
}  // namespace Tovu::Collectibles

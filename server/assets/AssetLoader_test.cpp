/*
 * Drives the loader and the covel services built on it through their public calls, with a fake
 * HTTP transport in place of the network and a harness that steps the engine's frames. A typical
 * case queues the pack list and pack replies, starts a call, runs frames until its promise leaves
 * the pending state, and then checks the value, the error or the recorded requests. The shared
 * loader, its environment and the current covel id are static state, so the fixture resets them
 * before and after each of its cases. The last test swaps the fake for a real client and an
 * in-process server, and does its own set-up and teardown in the same order.
 */
#include "server/assets/AssetLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/testing/TestLogCapture.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPolling.h"
#include "engine/net/NetTestSupport.h"
#include "engine/testing/EngineHarness.h"
#include "server/assets/CovelAssetsService.h"
#include "server/assets/GameUtils.h"
#include "testserver/Server.h"

namespace Tovu::Assets {
namespace {

namespace fs = std::filesystem;
using Core::Error::TovuException;
using Engine::AssetPack;
using Engine::FakeHttpTransport;
using Engine::HttpMethod;

class Sprite : public Engine::Object {
public:
    std::string bytes;
};

// Also written into the AssetLoader resource as its url, so Initialize with an empty address ends
// up here. ServePack queues its replies under this address only.
const std::string kBase = "http://packs.test/bundles";
// Has no replies unless a test queues one, which makes it the address for pending and timed-out
// requests.
const std::string kOther = "http://other.test/bundles";

// mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and `pattern`
// holds the real folder name afterwards.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "tovu-loader-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return fs::path(pattern);
}

// An exception_ptr can only be read by rethrowing it. The pointer must not be null, so call this
// for a promise that has been rejected.
std::string Message(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    }
}

class AssetLoaderTest : public ::testing::Test {
protected:
    // The order matters: the client must exist before polling is installed on it, and the resource
    // and environment must be in place before the first Instance() call reads them.
    AssetLoaderTest() {
        auto transport = std::make_unique<FakeHttpTransport>();
        // The raw pointer is taken before the move because the client becomes the owner; it stays
        // good for as long as `http` lives.
        fake = transport.get();
        http = std::make_unique<Engine::HttpClient>(std::move(transport));
        // Ties the client to the engine's frames, so stepping the harness is what moves requests
        // forward.
        pollId = Engine::InstallHttpPolling(h.engine(), *http);
        // Pack files go through this fixture's own registry, handed over in the environment, while
        // the AssetLoader kind is registered with the shared one.
        types.RegisterFileLoader(".png", [](const std::string& bytes, const std::string&) {
            auto s = std::make_shared<Sprite>();
            s->bytes = bytes;
            return s;
        });
        AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry::Shared());
        // The time-outs here are the ones the time-out tests measure against: 10 seconds for the
        // pack list and 60 for a pack.
        h.resources->Add("AssetLoader.json",
                         R"({"$type": "AssetLoader", "manifestTimeout": 10, "bundlesTimeout": 60,
                             "assetLoaderConfig": {"environment": 3, "url": ")" +
                             kBase + R"("}})");
        root = MakeTempDir();
        // Drops a loader left by an earlier test, so the next Instance() call starts from the
        // resource added above.
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({http.get(), root / "cache", root / "shipped", &h.engine(), &types});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
    }
    // The loader goes first, because its manager was made with the client and the engine. The
    // environment is cleared next since it points at members about to be destroyed, and the
    // polling handler is removed while the client it refers to still exists.
    ~AssetLoaderTest() override {
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
        h.engine().RemovePhaseHandler(pollId);
        // The error_code form reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Queues the reply for the pack list, a JSON object whose keys are the pack names the loader
    // will know. A pack left out of it cannot be found later.
    void ServeManifest(const std::string& json, const std::string& base = kBase) {
        fake->EnqueueReply(HttpMethod::Get, base + "/manifest.json", 200, json);
    }
    // Queues an index and one file per asset. For {"a", "b"} the index lists a with a.png and b
    // with b.png, and the file bodies are "PNG:a" and "PNG:b", the text tests compare with
    // Sprite::bytes.
    void ServePack(const std::string& name, const std::vector<std::string>& assets) {
        std::string index = R"({"assets": [)";
        for (std::size_t i = 0; i < assets.size(); ++i) {
            // The comma goes before every entry but the first, so an empty list still gives valid
            // JSON.
            index += (i ? "," : "") + std::string(R"({"name": ")") + assets[i] + R"(", "file": ")" +
                     assets[i] + R"(.png"})";
            fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/" + assets[i] + ".png", 200,
                               "PNG:" + assets[i]);
        }
        index += "]}";
        fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/index.json", 200, index);
    }
    // Brings the shared loader to the initialised state with the settings' url. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Init(const std::string& manifest) {
        ServeManifest(manifest);
        auto p = AssetLoader::Instance()->Initialize(false, "");
        Settle(p);
        ASSERT_TRUE(p.IsResolved()) << Message(p.error());
    }
    // Runs frames until the promise settles or the time is used up. It reports nothing itself, so
    // callers assert the state they expect afterwards.
    template <class T>
    void Settle(const Engine::Promise<T>& p, double seconds = 1) {
        h.RunUntil([&] { return !p.IsPending(); }, seconds);
    }
    // Counts index requests only. The address must match in full, so asset files fetched from the
    // same pack do not add to the number.
    std::size_t RequestsFor(const std::string& pack) const {
        std::size_t n = 0;
        for (const auto& r : fake->requests()) {
            n += r.url == kBase + "/" + pack + "/index.json" ? 1 : 0;
        }
        return n;
    }

    // Members are destroyed in reverse order, so being declared first keeps the engine alive until
    // the client and the registry are gone.
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    FakeHttpTransport* fake = nullptr;
    std::unique_ptr<Engine::HttpClient> http;
    Engine::Engine::HandlerId pollId = 0;
    Engine::AssetTypeRegistry types;
    fs::path root;
};

TEST_F(AssetLoaderTest, InitializeWithAnEmptyAddressUsesTheSettingsUrlAndReportsItsSteps) {
    ServeManifest(R"({"c1/buildings": "v1"})");
    auto loader = AssetLoader::Instance();
    std::vector<float> progress;
    auto p = loader->Initialize(false, "");
    // Subscribing after Initialize has returned still catches the report, and the list below shows
    // it is a single 100.
    p.Progress([&](float v) { progress.push_back(v); });
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    EXPECT_TRUE(loader->Initialized());
    EXPECT_EQ(loader->BundlesUri(), kBase);
    EXPECT_EQ(loader->BaseUri(), kBase);
    EXPECT_EQ(progress, std::vector<float>{100});
    EXPECT_EQ(capture.analytics().TechStepNames(AssetLoader::kFullTypeName),
              (std::vector<std::string>{"Init", "Init success"}));
    // The manager's options come from the resource's manifestTimeout and bundlesTimeout.
    EXPECT_EQ(loader->manager()->options().manifestTimeoutSeconds, 10);
    EXPECT_EQ(loader->manager()->options().packTimeoutSeconds, 60);
    EXPECT_TRUE(loader->manager()->options().preferShipped);

    // Again without force: nothing is fetched.
    fake->ClearRequests();
    // Without force the new address is ignored, and the promise is already resolved on return.
    EXPECT_TRUE(loader->Initialize(false, kOther).IsResolved());
    EXPECT_TRUE(fake->requests().empty());
    // Forced: a new manager on the given address.
    ServeManifest("{}", kOther);
    auto forced = loader->Initialize(true, kOther);
    Settle(forced);
    ASSERT_TRUE(forced.IsResolved());
    EXPECT_EQ(loader->BundlesUri(), kOther);
}

// The pack list time-out is 10 seconds, so the promise is still pending at 9.5 and must be
// rejected by 10.5.
TEST_F(AssetLoaderTest, InitializeFailsWithTheLoaderErrorAndNeverHangs) {
    auto loader = AssetLoader::Instance();
    auto p = loader->Initialize(false, kOther);  // nothing answers
    h.RunFor(9.5);
    EXPECT_TRUE(p.IsPending());
    h.RunFor(1.0);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_EQ(Message(p.error()), "Error initializing ABM");
    EXPECT_TRUE(Engine::IsException<TovuException>(p.error()));
    EXPECT_FALSE(loader->Initialized());
    EXPECT_EQ(capture.analytics().TechStepNames(AssetLoader::kFullTypeName),
              (std::vector<std::string>{"Init", "Init failure"}));
}

// The refusal happens inside the call: the promise is rejected with no frame run and no request
// sent.
TEST_F(AssetLoaderTest, AnAddressThatIsNotHttpIsRefused) {
    auto p = AssetLoader::Instance()->Initialize(false, "file:///etc");
    ASSERT_TRUE(p.IsRejected());
    EXPECT_EQ(Message(p.error()), "Error initializing ABM");
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(AssetLoaderTest, AnInitializationCutShortByAForcedOneRejectsItsCaller) {
    auto loader = AssetLoader::Instance();
    // Nothing is queued for this address, so the first initialisation is certain to be still
    // running when the forced one starts.
    auto first = loader->Initialize(false, kOther);
    EXPECT_EQ(loader->Initialize(false, kOther), first);  // a second caller shares it
    ServeManifest("{}");
    auto second = loader->Initialize(true, kBase);
    // Checked before any frame runs: the forced call itself rejects the older promise, so its
    // holders are not left waiting.
    EXPECT_TRUE(first.IsRejected());
    Settle(second);
    EXPECT_TRUE(second.IsResolved());
}

TEST_F(AssetLoaderTest, PackCallsBeforeInitializeReject) {
    auto p = AssetLoader::GetBundle("c1/buildings");
    ASSERT_TRUE(p.IsRejected());
    EXPECT_EQ(Message(p.error()), "Asset loader is not initialized!");
    // The rejection from GetBundle passes through LoadAsset's Then, so the step that uses the pack
    // does not run.
    EXPECT_TRUE(AssetLoader::LoadAsset<Sprite>("x", "c1/buildings").IsRejected());
    EXPECT_FALSE(AssetLoader::IsBundleCached("c1/buildings"));
}

TEST_F(AssetLoaderTest, GetBundleLoadsThePackAndAMissingOneRejectsWithItsName) {
    Init(R"({"c1/buildings": "v1"})");
    ServePack("c1/buildings", {"house"});
    auto p = AssetLoader::GetBundle("c1/buildings");
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    EXPECT_TRUE(p.value()->Contains("house"));
    EXPECT_TRUE(AssetLoader::IsBundleCached("c1/buildings"));

    // Names that would climb out of the pack folder are rejected with the same message form as a
    // pack that is merely absent from the list.
    for (const char* name : {"c9/buildings", "../x", "/etc", "a/../../b"}) {
        auto missing = AssetLoader::GetBundle(name);
        Settle(missing);
        ASSERT_TRUE(missing.IsRejected()) << name;
        // rfind with position 0 is a starts-with test. The cause follows after the newline, so the
        // whole text is not compared.
        EXPECT_EQ(
            Message(missing.error()).rfind(std::string("<b>Can't find bundle with ") + name + "</b>\n", 0),
            0u)
            << Message(missing.error());
    }
}

TEST_F(AssetLoaderTest, LoadAssetGivesTheAssetOrNullWithAnErrorLine) {
    Init(R"({"c1/reels": "v1"})");
    ServePack("c1/reels", {"cherry"});
    auto p = AssetLoader::LoadAsset<Sprite>("cherry", "c1/reels");
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    ASSERT_NE(p.value(), nullptr);
    EXPECT_EQ(p.value()->bytes, "PNG:cherry");

    // The pack is already loaded, so the promise resolves within the call. A missing asset is a
    // null value plus an error line, not a rejection.
    auto none = AssetLoader::LoadAsset<Sprite>("plum", "c1/reels");
    ASSERT_TRUE(none.IsResolved());
    EXPECT_EQ(none.value(), nullptr);
    auto errors = capture.CrashLines();
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& l) {
                               return l.find("can't find asset at plum path and bundle c1/reels") !=
                                      std::string::npos;
                           }),
              errors.end());
    // This name fails CheckAssetName, so the pack is not asked for it at all.
    auto bad = AssetLoader::LoadAsset<Sprite>("../cherry", "c1/reels");
    ASSERT_TRUE(bad.IsResolved());
    EXPECT_EQ(bad.value(), nullptr);
}

TEST_F(AssetLoaderTest, HasAssetNeedsACachedPackUnlessDownloadingIsAllowed) {
    Init(R"({"p": "v1"})");
    // Being in the pack list is not enough: "p" has not been downloaded yet, so with downloading
    // off the call rejects instead of answering false.
    auto refused = AssetLoader::HasAsset("a", "p", false);
    ASSERT_TRUE(refused.IsRejected());
    EXPECT_EQ(Message(refused.error()), AssetLoader::kNotCached);
    ServePack("p", {"a"});
    auto yes = AssetLoader::HasAsset("a", "p", true);
    Settle(yes);
    ASSERT_TRUE(yes.IsResolved());
    EXPECT_TRUE(yes.value());
    // Once the pack is cached the same kind of call gives a real answer, and an absent asset is
    // false, not an error.
    auto no = AssetLoader::HasAsset("b", "p", false);
    ASSERT_TRUE(no.IsResolved());
    EXPECT_FALSE(no.value());
    auto failed = AssetLoader::HasAsset("a", "q", true);
    ASSERT_TRUE(failed.IsRejected());
}

// Unloading drops the pack from memory only, so LoadedPack gives null while the downloaded copy
// still counts as cached.
TEST_F(AssetLoaderTest, UnloadBundleForgetsThePackButKeepsTheCache) {
    Init(R"({"p": "v1"})");
    ServePack("p", {"a"});
    auto p = AssetLoader::LoadBundle("p");
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    AssetLoader::UnloadBundle("p");
    EXPECT_EQ(AssetLoader::Instance()->manager()->LoadedPack("p"), nullptr);
    EXPECT_TRUE(AssetLoader::IsBundleCached("p"));
}

TEST_F(AssetLoaderTest, PackTimeOutRejectsAfterSixtySeconds) {
    Init(R"({"p": "v1"})");
    auto p = AssetLoader::LoadBundle("p");  // nothing answers
    // With a 60 second limit the two runs land on either side of it, at 59.5 and 60.5. Settle
    // would stop after its default of one second.
    h.RunFor(59.5);
    EXPECT_TRUE(p.IsPending());
    h.RunFor(1.0);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_NE(Message(p.error()).find("Can't find bundle with p"), std::string::npos);
}

TEST_F(AssetLoaderTest, LoadAssetFromResourcesAtOnceOrOnALaterFrame) {
    auto now = AssetLoader::LoadAssetFromResources<AssetLoader>("AssetLoader", false);
    ASSERT_TRUE(now.IsResolved());
    // Loading the resource gives the very object that Instance() shares, not a second copy.
    EXPECT_EQ(now.value(), AssetLoader::Instance());
    // The two modes treat a missing resource differently: at once it resolves to null, while on a
    // later frame it rejects, as checked below.
    EXPECT_EQ(AssetLoader::LoadAssetFromResources<AssetLoader>("Nothing", false).value(), nullptr);

    auto later = AssetLoader::LoadAssetFromResources<AssetLoader>("AssetLoader", true);
    EXPECT_TRUE(later.IsPending());
    // The routine waits for the next frame before it loads, so frames must pass before the promise
    // can settle.
    h.Tick();
    h.Tick();
    ASSERT_TRUE(later.IsResolved());
    auto missing = AssetLoader::LoadAssetFromResources<AssetLoader>("Nothing", true);
    h.Tick();
    h.Tick();
    ASSERT_TRUE(missing.IsRejected());
    EXPECT_EQ(Message(missing.error()), "Can't find asset at path Nothing");
    EXPECT_EQ(AssetLoader::LoadLocalAsset<Sprite>("a", "b"), nullptr);
}

TEST_F(AssetLoaderTest, DisposeReleasesTheManager) {
    Init("{}");
    AssetLoader::Instance()->Dispose();
    EXPECT_FALSE(AssetLoader::Instance()->Initialized());
    // After Dispose, pack calls reject at once, just as they do before Initialize.
    EXPECT_TRUE(AssetLoader::GetBundle("p").IsRejected());
}

// ---- covel packs

TEST(CovelAssetsNamesTest, PackAndAssetNames) {
    // Covel packs put the id first and the scope after the slash, while map packs put the fixed
    // "map" part first. The icon's asset name repeats the id.
    EXPECT_EQ(CovelAssetsService::GetFullBundleId("c7", CovelScope::Menus), "c7/menus");
    EXPECT_EQ(CovelAssetsService::GetFullBundleId("c7", CovelScope::Buildings), "c7/buildings");
    EXPECT_EQ(CovelAssetsService::GetFullBundleId("c7", CovelScope::Reels), "c7/reels");
    EXPECT_EQ(CovelAssetsService::MapCovelIconBundle("c7"), "map/c7");
    EXPECT_EQ(CovelAssetsService::MapIconAssetName("c7"), "c7_covel_icon");
}

// The result wraps into the range from 0 to b - 1 for a positive b: -6 and 5 give 4, since -6 % 5
// is -1 and -1 + 5 is 4. An exact multiple such as -5 stays 0 and does not become 5, and a zero
// divisor gives back a.
TEST(GameUtilsTest, NegativeModulo) {
    struct Case {
        int a, b, want;
    };
    for (auto c :
         std::vector<Case>{{-1, 5, 4}, {7, 5, 2}, {3, 0, 3}, {-6, 5, 4}, {5, -1, 0}, {-5, 5, 0}, {0, 3, 0}}) {
        EXPECT_EQ(GameUtils::NegativeModulo(c.a, c.b), c.want) << c.a << " " << c.b;
    }
}

TEST_F(AssetLoaderTest, LoadCovelLoadsBuildingsAndReelsAndSetsTheCurrentCovel) {
    // The empty id is rejected before the loader has been initialised, so this check does not
    // depend on it.
    auto empty = CovelAssetsService::LoadCovel("", true);
    ASSERT_TRUE(empty.IsRejected());
    EXPECT_EQ(Message(empty.error()), "Trying to reload an empty covel id");

    Init(R"({"c1/buildings": "1", "c1/reels": "1", "c1/menus": "1"})");
    ServePack("c1/buildings", {"house"});
    ServePack("c1/reels", {"cherry"});
    auto p = CovelAssetsService::LoadCovel("c1", true);
    // The covel becomes current as soon as loading starts, before its packs have arrived.
    EXPECT_EQ(CovelAssetsService::CurrentCovelBundleId(), "c1");
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    // The menus pack is in the list, yet loading a covel does not ask for it.
    EXPECT_EQ(RequestsFor("c1/menus"), 0u);
    auto* m = AssetLoader::Instance()->manager();
    EXPECT_NE(m->LoadedPack("c1/buildings"), nullptr);
    EXPECT_NE(m->LoadedPack("c1/reels"), nullptr);

    // No id is passed: the service builds the pack name from the current covel and the scope, here
    // c1/buildings.
    auto asset = CovelAssetsService::GetAsset<Sprite>("house", CovelScope::Buildings);
    ASSERT_TRUE(asset.IsResolved());
    EXPECT_EQ(asset.value()->bytes, "PNG:house");

    CovelAssetsService::UnloadCurrentCovel();
    EXPECT_FALSE(CovelAssetsService::CurrentCovelBundleId().has_value());
    EXPECT_EQ(m->LoadedPack("c1/buildings"), nullptr);
    auto none = CovelAssetsService::GetAsset<Sprite>("house", CovelScope::Buildings);
    ASSERT_TRUE(none.IsRejected());
    EXPECT_EQ(Message(none.error()), "GetAsset: covelBundleId is null");
    auto noneHas = CovelAssetsService::HasAsset("house", CovelScope::Buildings, "", true);
    EXPECT_EQ(Message(noneHas.error()), "HasAsset: covelBundleId is null");
    // Clearing the log first lets the exact comparison see only what the second unload writes.
    capture.Clear();
    CovelAssetsService::UnloadCurrentCovel();
    EXPECT_EQ(capture.Console(Engine::LogType::Error), std::vector<std::string>{"current covel is not set"});
}

TEST_F(AssetLoaderTest, CacheCovelKeepsThePacksOfACovelThatBecameCurrentMeanwhile) {
    Init(R"({"c1/buildings": "1", "c1/reels": "1", "c2/buildings": "1", "c2/reels": "1"})");
    ServePack("c1/buildings", {"a"});
    ServePack("c1/reels", {"a"});
    ServePack("c2/buildings", {"a"});
    ServePack("c2/reels", {"a"});
    auto c1 = CovelAssetsService::CacheCovel("c1");
    auto c2 = CovelAssetsService::CacheCovel("c2");
    // Must come before the promises settle. The check for the current covel is made when caching
    // finishes, so c1's packs are unloaded and c2's are kept.
    CovelAssetsService::SetCurrentCovelId("c2");
    Settle(c1);
    Settle(c2);
    ASSERT_TRUE(c1.IsResolved());
    ASSERT_TRUE(c2.IsResolved());
    auto* m = AssetLoader::Instance()->manager();
    EXPECT_EQ(m->LoadedPack("c1/buildings"), nullptr);
    EXPECT_NE(m->LoadedPack("c2/buildings"), nullptr);
    EXPECT_TRUE(AssetLoader::IsBundleCached("c1/buildings"));
}

// "B" is missing from the pack list, so the run fails there and "C" is never requested, which also
// shows that packs are fetched one after another.
TEST_F(AssetLoaderTest, CacheBundlesInSequenceStopsAtTheFirstFailure) {
    Init(R"({"A": "1", "C": "1"})");
    ServePack("A", {"a"});
    ServePack("C", {"c"});
    std::vector<std::string> ids{"A", "B", "C"};
    auto p = CovelAssetsService::CacheBundlesInSequence(&ids, true);
    Settle(p);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_NE(Message(p.error()).find("Can't find bundle with B"), std::string::npos);
    EXPECT_EQ(RequestsFor("A"), 1u);
    EXPECT_EQ(RequestsFor("C"), 0u);
    EXPECT_TRUE(CovelAssetsService::CacheBundlesInSequence(nullptr, true).IsResolved());

    // The replies queued for "C" were not used by the failed run, so they serve this one. Caching
    // leaves no pack loaded once it is done.
    std::vector<std::string> ok{"A", "C"};
    auto good = CovelAssetsService::CacheBundlesInSequence(&ok, true);
    Settle(good);
    ASSERT_TRUE(good.IsResolved());
    EXPECT_EQ(AssetLoader::Instance()->manager()->LoadedPack("A"), nullptr);
}

TEST_F(AssetLoaderTest, CacheMapBundlesSkipsEmptyIdsAndLoadsTheRestTogether) {
    Init(R"({"map/c1": "1", "map/c2": "1"})");
    ServePack("map/c1", {"c1_covel_icon", "stage"});
    ServePack("map/c2", {"c2_covel_icon"});
    // The missing id in the middle costs an error line but does not fail the whole call.
    auto p = CovelAssetsService::CacheMapBundles({std::string("c1"), std::nullopt, std::string("c2")}, false);
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    auto icon = CovelAssetsService::GetMapIconAsset<Sprite>("c1");
    ASSERT_TRUE(icon.IsResolved());
    EXPECT_EQ(icon.value()->bytes, "PNG:c1_covel_icon");
    auto stage = CovelAssetsService::GetMapStageIconAsset<Sprite>("c1");
    EXPECT_EQ(stage.value()->bytes, "PNG:stage");
    auto errors = capture.Console(Engine::LogType::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "getting an empty id"), errors.end());
}

// "c9" has no buildings pack, so "c2" is loaded in its place and also becomes the current covel.
TEST_F(AssetLoaderTest, BuildingsFallBackToTheFallbackCovelOnce) {
    Init(R"({"c2/buildings": "1"})");
    ServePack("c2/buildings", {"a"});
    auto p = CovelAssetsService::LoadCovelBuildings("c9", "c2", true);
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    EXPECT_EQ(CovelAssetsService::CurrentCovelBundleId(), "c2");
    // When both are missing, the error names the fallback's pack, c9/buildings, and not the c8
    // pack that was asked for first.
    auto both = CovelAssetsService::LoadCovelBuildings("c8", "c9", true);
    Settle(both);
    ASSERT_TRUE(both.IsRejected());
    EXPECT_NE(Message(both.error()).find("Can't find bundle with c9/buildings"), std::string::npos);
}

// ---- against the local server, in process

TEST(AssetLoaderServerTest, FetchesPacksFromTheLocalServer) {
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    fs::path root = MakeTempDir();
    // Creates the parent folders first, because opening a file for writing does not make them.
    auto write = [&](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    write(root / "bundles" / "manifest.json", R"({"c1/buildings": "v1"})");
    write(root / "bundles" / "c1" / "buildings" / "index.json",
          R"({"assets": [{"name": "house", "file": "house.png"}]})");
    write(root / "bundles" / "c1" / "buildings" / "house.png", "PNGDATA");
    TestServer::Server::Options options;
    options.bundlesDir = (root / "bundles").string();
    TestServer::Server server(options);
    server.Start();

    // Held by pointer so the client can be destroyed before the server is stopped, ahead of the
    // end of the scope.
    auto client = std::make_unique<Engine::HttpClient>();
    Engine::HttpClient& http = *client;
    auto poll = Engine::InstallHttpPolling(h.engine(), http);
    Engine::AssetTypeRegistry types;
    types.RegisterFileLoader(".png", [](const std::string& bytes, const std::string&) {
        auto s = std::make_shared<Sprite>();
        s->bytes = bytes;
        return s;
    });
    AssetLoader::ResetInstanceForTests();
    AssetLoader::SetEnvironment({&http, root / "cache", {}, &h.engine(), &types});
    // Polls the client until the promise settles, then runs one frame for work that waits on the
    // engine.
    auto wait = [&](auto& p) {
        Engine::NetTest::PollUntil(http, [&] { return !p.IsPending(); });
        h.Tick();
    };
    // The address is given outright because this test adds no AssetLoader resource to supply a
    // url.
    auto init = AssetLoader::Instance()->Initialize(false, server.BaseUrl() + "/bundles");
    wait(init);
    ASSERT_TRUE(init.IsResolved()) << Message(init.error());
    auto asset = AssetLoader::LoadAsset<Sprite>("house", "c1/buildings");
    // Loading an asset takes several requests in turn, with engine frames in between, so polls and
    // frames alternate. The limit of 200 rounds makes a reply that never comes a failed check
    // rather than a hang.
    for (int i = 0; i < 200 && asset.IsPending(); ++i) {
        http.Poll(20);
        h.Tick();
    }
    ASSERT_TRUE(asset.IsResolved()) << Message(asset.error());
    ASSERT_NE(asset.value(), nullptr);
    EXPECT_EQ(asset.value()->bytes, "PNGDATA");

    // Same order as the fixture: the loader first, then the environment and the polling handler,
    // and only then the client they refer to.
    AssetLoader::ResetInstanceForTests();
    AssetLoader::SetEnvironment({});
    h.engine().RemovePhaseHandler(poll);
    client.reset();  // closes the kept-alive connection, so the server stops at once
    server.Stop();
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace Tovu::Assets

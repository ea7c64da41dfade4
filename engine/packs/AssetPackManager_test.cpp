/*
 * Exercises the pack manager end to end against a fake HTTP transport, a real temporary folder and
 * an engine harness whose clock the tests advance. The fixture wires these together; a test
 * usually calls Make, feeds a manifest through InitWith, queues pack replies with ServePack and
 * runs frames until the promise settles. Calling Make again stands for a new start of the game:
 * loaded packs are gone while the cache folder stays. Many tests also count requests and error
 * lines, so an extra one of either breaks them.
 */
#include "engine/packs/AssetPackManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPolling.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

namespace fs = std::filesystem;

// Built from JSON: the "$type" value "Note" selects the factory and reader registered in the
// fixture.
class NoteAsset : public Object {
public:
    std::string text;
};

// Built from raw file bytes by the ".txt" loader, which covers the loading path that does not go
// through JSON.
class TextAsset : public Object {
public:
    std::string bytes;
};

// mkdtemp creates the folder and writes the chosen name over the X characters in pattern itself,
// so pattern is the path to return.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "tovu-packs-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return fs::path(pattern);
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const char* kBase1 = "http://one.test/bundles";
const char* kBase2 = "https://two.test/bundles";
// Two assets, one of them in a subfolder, so that downloading also has to create "art" inside the
// pack.
const std::string kIndex =
    R"({"assets": [{"name": "note", "file": "note.json"}, {"name": "icon", "file": "art/icon.txt"}]})";

class AssetPackManagerTest : public ::testing::Test {
protected:
    // Uses a registry of its own instead of the shared one, so the types registered here do not
    // leak into other tests.
    AssetPackManagerTest() {
        auto transport = std::make_unique<FakeHttpTransport>();
        fake = transport.get();
        http = std::make_unique<HttpClient>(std::move(transport));
        pollId = InstallHttpPolling(h.engine(), *http);
        types.Register(
            "Note", [] { return std::make_shared<NoteAsset>(); },
            [](Object& asset, const JsonValue& json) {
                static_cast<NoteAsset&>(asset).text = json.at("text").get<std::string>();
            });
        types.RegisterFileLoader(".txt", [](const std::string& bytes, const std::string&) {
            auto a = std::make_shared<TextAsset>();
            a->bytes = bytes;
            return a;
        });
        root = MakeTempDir();
    }
    // The manager goes first because its destructor uses the engine and its requests belong to the
    // HTTP client. The HTTP poller is removed while the client it polls still exists.
    ~AssetPackManagerTest() override {
        manager.reset();
        h.engine().RemovePhaseHandler(pollId);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Replaces the current manager, so a reference from an earlier call dangles afterwards; tests
    // that call Make twice go through the manager member instead. The time-outs are the defaults,
    // 10 s and 60 s.
    AssetPackManager& Make(bool shipped = false) {
        AssetPackManagerOptions o;
        o.cacheDir = root / "cache";
        if (shipped) {
            o.shippedDir = root / "shipped";
        }
        manager = std::make_unique<AssetPackManager>(*http, o, &types);
        manager->Install(h.engine());
        manager->SetBaseUrls({kBase1, kBase2});
        return *manager;
    }

    // Queues replies for the index and both files of kIndex. noteText tells one download from
    // another when the note is loaded later.
    void ServePack(const std::string& base, const std::string& name, const std::string& noteText = "hello") {
        fake->EnqueueReply(HttpMethod::Get, base + "/" + name + "/index.json", 200, kIndex);
        fake->EnqueueReply(HttpMethod::Get, base + "/" + name + "/note.json", 200,
                           R"({"$type": "Note", "text": ")" + noteText + R"("})");
        fake->EnqueueReply(HttpMethod::Get, base + "/" + name + "/art/icon.txt", 200, "PIXELS");
    }

    // Answers from the first base address and expects one tick to be enough. The ASSERT leaves
    // only this helper, so the calling test goes on even if it fails.
    void InitWith(const std::string& manifest) {
        fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/manifest.json", 200, manifest);
        auto p = manager->Initialize();
        h.Tick();
        ASSERT_TRUE(p.IsResolved());
    }

    // Runs frames until the promise settles or the time is up. It does not report a promise that
    // is still pending, so the caller must check the outcome.
    template <class T>
    void Settle(const Promise<T>& p, double seconds = 1) {
        h.RunUntil([&] { return !p.IsPending(); }, seconds);
    }

    std::size_t RequestsTo(const std::string& url) const {
        std::size_t n = 0;
        for (const auto& r : fake->requests()) {
            n += r.url == url ? 1 : 0;
        }
        return n;
    }

    // Declared first and so destroyed last: the engine outlives the HTTP client and the manager,
    // which are declared further down.
    EngineHarness h;
    // Owned by http; valid as long as that client is.
    FakeHttpTransport* fake = nullptr;
    std::unique_ptr<HttpClient> http;
    Engine::HandlerId pollId = 0;
    AssetTypeRegistry types;
    fs::path root;
    std::unique_ptr<AssetPackManager> manager;
};

TEST_F(AssetPackManagerTest, TriesBaseAddressesInOrderUntilOneGivesAManifest) {
    auto& m = Make();
    // The 503 carries a body that is a valid JSON object, so it must be the status that makes the
    // manager move on.
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/manifest.json", 503, "{}");
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase2) + "/manifest.json", 200, R"({"c1/menus": "v1"})");
    auto p = m.Initialize();
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[0].url, std::string(kBase1) + "/manifest.json");
    EXPECT_EQ(fake->requests()[1].url, std::string(kBase2) + "/manifest.json");
    EXPECT_EQ(m.activeBaseUrl(), kBase2);
    EXPECT_EQ(m.VersionOf("c1/menus"), "v1");
    EXPECT_TRUE(m.initialized());
}

// No reply is queued, so both addresses run into the 10 s limit. At 9.8 s just the first has been
// asked, at 10.2 s the second has been too, and by 20.4 s that one has timed out as well.
TEST_F(AssetPackManagerTest, ManifestTimesOutAfterTenSecondsPerAddress) {
    auto& m = Make();
    auto p = m.Initialize();
    h.RunFor(9.8);
    EXPECT_TRUE(p.IsPending());
    EXPECT_EQ(fake->requests().size(), 1u);
    h.RunFor(0.4);
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[1].url, std::string(kBase2) + "/manifest.json");
    h.RunFor(10.2);
    ASSERT_TRUE(p.IsRejected());
    // Both addresses timed out, which is what makes this a TimeoutException instead of an
    // IOException.
    EXPECT_TRUE(IsException<TimeoutException>(p.error()));
    EXPECT_FALSE(m.initialized());
    // Requests that timed out must also be cancelled, not left waiting in the client.
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(AssetPackManagerTest, RefusesAddressesThatAreNotHttp) {
    auto& m = Make();
    // Two addresses are refused with an error line apiece; the third is kept without its trailing
    // slash.
    m.SetBaseUrls({"file:///etc", "ftp://x.test", "https://ok.test/b/"});
    ASSERT_EQ(m.baseUrls().size(), 1u);
    EXPECT_EQ(m.baseUrls()[0], "https://ok.test/b");
    EXPECT_EQ(h.log.Texts(LogType::Error).size(), 2u);
}

TEST_F(AssetPackManagerTest, ManifestEntriesWithUnsafeNamesAreRefused) {
    auto& m = Make();
    InitWith(R"({"../x": "1", "/etc": "1", "a/../../b": "1", "ok/pack": "2", "bad": "../v"})");
    EXPECT_EQ(m.manifest().size(), 1u);
    EXPECT_EQ(m.VersionOf("ok/pack"), "2");
    // Three bad names and one bad version, "../v", give one line each.
    EXPECT_EQ(h.log.Texts(LogType::Error).size(), 4u);
}

TEST_F(AssetPackManagerTest, UnsafePackNamesAreRefusedBeforeAnyRequest) {
    auto& m = Make();
    InitWith(R"({"ok": "1"})");
    // Forgets the manifest request, so that the list is empty unless GetPack sends something.
    fake->ClearRequests();
    for (const char* name : {"../x", "/etc", "a/../../b", "", "a//b"}) {
        auto p = m.GetPack(name);
        // No frame is run in between: a bad name is rejected before GetPack returns.
        ASSERT_TRUE(p.IsRejected()) << name;
        EXPECT_TRUE(IsException<ArgumentException>(p.error())) << name;
    }
    EXPECT_TRUE(fake->requests().empty());
    EXPECT_EQ(h.log.Texts(LogType::Error).size(), 5u);
}

TEST_F(AssetPackManagerTest, DownloadsAPackAndLoadsAssetsByTypeAndName) {
    auto& m = Make();
    InitWith(R"({"c1/buildings": "v1"})");
    ServePack(kBase1, "c1/buildings");
    EXPECT_FALSE(m.IsCached("c1/buildings"));
    auto p = m.GetPack("c1/buildings");
    Settle(p);
    ASSERT_TRUE(p.IsResolved()) << DescribeException(p.error());
    auto pack = p.value();
    EXPECT_EQ(pack->version(), "v1");
    EXPECT_TRUE(pack->Contains("note"));
    EXPECT_FALSE(pack->Contains("other"));
    auto note = pack->LoadAsset<NoteAsset>("note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "hello");
    EXPECT_EQ(note->name(), "note");
    // A second load gives the same object, not a new copy.
    EXPECT_EQ(pack->LoadAsset<NoteAsset>("note"), note);
    auto icon = pack->LoadAsset<TextAsset>("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->bytes, "PIXELS");
    // Wrong type and missing asset: null with an error line.
    EXPECT_EQ(pack->LoadAsset<TextAsset>("note"), nullptr);
    EXPECT_EQ(pack->LoadAsset("missing"), nullptr);
    EXPECT_EQ(h.log.Texts(LogType::Error).size(), 2u);
    EXPECT_TRUE(m.IsCached("c1/buildings"));
    // Version "v1" is stored under "@v1", and the nested pack name becomes nested folders.
    EXPECT_TRUE(fs::exists(root / "cache" / "c1" / "buildings" / "@v1" / "art" / "icon.txt"));
    EXPECT_EQ(m.LoadedPack("c1/buildings"), pack);
}

// The second call comes before any frame has run, so the first download is still in flight and its
// promise is handed out again.
TEST_F(AssetPackManagerTest, ConcurrentRequestsShareOneDownload) {
    auto& m = Make();
    InitWith(R"({"p": "v1"})");
    ServePack(kBase1, "p");
    auto a = m.GetPack("p");
    auto b = m.GetPack("p");
    Settle(a);
    ASSERT_TRUE(a.IsResolved());
    ASSERT_TRUE(b.IsResolved());
    EXPECT_EQ(a.value(), b.value());
    // The values being equal would not show how many downloads ran; the request count does.
    EXPECT_EQ(RequestsTo(std::string(kBase1) + "/p/index.json"), 1u);
}

TEST_F(AssetPackManagerTest, CacheServesTheSameVersionAndANewVersionIsFetchedAgain) {
    Make();
    InitWith(R"({"p": "v1"})");
    ServePack(kBase1, "p", "first");
    auto p = manager->GetPack("p");
    Settle(p);
    ASSERT_TRUE(p.IsResolved());

    // Next start, same version: nothing but the manifest is fetched.
    Make();
    // Cleared so that the count of 1 below stands for the manifest alone.
    fake->ClearRequests();
    InitWith(R"({"p": "v1"})");
    EXPECT_TRUE(manager->IsCached("p"));
    // With localOnly a cached pack resolves at once, with no frames run.
    auto again = manager->GetPack("p", true);
    ASSERT_TRUE(again.IsResolved());
    EXPECT_EQ(again.value()->LoadAsset<NoteAsset>("note")->text, "first");
    EXPECT_EQ(fake->requests().size(), 1u);

    // A new version: fetched, and the old one is gone from the cache.
    Make();
    InitWith(R"({"p": "v2"})");
    EXPECT_FALSE(manager->IsCached("p"));
    // Only v1 is on disk while the manifest asks for v2, so a local request is rejected instead of
    // serving the old version.
    auto local = manager->GetPack("p", true);
    ASSERT_TRUE(local.IsRejected());
    ServePack(kBase1, "p", "second");
    auto fresh = manager->GetPack("p");
    Settle(fresh);
    ASSERT_TRUE(fresh.IsResolved());
    EXPECT_EQ(fresh.value()->LoadAsset<NoteAsset>("note")->text, "second");
    EXPECT_TRUE(fs::exists(root / "cache" / "p" / "@v2"));
    // Finishing the download of v2 is what deletes the v1 folder.
    EXPECT_FALSE(fs::exists(root / "cache" / "p" / "@v1"));
}

TEST_F(AssetPackManagerTest, ABrokenCachedCopyIsFetchedAgain) {
    Make();
    InitWith(R"({"p": "v1"})");
    ServePack(kBase1, "p");
    auto p = manager->GetPack("p");
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    // Damages the cached index with a file path that leads out of the pack. The new manager below
    // has nothing loaded, so it has to read this file.
    Write(root / "cache" / "p" / "@v1" / "index.json", R"({"assets": [{"name": "x", "file": "../../x"}]})");
    Make();
    InitWith(R"({"p": "v1"})");
    ServePack(kBase1, "p", "again");
    auto fresh = manager->GetPack("p");
    Settle(fresh);
    ASSERT_TRUE(fresh.IsResolved());
    EXPECT_EQ(fresh.value()->LoadAsset<NoteAsset>("note")->text, "again");
}

TEST_F(AssetPackManagerTest, PackTimesOutAfterSixtySecondsAndLeavesNothingInTheCache) {
    auto& m = Make();
    InitWith(R"({"p": "v1"})");
    // The index and one file arrive, so there is a partly filled temporary folder for the time-out
    // to clean up.
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/index.json", 200, kIndex);
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/note.json", 200,
                       R"({"$type":"Note","text":"x"})");
    // art/icon.txt never answers.
    auto p = m.GetPack("p");
    // The 60 s run from GetPack over the whole pack: still pending at 59.5 s, rejected by 60.5 s.
    h.RunFor(59.5);
    EXPECT_TRUE(p.IsPending());
    h.RunFor(1.0);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(IsException<TimeoutException>(p.error()));
    EXPECT_EQ(http->pendingCount(), 0u);
    EXPECT_FALSE(m.IsCached("p"));
    // The folder exists because the temporary folder was made inside it. Asserting this also keeps
    // the iterator below from throwing on a missing path.
    ASSERT_TRUE(fs::exists(root / "cache"));
    // Anything found here is a leftover, since the folder named after the pack is not created
    // until a download finishes.
    for (const auto& e : fs::directory_iterator(root / "cache")) {
        ADD_FAILURE() << "left in the cache: " << e.path();
    }
}

TEST_F(AssetPackManagerTest, AFailedFileFailsThePackAndATryAfterwardsFetchesItWhole) {
    auto& m = Make();
    InitWith(R"({"p": "v1"})");
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/index.json", 200, kIndex);
    // One 404 must fail the pack even though the index and the other file are answered with 200.
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/note.json", 404, "{}");
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/art/icon.txt", 200, "PIXELS");
    auto p = m.GetPack("p");
    Settle(p);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(IsException<IOException>(p.error()));
    EXPECT_FALSE(m.IsCached("p"));
    fake->Poll();
    // Queues the index as well as the files: nothing from the failed try is reused.
    ServePack(kBase1, "p");
    auto again = m.GetPack("p");
    Settle(again);
    ASSERT_TRUE(again.IsResolved()) << DescribeException(again.error());
}

TEST_F(AssetPackManagerTest, IndexWithUnsafeNamesIsRefusedAndNothingIsWritten) {
    auto& m = Make();
    InitWith(R"({"p": "v1"})");
    // A relative climb, an absolute path and a climb hidden in the middle of a path. Parsing fails
    // before any file request is sent.
    for (const char* file : {"../x", "/etc/passwd", "a/../../b"}) {
        fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/index.json", 200,
                           std::string(R"({"assets": [{"name": "n", "file": ")") + file + R"("}]})");
        // Asking for the same name again works on each round, because a failed download leaves
        // inFlight_.
        auto p = m.GetPack("p");
        Settle(p);
        ASSERT_TRUE(p.IsRejected()) << file;
        EXPECT_TRUE(IsException<FormatException>(p.error())) << file;
    }
    EXPECT_EQ(fake->requests().size(), 4u);  // the manifest and three indexes, no file
    EXPECT_FALSE(fs::exists(root / "x"));
    // A refused index is logged when parsing fails and again when the download ends, so the bound
    // is a minimum.
    EXPECT_GE(h.log.Texts(LogType::Error).size(), 3u);
}

// Builds the manager by hand to set the cap and does not install it, so its waits are not polled
// and no time-out plays a part.
TEST_F(AssetPackManagerTest, PackOverTheSizeCapIsRefused) {
    AssetPackManagerOptions o;
    o.cacheDir = root / "cache";
    o.maxPackBytes = 100;
    manager = std::make_unique<AssetPackManager>(*http, o, &types);
    manager->SetBaseUrls({kBase1});
    InitWith(R"({"p": "v1"})");
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/index.json", 200, kIndex);
    // The index takes 93 bytes, still under the cap of 100. The 200 bytes here pass it whichever
    // file arrives first, while the icon alone would bring the total to just 94.
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/note.json", 200, std::string(200, ' '));
    fake->EnqueueReply(HttpMethod::Get, std::string(kBase1) + "/p/art/icon.txt", 200, "x");
    auto p = manager->GetPack("p");
    Settle(p);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_FALSE(manager->IsCached("p"));
}

TEST_F(AssetPackManagerTest, ShippedPacksArePreferredOverDownloads) {
    // Written before the manager is made, with no download queued, so the pack can come from
    // nowhere but the shipped folder.
    Write(root / "shipped" / "p" / "index.json", R"({"assets": [{"name": "note", "file": "note.json"}]})");
    Write(root / "shipped" / "p" / "note.json", R"({"$type": "Note", "text": "shipped"})");
    auto& m = Make(true);
    InitWith(R"({"p": "v9"})");
    auto p = m.GetPack("p");
    ASSERT_TRUE(p.IsResolved());
    EXPECT_TRUE(p.value()->shipped());
    EXPECT_EQ(p.value()->LoadAsset<NoteAsset>("note")->text, "shipped");
    // The one request is the manifest: version v9 listed there is not fetched while the shipped
    // copy is preferred.
    EXPECT_EQ(fake->requests().size(), 1u);
    EXPECT_TRUE(m.IsCached("p"));

    // Not preferred: the download wins.
    m.Unload("p");
    m.set_preferShipped(false);
    ServePack(kBase1, "p", "remote");
    auto remote = m.GetPack("p");
    Settle(remote);
    ASSERT_TRUE(remote.IsResolved());
    EXPECT_EQ(remote.value()->LoadAsset<NoteAsset>("note")->text, "remote");
}

TEST_F(AssetPackManagerTest, UnloadForgetsThePackAndItsAssetsButHoldersKeepTheirs) {
    auto& m = Make();
    InitWith(R"({"p": "v1"})");
    ServePack(kBase1, "p");
    auto p = m.GetPack("p");
    Settle(p);
    ASSERT_TRUE(p.IsResolved());
    auto pack = p.value();
    auto note = pack->LoadAsset<NoteAsset>("note");
    EXPECT_EQ(pack->loadedAssetCount(), 1u);
    EXPECT_TRUE(m.Unload("p"));
    // The second call finds nothing loaded and says so.
    EXPECT_FALSE(m.Unload("p"));
    EXPECT_EQ(m.LoadedPack("p"), nullptr);
    // The test still holds the pack object, so this shows that Unload empties it and does not
    // merely drop the manager's pointer.
    EXPECT_EQ(pack->loadedAssetCount(), 0u);
    EXPECT_EQ(note->text, "hello");
    auto again = m.GetPack("p");
    ASSERT_TRUE(again.IsResolved());  // from the cache, at once
    // The pack is opened afresh from disk, so both the pack and the note are new objects, while
    // the old note above keeps its text.
    EXPECT_NE(again.value(), pack);
    EXPECT_NE(again.value()->LoadAsset<NoteAsset>("note"), note);
}

// The same kind of request fails in two ways: before Initialize the manager cannot say whether a
// pack exists, afterwards it knows that "q" is not listed.
TEST_F(AssetPackManagerTest, BeforeInitializeAndUnknownPacksReject) {
    auto& m = Make();
    auto early = m.GetPack("p");
    ASSERT_TRUE(early.IsRejected());
    EXPECT_TRUE(IsException<InvalidOperationException>(early.error()));
    InitWith(R"({"p": "v1"})");
    auto unknown = m.GetPack("q");
    ASSERT_TRUE(unknown.IsRejected());
    EXPECT_TRUE(IsException<KeyNotFoundException>(unknown.error()));
}

TEST_F(AssetPackManagerTest, DestroyingTheManagerWithADownloadInFlightIsSafe) {
    auto& m = Make();
    InitWith(R"({"p": "v1"})");
    auto p = m.GetPack("p");
    // Runs a frame with no reply queued, so the index request is still open when the manager goes.
    h.Tick();
    manager.reset();
    // Queued after the manager is gone, so a late reply would meet handlers whose manager no
    // longer exists.
    ServePack(kBase1, "p");
    h.RunFrames(3);
    // The promise is left unsettled: destroying the manager neither resolves nor rejects it.
    EXPECT_TRUE(p.IsPending());
}

}  // namespace
}  // namespace Tovu::Engine

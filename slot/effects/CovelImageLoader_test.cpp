/*
 * Runs the image loader against the real asset loader and covel service, with only the network
 * replaced by queued replies. Each test first loads a manifest through Init, queues a pack with
 * ServePack, then enables or calls a loader and runs the engine until the picture arrives. The
 * asset loader and the current covel id are shared by the whole process, so the fixture resets
 * them before and after each test.
 */
#include "slot/effects/CovelImageLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/data/Texture2D.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPolling.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFactory.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"

namespace Tovu::Slot {
namespace {

namespace fs = std::filesystem;
using Assets::AssetLoader;
using Assets::CovelAssetsService;
using Engine::HttpMethod;

// The loader's configuration and the queued replies both build on this address; they must agree or
// no request finds its reply.
const std::string kBase = "http://packs.test/bundles";

// Packs served by a fake transport: ".png" files load as 4 x 4 textures, ".sprite" files as ready sprites.
class CovelImageLoaderTest : public ::testing::Test {
protected:
    // The process id and the test name go into the folder name, so tests running in parallel do
    // not share a cache.
    CovelImageLoaderTest()
        : root_(fs::temp_directory_path() /
                ("tovu-covel-image-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        auto transport = std::make_unique<Engine::FakeHttpTransport>();
        // The client takes ownership of the transport below; this plain pointer stays usable for
        // queueing replies as long as `http` lives.
        fake = transport.get();
        http = std::make_unique<Engine::HttpClient>(std::move(transport));
        pollId = Engine::InstallHttpPolling(h.engine(), *http);
        types.RegisterFileLoader(".png", [](const std::string&, const std::string&) {
            return std::make_shared<Engine::Texture2D>(4, 4);
        });
        // ServePack sends the asset's name as the file's bytes, so the sprite for "frame" is
        // itself named "frame" and a test can tell which file was loaded.
        types.RegisterFileLoader(".sprite", [](const std::string& bytes, const std::string&) {
            return Engine::Sprite::Placeholder(bytes, Engine::Vec2(8, 8));
        });
        AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry::Shared());
        h.resources->Add("AssetLoader.json",
                         R"({"$type": "AssetLoader", "assetLoaderConfig": {"environment": 3,
                                                 "url": ")" +
                             kBase + R"("}})");
        // Clears what an earlier run with the same process id and test name may have left, so no
        // picture comes from an old cache.
        fs::remove_all(root_);
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({http.get(), root_ / "cache", root_ / "shipped", &h.engine(), &types});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
        // Collects the text of promise failures that no one handled, which is where a failed pack
        // request ends up.
        unhandled_ = Engine::PromiseBase::UnhandledRejection().Subscribe(
            [this](const std::exception_ptr& e) { unhandled.push_back(Engine::DescribeException(e)); });
        h.scene();
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
    }
    ~CovelImageLoaderTest() override {
        // The environment points at the client, the engine and the type registry of this fixture,
        // so it is emptied before those members are destroyed.
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
        // The polling handler uses `http`, which is destroyed before the harness because it is
        // declared after it; removing the handler here keeps the engine from holding it past that.
        h.engine().RemovePhaseHandler(pollId);
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, as an exception must not
        // leave a destructor.
        fs::remove_all(root_, ec);
    }

    // Queues the manifest before starting the loader and gives it up to one second to settle. A
    // failed ASSERT here leaves only Init; the calling test goes on.
    void Init(const std::string& manifest) {
        fake->EnqueueReply(HttpMethod::Get, kBase + "/manifest.json", 200, manifest);
        auto p = AssetLoader::Instance()->Initialize(false, "");
        h.RunUntil([&] { return !p.IsPending(); }, 1);
        ASSERT_TRUE(p.IsResolved());
    }
    // A pack of files named "<asset>.<extension>" whose bytes are the asset's name.
    void ServePack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& assets) {
        // The index for {"banner", "png"} becomes {"assets": [{"name": "banner", "file":
        // "banner.png"}]}, with one reply queued for the file and one for the index.
        std::string index = R"({"assets": [)";
        for (std::size_t i = 0; i < assets.size(); ++i) {
            const std::string file = assets[i].first + "." + assets[i].second;
            index += (i ? "," : "") + std::string(R"({"name": ")") + assets[i].first + R"(", "file": ")" +
                     file + R"("})";
            fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/" + file, 200, assets[i].first);
        }
        index += "]}";
        fake->EnqueueReply(HttpMethod::Get, kBase + "/" + name + "/index.json", 200, index);
    }
    CovelImageLoader* MakeLoader(const std::string& defaultAssetName, Assets::CovelScope scope) {
        Engine::GameObject* object = Engine::GameObject::CreateUI("Picture", canvas->transform());
        // Kept inactive while the fields are filled in, because OnEnable reads defaultAssetName
        // and would otherwise run before it is set.
        object->SetActive(false);
        auto* loader = object->AddComponent<CovelImageLoader>();
        loader->image = object->AddComponent<Engine::Image>();
        loader->scope = scope;
        loader->defaultAssetName = defaultAssetName;
        return loader;
    }
    std::vector<std::string> Errors() const { return capture.Console(Engine::LogType::Error); }

private:
    fs::path root_;

protected:
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    Engine::FakeHttpTransport* fake = nullptr;
    std::unique_ptr<Engine::HttpClient> http;
    Engine::Engine::HandlerId pollId = 0;
    Engine::AssetTypeRegistry types;
    Engine::Canvas* canvas = nullptr;
    std::vector<std::string> unhandled;

private:
    // Declared last and so destroyed first: its callback writes to `unhandled`, which must still
    // exist while the subscription does.
    Engine::Subscription unhandled_;
};

TEST_F(CovelImageLoaderTest, EnabledWithADefaultNameItShowsThatPictureOfTheCurrentCovel) {
    // A pack is named by covel id and scope, so "c1/menus" is what the Menus scope of the current
    // covel "c1" asks for.
    Init(R"({"c1/menus": "1"})");
    ServePack("c1/menus", {{"banner", "png"}});
    CovelAssetsService::SetCurrentCovelId("c1");
    CovelImageLoader* loader = MakeLoader("banner", Assets::CovelScope::Menus);
    loader->gameObject()->SetActive(true);
    h.RunUntil([&] { return loader->image->sprite() != nullptr; }, 2);
    ASSERT_NE(loader->image->sprite(), nullptr);
    // The width of 4 comes from the ".png" file loader, which shows that the texture was made into
    // the sprite.
    EXPECT_EQ(loader->image->sprite()->texture()->width(), 4);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CovelImageLoaderTest, APictureOfAnotherCovelOrAMissingOneOrAFailedPack) {
    Init(R"({"c1/reels": "1", "c2/reels": "1"})");
    ServePack("c2/reels", {{"frame", "sprite"}});
    CovelAssetsService::SetCurrentCovelId("c1");
    CovelImageLoader* loader = MakeLoader("", Assets::CovelScope::Reels);
    loader->gameObject()->SetActive(true);
    h.RunFor(0.2);
    EXPECT_EQ(fake->requests().size(), 1u);  // the pack list only: without a default name nothing is loaded

    // The explicit id wins over the current covel "c1", whose pack has no replies queued.
    loader->Load("frame", std::string("c2"));
    h.RunUntil([&] { return loader->image->sprite() != nullptr; }, 2);
    ASSERT_NE(loader->image->sprite(), nullptr);
    EXPECT_EQ(loader->image->sprite()->name(), "frame");

    // The pack "c2/reels" is there but does not list "window": that is a logged error, not a
    // rejected promise, and the old picture stays.
    loader->Load("window", std::string("c2"));
    h.RunFor(0.2);
    const std::vector<std::string> errors = Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Can't load asset at path: window"), errors.end());
    EXPECT_EQ(loader->image->sprite()->name(), "frame");
    EXPECT_TRUE(unhandled.empty());

    // A pack that cannot be had: the failure is left to the handling of unhandled ones.
    loader->Load("frame", std::string("c9"));
    h.RunFor(0.5);
    // "c9" is not in the manifest, so the request itself fails: the continuation is skipped, the
    // image keeps "frame" and the failure is counted once.
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(loader->image->sprite()->name(), "frame");
}

}  // namespace
}  // namespace Tovu::Slot

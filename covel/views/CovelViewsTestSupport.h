/*
 * Builds a whole engine around each test, so that a view is loaded the way the running program
 * loads it. A test first calls UsePacks, which starts the asset loader over a fake transport and
 * names the current covel, then MakeView, which fetches the template, instantiates it under the
 * canvas and runs frames. Waiting is done by running engine frames up to a bound, not by blocking.
 * The loader, the service locator and the current covel outlive a single test, so the fixture's
 * destructor puts them back.
 */
#pragma once

// Test support for the covel view's tests: an engine with the built-in resources the views read, the real
// buildings packs of resources/bundles served as shipped packs, a canvas to build under, and a sound service
// that records what plays. Header only, for test code (built with TOVU_RESOURCES_DIR).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/interfaces/ICovelViewTemplate.h"
#include "covel/views/CovelView.h"
#include "covel/views/CovelViewTemplate.h"
#include "covel/views/CovelViewTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPolling.h"
#include "engine/render/ImageAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel::Testing {

namespace fs = std::filesystem;

// Binary mode keeps picture bytes unchanged. A file that cannot be opened gives an empty string,
// with no error reported here.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every play and stop the views ask for; a play gives an audio source on an object of its own.
class RecordingSounds final : public Audio::ISoundService {
public:
    struct Played {
        std::string id;
        bool loop = false;
        Engine::Ref<Engine::AudioSource> source;
    };
    // In call order; repeated plays of one id stay separate entries.
    std::vector<Played> played;

    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const Played& p : played) {
            ids.push_back(p.id);
        }
        return ids;
    }
    // Returns a real source on a fresh object, so a view that keeps the pointer has something to
    // work with. The unnamed float arguments are ignored.
    Engine::AudioSource* Play(const std::string& soundId, float, float, bool loop, float) override {
        auto* source = Engine::GameObject::Create("Sound_" + soundId)->AddComponent<Engine::AudioSource>();
        source->set_loop(loop);
        played.push_back({soundId, loop, source});
        return source;
    }
    // Plays by clip and music plays return null and add nothing to `played`.
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>&, float, float, bool, float) override {
        return nullptr;
    }
    Engine::AudioSource* PlayMusic(const std::string&, float) override { return nullptr; }
    Engine::AudioSource* PlayDefaultMusic(float) override { return nullptr; }
    void Stop(const std::string&, float) override {}
    void Stop(const std::shared_ptr<Engine::AudioClip>&, float) override {}
};

// Registers a service for its lifetime.
template <class T>
class ScopedService {
public:
    explicit ScopedService(std::shared_ptr<T> service) {
        Services::ServiceLocator::Current()->Register<T>(std::move(service));
    }
    // Unregisters by type, not by instance, so two scopes for the same T must not overlap: the
    // first to end would take away the other's service.
    ~ScopedService() { Services::ServiceLocator::Current()->Unregister<T>(); }
    // A copy would unregister the service a second time, and too early.
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;
};

class CovelViewsTest : public ::testing::Test {
protected:
    // Used both in AssetLoader.json and for the manifest reply queued by UsePacks; the two must
    // agree or the request finds no reply.
    static constexpr const char* kBase = "http://packs.test/bundles";

    // The cache directory's name holds the process id and the test's name, so test processes
    // running side by side do not share files.
    CovelViewsTest()
        : resourcesDir(TOVU_RESOURCES_DIR),
          cacheDir(fs::temp_directory_path() /
                   ("tovu-covel-views-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        auto transport = std::make_unique<Engine::FakeHttpTransport>();
        // Taken before ownership moves into the client; valid only as long as `http` lives.
        fake = transport.get();
        http = std::make_unique<Engine::HttpClient>(std::move(transport));
        pollId = Engine::InstallHttpPolling(h.engine(), *http);
        Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
        RegisterCovelViewAssetTypes();
        RegisterCovelViewTemplates();
        Assets::AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry::Shared());
        // The built-in resources the views read, as the game ships them.
        for (const char* file : {"BuildUpgradeEntryAnimData.json", "BuildUpgradeExitAnimData.json",
                                 "Art/Covel/covel_dirt_mask.png", "Art/Covel/covel_dirt_underlay.png"}) {
            h.resources->Add(file, ReadFile(resourcesDir / file));
        }
        // The line break inside the raw string is plain whitespace to JSON, and kBase is spliced
        // in between the quotes of "url".
        h.resources->Add("AssetLoader.json", std::string(R"({"$type": "AssetLoader", "assetLoaderConfig":
                                                             {"environment": 3, "url": ")") +
                                                 kBase + R"("}})");
        Services::ServiceLocator::Current()->Register<Audio::ISoundService>(sounds);
        h.scene();
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
    }
    // Runs while the members still live. `http` is declared after `h` and is destroyed before it,
    // so the poll handler is removed here, before its client goes.
    ~CovelViewsTest() override {
        Services::ServiceLocator::Current()->Unregister<Audio::ISoundService>();
        Assets::AssetLoader::ResetInstanceForTests();
        // The environment set by UsePacks holds raw pointers to this test's client and engine; an
        // empty one drops them.
        Assets::AssetLoader::SetEnvironment({});
        Assets::CovelAssetsService::SetCurrentCovelId(std::nullopt);
        h.engine().RemovePhaseHandler(pollId);
        std::error_code ec;
        // The error_code form does not throw on a failed delete, which matters in a destructor; a
        // directory that was never made is no error.
        fs::remove_all(cacheDir, ec);
    }

    // The packs under `shipped` (resources/bundles by default) come with the game; `covel` is current.
    void UsePacks(const std::string& covel, const fs::path& shipped = {}) {
        // The old loader goes before the environment changes, so a second UsePacks in one test
        // starts afresh with the new directory.
        Assets::AssetLoader::ResetInstanceForTests();
        Assets::AssetLoader::SetEnvironment(
            {http.get(), cacheDir, shipped.empty() ? resourcesDir / "bundles" : shipped, &h.engine()});
        // Queued before Initialize can ask for it.
        fake->EnqueueReply(Engine::HttpMethod::Get, std::string(kBase) + "/manifest.json", 200, "{}");
        auto init = Assets::AssetLoader::Instance()->Initialize(false, "");
        h.RunUntil([&] { return !init.IsPending(); }, 2);
        // ASSERT returns from this function only: on failure no covel is made current and the
        // calling test goes on unless it checks for the failure.
        ASSERT_TRUE(init.IsResolved());
        Assets::CovelAssetsService::SetCurrentCovelId(covel);
    }

    // May return with the promise still pending when the bound runs out, so callers must check the
    // result, as LoadTemplate does.
    template <class P>
    void Settle(const P& promise) {
        h.RunUntil([&] { return !promise.IsPending(); }, 2);
    }

    // The current covel's "CovelView" template, as the covel service hands it out.
    std::shared_ptr<ICovelViewTemplate> LoadTemplate() {
        auto load = Assets::CovelAssetsService::GetAsset<Engine::Object>(CovelView::FileName,
                                                                         Assets::CovelScope::Buildings);
        Settle(load);
        // A load still pending after the wait counts the same as a rejected one.
        if (!load.IsResolved()) {
            return nullptr;
        }
        // Null too when the asset is of another type.
        return std::dynamic_pointer_cast<ICovelViewTemplate>(load.value());
    }

    // A view of the current covel under the canvas, its pictures loaded.
    CovelView* MakeView() {
        auto made = LoadTemplate();
        if (!made) {
            ADD_FAILURE() << "no covel view template";
            return nullptr;
        }
        Engine::GameObject* root = made->Instantiate(canvas->transform());
        // Gives the new view's start-up and picture loads frames to run in before the test looks
        // at it.
        h.RunFrames(2);
        // A root without a CovelView gives null with no failure added, so the test has to check
        // the pointer.
        return root ? root->GetComponent<CovelView>() : nullptr;
    }

    // Progress is not clamped to the fixed maximum: a progress of 2 means 2 of 4 steps, with 100
    // to upgrade and 50 to fix.
    static Data::BuildingData Building(const std::string& type, int progress, bool damaged = false,
                                       const std::string& attacker = {}) {
        Data::BuildingData data;
        data.type = type;
        data.progress = progress;
        data.maxProgress = 4;
        data.isDamaged = damaged;
        data.upgradeCost = 100;
        data.fixCost = 50;
        data.attackerImageUrl = attacker;
        return data;
    }

    // Declared first so that it is destroyed last, after the client and the sounds.
    Engine::EngineHarness h;
    ::Tovu::Testing::TestLogCapture logs;
    fs::path resourcesDir;
    fs::path cacheDir;
    Engine::FakeHttpTransport* fake = nullptr;
    std::unique_ptr<Engine::HttpClient> http;
    Engine::Engine::HandlerId pollId{};
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    Engine::Canvas* canvas = nullptr;
};

}  // namespace Tovu::Covel::Testing

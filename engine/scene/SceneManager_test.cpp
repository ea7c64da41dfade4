/*
 * Checks loading, unloading, object lifetime and failure reporting by running an engine harness
 * frame by frame. A test registers builders, queues requests on the manager, calls Tick so the
 * scene step applies them, then compares the callback log, the scene list and the state of the
 * operations. Recorders and event handlers write into the fixture's vectors while the engine runs,
 * and Take empties the log between phases. Expectations placed between a request and its Tick
 * check that the request has not taken effect yet.
 */
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/testing/LifecycleRecorder.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A fresh harness has no scene loaded; tests that count scenes or expect creation to fail rely on
// this.
class SceneManagerTest : public ::testing::Test {
protected:
    // A scene with one root "<name>Root" holding a recorder labelled with the scene's name.
    void RegisterRecorded(const std::string& name, int buildIndex) {
        // The builder runs in a later Tick, after this call has returned, so the name is captured
        // by value.
        h.scenes().registry().Register(name, buildIndex, [this, name](Scene& scene) {
            log.push_back("build " + name);
            auto* r = GameObject::Create(name + "Root", scene)->AddComponent<LifecycleRecorder>(log, name);
            // Leaves out update entries, so the exact sequences compared below hold lifecycle
            // callbacks only.
            r->recordUpdate = false;
        });
    }
    // Hands over the log and leaves it empty, so the next comparison sees only newer entries.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    SceneManager& sm() { return h.scenes(); }

    // Before the harness: handlers and callbacks of its teardown still write here.
    std::vector<std::string> log;
    std::vector<std::string> unloaded;
    EngineHarness h;
};

TEST_F(SceneManagerTest, LoadsApplyAtTheNextSceneStepInRequestOrder) {
    RegisterRecorded("A", 0);
    RegisterRecorded("B", 1);
    // With -1, C has no build index and can be loaded by name only.
    RegisterRecorded("C", -1);
    sm().LoadScene("A");
    sm().LoadScene(1, LoadSceneMode::Additive);
    sm().LoadScene("C", LoadSceneMode::Additive);
    EXPECT_EQ(sm().sceneCount(), 0);
    EXPECT_THAT(log, IsEmpty());
    h.Tick();
    // One frame applies all three loads before the first Start: each scene is built, woken and
    // enabled as a block, then the recorders start in the same order, each getting its pause state
    // right after its Start.
    EXPECT_THAT(Take(),
                ElementsAre("build A", "A.Awake", "A.OnEnable", "build B", "B.Awake", "B.OnEnable", "build C",
                            "C.Awake", "C.OnEnable", "A.Start", "A.OnApplicationPause(false)", "B.Start",
                            "B.OnApplicationPause(false)", "C.Start", "C.OnApplicationPause(false)"));
    EXPECT_EQ(sm().sceneCount(), 3);
    EXPECT_EQ(sm().GetActiveScene()->name(), "A");  // additive loads leave the active scene alone
    EXPECT_EQ(sm().GetSceneByBuildIndex(1)->name(), "B");
    EXPECT_EQ(sm().GetSceneAt(2)->name(), "C");
}

TEST_F(SceneManagerTest, ARequestMadeWhileAScenLoadsWaitsForTheNextFrame) {
    RegisterRecorded("Next", 1);
    sm().registry().Register("First", 0, [this](Scene& scene) {
        auto* r = GameObject::Create("Boot", scene)->AddComponent<LifecycleRecorder>(log, "boot");
        r->recordUpdate = false;
        // Awake runs inside the scene step that is loading First, so this request arrives while
        // requests are being processed. If the same step took it up, First would already be gone
        // at the check below.
        r->onAwake = [this](LifecycleRecorder&) { sm().LoadScene(1); };
    });
    sm().LoadScene(0);
    h.Tick();
    EXPECT_EQ(sm().GetActiveScene()->name(), "First");
    Take();
    h.Tick();
    EXPECT_EQ(sm().GetActiveScene()->name(), "Next");
    EXPECT_EQ(sm().sceneCount(), 1);
    // The old scene is torn down before the new builder runs, so boot is gone when Next is built.
    EXPECT_THAT(Take(), ElementsAre("boot.OnDisable", "boot.OnDestroy", "build Next", "Next.Awake",
                                    "Next.OnEnable", "Next.Start", "Next.OnApplicationPause(false)"));
}

TEST_F(SceneManagerTest, SingleLoadKeepsOnlyWhatWasMarkedToStay) {
    Ref<GameObject> kept;
    Ref<GameObject> dropped;
    sm().registry().Register("Menu", 0, [&](Scene& scene) {
        auto* holder = GameObject::Create("Holder", scene);
        dropped = holder;
        auto* manager = GameObject::Create("Manager", holder->transform());
        manager->transform()->set_localPosition({3, 4, 0});
        kept = manager;
        // Waking waits until the builder returns, so an onAwake set after AddComponent still runs.
        manager->AddComponent<LifecycleRecorder>(log, "m")->onAwake = [](LifecycleRecorder& self) {
            DontDestroyOnLoad(self.gameObject());
        };
    });
    RegisterRecorded("Game", 1);
    sm().sceneUnloaded().Add([&](Scene& s) { unloaded.push_back(s.name()); });

    sm().LoadScene("Menu");
    h.Tick();
    EXPECT_EQ(kept->scene(), &sm().persistentScene());
    EXPECT_EQ(kept->transform()->parent(), nullptr);
    EXPECT_FLOAT_EQ(kept->transform()->position().x, 3);  // made a root where it was
    EXPECT_EQ(sm().sceneCount(), 1);

    sm().LoadScene("Game");
    h.Tick();
    // Holder went down with Menu, so its Ref reads null, while Manager had left for the persistent
    // scene. That scene is neither unloaded by a single load nor included in sceneCount.
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_THAT(unloaded, ElementsAre("Menu"));
    EXPECT_EQ(sm().sceneCount(), 1);
    EXPECT_EQ(sm().GetActiveScene()->name(), "Game");
    EXPECT_EQ(GameObject::Find("Manager"), kept.Get());
}

TEST_F(SceneManagerTest, HeldBackAsyncLoadStopsAtNinetyPercentUntilAllowed) {
    RegisterRecorded("Loading", 1);
    RegisterRecorded("Game", 2);
    RegisterRecorded("After", 3);
    sm().LoadScene("Loading");
    h.Tick();
    Take();

    auto op = sm().LoadSceneAsync("Game", LoadSceneMode::Additive);
    // Must come before the first Tick, which would otherwise activate the scene.
    op->set_allowSceneActivation(false);
    int completions = 0;
    op->completed().Add([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.isDone());
        EXPECT_NE(sm().GetSceneByName("Game"), nullptr);
    });
    std::vector<float> seen{op->progress()};
    for (int i = 0; i < 4; ++i) {
        h.Tick();
        seen.push_back(op->progress());
    }
    // The first value is read before any Tick. The next frame takes the held load to 0.9, where it
    // stays however many frames pass.
    EXPECT_THAT(seen, ElementsAre(0.f, 0.9f, 0.9f, 0.9f, 0.9f));
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(sm().GetSceneByName("Game"), nullptr);

    sm().LoadScene("After", LoadSceneMode::Additive);  // waits behind the held load
    h.Tick();
    EXPECT_EQ(sm().GetSceneByName("After"), nullptr);

    op->set_allowSceneActivation(true);
    // Allowing activation only lifts the hold; the load itself waits for the next scene step.
    EXPECT_EQ(completions, 0);
    h.Tick();
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    // Both waiting loads go through in that one frame: Loading keeps index 0, Game gets 1 and
    // After gets 2.
    EXPECT_EQ(sm().GetSceneAt(1)->name(), "Game");
    EXPECT_EQ(sm().GetSceneAt(2)->name(), "After");
    EXPECT_EQ(sm().GetActiveScene()->name(), "Loading");

    bool lateHandlerRan = false;
    op->OnCompleted([&](AsyncOperation&) { lateHandlerRan = true; });  // already done: runs at once
    EXPECT_TRUE(lateHandlerRan);
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, AsyncOperationAsPromise) {
    RegisterRecorded("Game", 1);
    auto op = sm().LoadSceneAsync("Game", LoadSceneMode::Additive);
    Promise<> done = op->ToPromise();
    EXPECT_TRUE(done.IsPending());
    h.Tick();
    EXPECT_TRUE(done.IsResolved());
}

TEST_F(SceneManagerTest, UnloadRaisesTheEventAndDestroysTheScenesObjects) {
    RegisterRecorded("Loading", 1);
    RegisterRecorded("Game", 2);
    sm().LoadScene("Loading");
    sm().LoadScene("Game", LoadSceneMode::Additive);
    h.Tick();
    Take();
    sm().sceneUnloaded().Add([&](Scene& s) {
        unloaded.push_back(s.name());
        // The handler can still read the scene's name, but the scene no longer counts as loaded.
        EXPECT_FALSE(s.isLoaded());
    });
    auto op = sm().UnloadSceneAsync("Loading");
    EXPECT_TRUE(unloaded.empty());
    h.Tick();
    EXPECT_THAT(unloaded, ElementsAre("Loading"));
    EXPECT_THAT(Take(), ElementsAre("Loading.OnDisable", "Loading.OnDestroy"));
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(sm().sceneCount(), 1);
    EXPECT_EQ(sm().GetActiveScene()->name(), "Game");  // the active scene moved on
    // Refused at the call, because no scene of that name is loaded or requested any more.
    EXPECT_THROW(sm().UnloadSceneAsync("Loading"), ArgumentException);
}

TEST_F(SceneManagerTest, UnloadTwiceInOneFrameReportsTheSecondAsFailed) {
    RegisterRecorded("A", 1);
    sm().LoadScene("A");
    h.Tick();
    auto first = sm().UnloadSceneAsync("A");
    // A is still loaded when both calls are made, so neither throws. The first request removes the
    // scene; the second then finds nothing to unload and ends as done and failed instead of
    // staying open.
    auto second = sm().UnloadSceneAsync("A");
    h.Tick();
    EXPECT_FALSE(first->failed());
    EXPECT_TRUE(second->isDone());
    EXPECT_TRUE(second->failed());
}

TEST_F(SceneManagerTest, UnloadingUnusedAssetsIsCountedAndCompletesNextFrame) {
    RegisterRecorded("LoadingScene", 1);
    RegisterRecorded("GameScene", 2);
    // As a persistent housekeeper does: free unused assets whenever the loading scene goes.
    sm().sceneUnloaded().Add([this](Scene& s) {
        if (s.name() == "LoadingScene") {
            sm().UnloadUnusedAssets();
        }
    });
    sm().LoadScene("LoadingScene");
    sm().LoadScene("GameScene", LoadSceneMode::Additive);
    h.Tick();
    sm().UnloadSceneAsync("GameScene");
    h.Tick();
    // The handler ran for GameScene too, but the name did not match, so nothing was counted.
    EXPECT_EQ(sm().unusedAssetsUnloadRequests(), 0);
    sm().UnloadSceneAsync("LoadingScene");
    h.Tick();
    EXPECT_EQ(sm().unusedAssetsUnloadRequests(), 1);

    // This direct request raises the total from 1 to 2, and its operation stays open until the
    // next scene step.
    auto op = sm().UnloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    h.Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(sm().unusedAssetsUnloadRequests(), 2);
}

TEST_F(SceneManagerTest, BuilderObjectsWakeAfterTheBuildAndLandInTheLoadingScene) {
    struct Needy : Behaviour {
        Ref<GameObject> target;
        bool hadTarget = false;
        void Awake() override { hadTarget = static_cast<bool>(target); }
    };
    Needy* needy = nullptr;
    sm().registry().Register("Extra", [&](Scene&) {
        // Parentless objects made by a builder go to the scene being built, even for an additive load.
        auto* a = GameObject::Create("A");
        needy = a->AddComponent<Needy>();
        // Assigned only after AddComponent. Were the behaviour woken on the spot, Awake would find
        // an empty Ref and hadTarget would stay false.
        needy->target = GameObject::Create("B");
    });
    Scene& main = h.scene();
    sm().LoadScene("Extra", LoadSceneMode::Additive);
    h.Tick();
    ASSERT_NE(needy, nullptr);
    EXPECT_TRUE(needy->hadTarget);
    EXPECT_EQ(needy->gameObject()->scene()->name(), "Extra");
    EXPECT_EQ(main.rootCount(), 0);
    EXPECT_EQ(sm().GetActiveScene(), &main);
}

TEST_F(SceneManagerTest, FailingBuilderAndHandlersAreReportedAndTheRestGoesOn) {
    sm().registry().Register("Broken", [](Scene& scene) {
        // Made before the throw and kept: the scene stays loaded with what was built up to that
        // point.
        GameObject::Create("Made", scene);
        throw InvalidOperationException("missing asset");
    });
    int secondHandler = 0;
    sm().sceneLoaded().Add([](Scene&, LoadSceneMode) { throw InvalidOperationException("handler"); });
    // Runs although the handler before it throws, since the event reports a failing handler and
    // goes on to the next.
    sm().sceneLoaded().Add([&](Scene&, LoadSceneMode) { ++secondHandler; });
    sm().LoadScene("Broken");
    h.Tick();
    ASSERT_NE(sm().GetSceneByName("Broken"), nullptr);
    EXPECT_EQ(sm().GetSceneByName("Broken")->rootCount(), 1);
    EXPECT_EQ(secondHandler, 1);
    EXPECT_THAT(h.UnhandledReports(),
                ElementsAre("SceneBuilder.Broken: InvalidOperationException: missing asset",
                            "SceneManager.sceneLoaded: InvalidOperationException: handler"));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAtTheRequest) {
    RegisterRecorded("A", 0);
    EXPECT_THROW(sm().LoadScene("Nope"), ArgumentException);
    EXPECT_THROW(sm().LoadScene(7), ArgumentException);
    EXPECT_THROW(sm().UnloadSceneAsync("Nope"), ArgumentException);
    // Name and build index must each be unique: the first call fails on the name although index 5
    // is free, the second on index 0 although Z is new.
    EXPECT_THROW(sm().registry().Register("A", 5, [](Scene&) {}), ArgumentException);
    EXPECT_THROW(sm().registry().Register("Z", 0, [](Scene&) {}), ArgumentException);
    // Unloading a scene whose load is still queued is fine.
    sm().LoadScene("A", LoadSceneMode::Additive);
    EXPECT_NO_THROW(sm().UnloadSceneAsync("A"));
    // Load and unload are applied in order within this one step, so A comes and goes in a single
    // frame.
    h.Tick();
    EXPECT_EQ(sm().sceneCount(), 0);
}

TEST_F(SceneManagerTest, MovingObjectsBetweenScenes) {
    Scene& other = sm().CreateScene("Other");
    auto* go = GameObject::Create("Go", h.scene());
    auto* child = GameObject::Create("Child", go->transform());
    sm().MoveGameObjectToScene(go, other);
    EXPECT_EQ(child->scene(), &other);
    // Only roots can be moved; a child changes scene along with its root, as checked above.
    EXPECT_THROW(sm().MoveGameObjectToScene(child, h.scene()), ArgumentException);
    EXPECT_THROW(sm().CreateScene("Other"), ArgumentException);
}

TEST_F(SceneManagerTest, CreatingWithoutAnyLoadedSceneIsRefused) {
    // With no scene being built and none active, a parentless object has nowhere to go.
    EXPECT_THROW(GameObject::Create("Orphan"), InvalidOperationException);
}

}  // namespace
}  // namespace Tovu::Engine

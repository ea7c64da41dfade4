/*
 * Pins down when lifecycle callbacks run and in what order. Recorders attached to objects write
 * each callback into a shared log; a test changes state or ticks the harness, then takes the log
 * and compares it exactly. State changes such as SetActive or set_enabled deliver their callbacks
 * at once, while Start, Update and deferred destruction need a tick. The later tests cover pause,
 * quit and callbacks that throw.
 */
#include "engine/scene/Behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/testing/LifecycleRecorder.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleRecorder* Add(GameObject* go, const std::string& label) {
        return go->AddComponent<LifecycleRecorder>(log, label);
    }
    // Empties the log as it returns it, so each expectation sees only what happened since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;  // before the harness: its teardown still writes here
    EngineHarness h;
};

TEST_F(LifecycleTest, OrderOfCallbacksOverAnObjectsLife) {
    auto* go = GameObject::Create("A", h.scene());
    auto* a = Add(go, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));  // at once, on an active object

    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.OnApplicationPause(false)", "a.Update"));
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Update"));

    a->set_enabled(false);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable"));
    h.Tick();
    EXPECT_THAT(Take(), IsEmpty());

    a->set_enabled(true);
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Update"));  // no second Awake or Start

    // Destroy only files a request, so the next tick still runs Update before the object is torn
    // down at the end of the frame.
    Destroy(go);
    EXPECT_THAT(Take(), IsEmpty());
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, CreatedInactiveWakesOnFirstActivation) {
    auto* go = GameObject::Create("A", h.scene());
    go->SetActive(false);
    auto* a = Add(go, "a");
    // Ticks alone never wake a component on an inactive object.
    h.RunFrames(3);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(a->isActiveAndEnabled());

    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.OnApplicationPause(false)", "a.Update"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotEnableOrStart) {
    auto* go = GameObject::Create("A", h.scene());
    go->SetActive(false);
    auto* a = Add(go, "a");
    // Awake depends only on the object being active, whereas OnEnable and Start also need this
    // flag.
    a->set_enabled(false);
    go->SetActive(true);
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));

    a->set_enabled(true);
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start", "a.OnApplicationPause(false)", "a.Update"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesBehavioursBelowIt) {
    auto* parent = GameObject::Create("P", h.scene());
    auto* child = GameObject::Create("C", parent->transform());
    auto* grandchild = GameObject::Create("G", child->transform());
    Add(parent, "p");
    Add(child, "c");
    auto* g = Add(grandchild, "g");
    h.Tick();
    Take();

    // One call reaches the whole hierarchy, parents before children. Each object keeps its own
    // activeSelf, which is why the grandchild still reports true while it is inactive in the
    // hierarchy.
    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable", "g.OnDisable"));
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_FALSE(g->isActiveAndEnabled());
    h.Tick();
    EXPECT_THAT(Take(), IsEmpty());

    // A child switched off on its own stays off when the parent comes back.
    child->SetActive(false);
    // The grandchild stays silent as well: its own flag is on, but the child above it is off.
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable"));
    child->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.OnEnable", "g.OnEnable"));
}

TEST_F(LifecycleTest, MovingUnderAnInactiveParentDisables) {
    auto* off = GameObject::Create("Off", h.scene());
    off->SetActive(false);
    auto* go = GameObject::Create("A", h.scene());
    Add(go, "a");
    Take();
    // Reparenting changes activeInHierarchy without touching the object's own flag, and the
    // callbacks follow at once.
    go->transform()->SetParent(off->transform());
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable"));
    // Without a parent the object is a root again, and nothing above it holds it inactive.
    go->transform()->SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsInTheNextFrame) {
    auto* go = GameObject::Create("A", h.scene());
    auto* a = Add(go, "a");
    a->recordUpdate = false;
    a->onUpdate = [&](LifecycleRecorder& self) {
        // The counter already includes the running update, so b is added during the first one
        // only.
        if (self.updates() == 1) {
            Add(self.gameObject(), "b")->recordUpdate = false;
        }
    };
    // b wakes inside a's Update, when this frame's start step is already over, so its Start has to
    // wait for the next tick.
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.OnApplicationPause(false)",
                                    "b.Awake", "b.OnEnable"));
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "b.OnApplicationPause(false)"));
    // One update after two ticks: b missed the update step in which it was made.
    EXPECT_EQ(go->GetComponents<LifecycleRecorder>()[1]->updates(), 1);
}

TEST_F(LifecycleTest, ComponentMadeInStartStartsBeforeThisFramesUpdate) {
    auto* go = GameObject::Create("A", h.scene());
    auto* a = Add(go, "a");
    // The start step also takes in components added while it runs, so b starts in the same frame
    // and gets its first Update right after a's.
    a->onStart = [&](LifecycleRecorder& self) { Add(self.gameObject(), "b"); };
    Take();
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Awake", "b.OnEnable", "a.OnApplicationPause(false)",
                                    "b.Start", "b.OnApplicationPause(false)", "a.Update", "b.Update"));
}

TEST_F(LifecycleTest, DisabledBeforeItsFirstFrameStartsOnlyWhenEnabled) {
    auto* go = GameObject::Create("A", h.scene());
    auto* a = Add(go, "a");
    // OnEnable has already run, but the start step comes with the tick, and by then the component
    // is off. Start stays due until it is enabled again.
    a->set_enabled(false);
    h.RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    a->set_enabled(true);
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start", "a.OnApplicationPause(false)", "a.Update"));
}

TEST_F(LifecycleTest, BuildScopeWakesEverythingWhenItCloses) {
    struct Configured : Behaviour {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Configured* c = nullptr;
    {
        // While the scope is open Awake is held back, so a builder can set fields that Awake
        // reads. Without it AddComponent would wake the component at once, and Awake would see
        // value as 0 instead of 42.
        SceneManager::BuildScope scope(h.scenes());
        auto* root = GameObject::Create("Root", h.scene());
        c = GameObject::Create("Child", root->transform())->AddComponent<Configured>();
        c->value = 42;
        EXPECT_EQ(c->seenInAwake, -1);
    }
    EXPECT_EQ(c->seenInAwake, 42);
    EXPECT_TRUE(c->isActiveAndEnabled());
}

TEST_F(LifecycleTest, PauseAndResumeReachStartedBehaviours) {
    auto* a = Add(GameObject::Create("A", h.scene()), "a");
    a->recordUpdate = false;
    h.Tick();
    // b wakes but gets no tick, so it has not started and must not hear of the pause below.
    auto* notStarted = Add(GameObject::Create("B", h.scene()), "b");
    (void)notStarted;
    Take();

    h.engine().Pause(true);
    h.engine().Pause(true);  // no change, no second delivery
    EXPECT_TRUE(Application::isPaused());
    // Two pause calls flush the settings once, because the second changes nothing.
    EXPECT_EQ(h.prefs->flushCount(), 1);
    h.engine().Pause(false);
    EXPECT_THAT(Take(), ElementsAre("a.OnApplicationPause(true)", "a.OnApplicationPause(false)"));
    EXPECT_EQ(h.prefs->flushCount(), 1);  // only going to the background flushes
}

TEST_F(LifecycleTest, QuitDeliversOnceAndFlushesSettings) {
    auto* a = Add(GameObject::Create("A", h.scene()), "a");
    a->recordUpdate = false;
    h.Tick();
    Take();
    // The request is only noted here; hasQuit turns true when the next tick ends.
    Application::Quit();  // as a quit button does: takes effect at the end of the frame
    EXPECT_FALSE(h.engine().hasQuit());
    h.Tick();
    EXPECT_TRUE(h.engine().hasQuit());
    // A second quit, made directly on the engine, must add neither another callback nor another
    // flush.
    h.engine().Quit();
    EXPECT_THAT(Take(), ElementsAre("a.OnApplicationQuit"));
    EXPECT_EQ(h.prefs->flushCount(), 1);
}

TEST_F(LifecycleTest, AFailingCallbackIsReportedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw InvalidOperationException("bad reply"); }
    };
    auto* first = Add(GameObject::Create("A", h.scene()), "a");
    // The thrower sits between two recorders, which shows that behaviours made before and after it
    // both keep updating.
    GameObject::Create("T", h.scene())->AddComponent<Thrower>();
    auto* last = Add(GameObject::Create("B", h.scene()), "b");
    h.RunFrames(2);
    EXPECT_EQ(first->updates(), 2);
    EXPECT_EQ(last->updates(), 2);
    // The thrower is not switched off after a failure: two frames give two reports.
    EXPECT_THAT(h.UnhandledReports(), ElementsAre("Thrower.Update: InvalidOperationException: bad reply",
                                                  "Thrower.Update: InvalidOperationException: bad reply"));
}

TEST_F(LifecycleTest, FailuresInEveryCallbackAreNamed) {
    auto* go = GameObject::Create("A", h.scene());
    go->SetActive(false);
    auto* a = Add(go, "a");
    auto fail = [](LifecycleRecorder&) { throw std::runtime_error("boom"); };
    // One handler throws from five callbacks. A failure does not count as not having run: OnEnable
    // still follows a failed Awake, and OnDestroy a failed OnDisable.
    a->onAwake = a->onEnable = a->onStart = a->onDisable = a->onDestroy = fail;
    go->SetActive(true);
    h.Tick();
    DestroyImmediate(go);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.OnApplicationPause(false)",
                                    "a.Update", "a.OnDisable", "a.OnDestroy"));
    // The thrown runtime_error is reported under the name std::exception, unlike the engine's own
    // exceptions, which show their class name.
    EXPECT_THAT(h.UnhandledReports(), ElementsAre("LifecycleRecorder.Awake: std::exception: boom",
                                                  "LifecycleRecorder.OnEnable: std::exception: boom",
                                                  "LifecycleRecorder.Start: std::exception: boom",
                                                  "LifecycleRecorder.OnDisable: std::exception: boom",
                                                  "LifecycleRecorder.OnDestroy: std::exception: boom"));
}

TEST_F(LifecycleTest, DeactivatingItselfInAwakeSkipsOnEnable) {
    auto* go = GameObject::Create("A", h.scene());
    go->SetActive(false);
    auto* a = Add(go, "a");
    // Awake switches its own object off, so activation has to look at the state again before it
    // calls OnEnable.
    a->onAwake = [](LifecycleRecorder& self) { self.gameObject()->SetActive(false); };
    go->SetActive(true);
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    // Awake is already spent, so this activation brings OnEnable alone.
    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
}

}  // namespace
}  // namespace Tovu::Engine

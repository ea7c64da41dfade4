/*
 * Checks how long a routine lives compared with the behaviour that started it. Tests start a
 * counting routine on a host, change or destroy the host, run frames, and read the counter and the
 * handle to see whether the routine was still resumed. Routines started through RoutineRunner have
 * no host and are checked against a scene change instead.
 */
#include <gtest/gtest.h>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

// Counts once when started and once per resume, so after n frames the counter reads n + 1. The
// coroutine holds a reference, so the counter must still exist at each resume.
Routine Count(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

struct Host : Behaviour {};

class SceneRoutinesTest : public ::testing::Test {
protected:
    Host* MakeHost() { return GameObject::Create("Host", h.scene())->AddComponent<Host>(); }
    EngineHarness h;
};

TEST_F(SceneRoutinesTest, RunsUntilTheHostIsDeactivated) {
    Host* host = MakeHost();
    int ticks = 0;
    RoutineHandle handle = host->StartRoutine(Count(ticks));
    EXPECT_EQ(ticks, 1);  // ran to its first wait at once
    h.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    host->gameObject()->SetActive(true);  // routines do not come back
    h.RunFrames(2);
    EXPECT_EQ(ticks, 4);
}

TEST_F(SceneRoutinesTest, StopsWhenAParentIsDeactivatedOrTheBehaviourDisabled) {
    auto* parent = GameObject::Create("Parent", h.scene());
    Host* host = GameObject::Create("Child", parent->transform())->AddComponent<Host>();
    int a = 0, b = 0;
    RoutineHandle first = host->StartRoutine(Count(a));
    parent->SetActive(false);
    EXPECT_FALSE(first.IsRunning());
    // Needed before the second start, which would throw while the parent keeps the host inactive.
    parent->SetActive(true);
    RoutineHandle second = host->StartRoutine(Count(b));
    host->set_enabled(false);
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(SceneRoutinesTest, StopsWhenTheHostIsDestroyed) {
    Host* host = MakeHost();
    int ticks = 0;
    RoutineHandle handle = host->StartRoutine(Count(ticks));
    Destroy(host->gameObject());
    EXPECT_TRUE(handle.IsRunning());  // until the end of the frame
    h.Tick();
    EXPECT_FALSE(handle.IsRunning());
    // One count from the start and one from the frame in which the host died: the routine was
    // resumed before the destroy was carried out.
    EXPECT_EQ(ticks, 2);
}

TEST_F(SceneRoutinesTest, ARoutineMayDestroyItsOwnHost) {
    Host* host = MakeHost();
    Ref<GameObject> ref(host->gameObject());
    bool after = false;
    // Everything comes in as a parameter because the coroutine frame keeps parameters, while
    // captures would stay in the lambda object.
    auto selfDestroy = [](Host* self, bool& afterFlag) -> Routine {
        co_await NextFrame();
        DestroyImmediate(self->gameObject());
        afterFlag = true;  // the step goes on to its next wait, then never resumes
        co_await NextFrame();
        afterFlag = false;
    };
    host->StartRoutine(selfDestroy(host, after));
    h.RunFrames(3);
    EXPECT_FALSE(ref);
    // Still true after two more frames, so the line that resets the flag was not reached.
    EXPECT_TRUE(after);
}

TEST_F(SceneRoutinesTest, StartingOnAnInactiveObjectIsRefused) {
    Host* host = MakeHost();
    host->gameObject()->SetActive(false);
    int ticks = 0;
    EXPECT_THROW(host->StartRoutine(Count(ticks)), InvalidOperationException);
    // Calling Count only creates the routine; its body first runs inside StartRoutine, which threw
    // before that.
    EXPECT_EQ(ticks, 0);
}

TEST_F(SceneRoutinesTest, StopAllRoutinesOfOneBehaviourOnly) {
    Host* a = MakeHost();
    Host* b = MakeHost();
    int ta = 0, tb = 0;
    a->StartRoutine(Count(ta));
    b->StartRoutine(Count(tb));
    a->StopAllRoutines();
    h.Tick();
    EXPECT_EQ(ta, 1);
    EXPECT_EQ(tb, 2);
}

TEST_F(SceneRoutinesTest, RunnerRoutinesSurviveSceneLoads) {
    h.scenes().registry().Register("A", 0, [](Scene& scene) { GameObject::Create("A", scene); });
    h.scenes().registry().Register("B", 1, [](Scene& scene) { GameObject::Create("B", scene); });
    h.scenes().LoadScene("A");
    h.Tick();
    // Without a parent or a scene given, the host lands in the active scene A and goes away with
    // it.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int sceneTicks = 0, runnerTicks = 0;
    RoutineHandle scoped = host->StartRoutine(Count(sceneTicks));
    RoutineHandle global = RoutineRunner::Start(Count(runnerTicks));
    h.scenes().LoadScene("B");
    h.RunFrames(3);
    EXPECT_FALSE(scoped.IsRunning());
    EXPECT_TRUE(global.IsRunning());
    // One count at the start plus three frames, with no frame lost to the scene change.
    EXPECT_EQ(runnerTicks, 4);
    RoutineRunner::StopAll();
    EXPECT_FALSE(global.IsRunning());
}

}  // namespace
}  // namespace Tovu::Engine

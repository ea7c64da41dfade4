/*
 * Checks when destruction takes effect and which callbacks it brings. Destroy waits for the end of
 * a tick or for its delay, while DestroyImmediate finishes before it returns; Refs show when an
 * object is gone, and the shared log shows the callback order. The later tests destroy or create
 * objects from inside callbacks, while a teardown or an update is still running.
 */
#include "engine/scene/Destroy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/EngineHarness.h"
#include "engine/testing/LifecycleRecorder.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DestroyTest : public ::testing::Test {
protected:
    LifecycleRecorder* Add(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<LifecycleRecorder>(log, label);
        // Updates stay out of the log, which leaves only the wake and teardown callbacks to
        // compare.
        r->recordUpdate = false;
        return r;
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    // Members are destroyed in reverse order, so the log outlives the harness and the recorders
    // that write to it.
    std::vector<std::string> log;
    EngineHarness h;
};

TEST_F(DestroyTest, DeferredDestroyKeepsTheObjectUsableUntilTheEndOfTheFrame) {
    auto* target = GameObject::Create("Target", h.scene());
    auto* child = GameObject::Create("Child", target->transform());
    Add(target, "t");
    Add(child, "c");
    Ref<GameObject> targetRef(target);
    Ref<GameObject> childRef(child);
    bool aliveDuringUpdate = false;
    bool sawDestroyedFlag = false;
    auto* watcher = Add(GameObject::Create("Watcher", h.scene()), "w");
    watcher->onUpdate = [&](LifecycleRecorder&) {
        aliveDuringUpdate = targetRef.IsAlive() && targetRef->name() == "Target";
        sawDestroyedFlag = targetRef->IsBeingDestroyed();
    };
    h.Tick();
    Take();

    // The object is flagged as being destroyed from this call on, yet stays alive through the next
    // update, where the watcher looks at both.
    Destroy(target);
    Destroy(target);  // a second request changes nothing
    h.Tick();
    EXPECT_TRUE(aliveDuringUpdate);
    EXPECT_TRUE(sawDestroyedFlag);
    // Teardown goes over the hierarchy twice: OnDisable for parent and child, and only then
    // OnDestroy for both.
    EXPECT_THAT(Take(), ElementsAre("t.OnDisable", "c.OnDisable", "t.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(targetRef);
    EXPECT_FALSE(childRef);
    EXPECT_THROW((void)targetRef->name(), NullReferenceError);
    // Only the watcher's object is left.
    EXPECT_EQ(h.scene().rootCount(), 1);
}

TEST_F(DestroyTest, DestroyImmediateRemovesAtOnce) {
    auto* go = GameObject::Create("Go", h.scene());
    Add(go, "a");
    Ref<GameObject> ref(go);
    Take();
    DestroyImmediate(go);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::Find("Go"), nullptr);
    h.Tick();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(DestroyTest, NeverWokenBehavioursGetNoOnDestroy) {
    auto* go = GameObject::Create("Go", h.scene());
    go->SetActive(false);
    Add(go, "a");
    // The component never woke, so it has nothing to undo and gets neither OnDisable nor
    // OnDestroy.
    DestroyImmediate(go);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("Go", h.scene());
    auto* a = Add(go, "a");
    Add(go, "b");
    Ref<LifecycleRecorder> ref(a);
    h.Tick();
    Take();
    Destroy(a);
    EXPECT_TRUE(ref);
    h.Tick();
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponents<LifecycleRecorder>().size(), 1u);
    // A transform can't be destroyed apart from its object; both forms refuse with an exception.
    EXPECT_THROW(Destroy(go->transform()), InvalidOperationException);
    EXPECT_THROW(DestroyImmediate(go->transform()), InvalidOperationException);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("Go", h.scene());
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s and passes it.
    h.RunFor(0.45);
    EXPECT_TRUE(ref);
    h.RunFor(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyingItsOwnObjectInsideUpdateIsSafe) {
    auto* go = GameObject::Create("Go", h.scene());
    auto* a = Add(go, "a");
    auto* b = Add(GameObject::Create("Other", h.scene()), "b");
    int afterDestroy = 0;
    a->onUpdate = [&](LifecycleRecorder& self) {
        // The object dies while its own Update is on the stack, and the handler still reads self
        // afterwards. The other object must get its update in the same frame.
        DestroyImmediate(self.gameObject());
        afterDestroy = self.updates();  // the memory is still there until the step ends
    };
    h.Tick();
    EXPECT_EQ(afterDestroy, 1);
    EXPECT_EQ(b->updates(), 1);
    h.Tick();
    EXPECT_EQ(b->updates(), 2);
}

TEST_F(DestroyTest, DestroyingAnAncestorFromAChildsOnDestroyIsSafe) {
    auto* root = GameObject::Create("Root", h.scene());
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    Add(root, "r");
    Add(mid, "m");
    auto* l = Add(leaf, "l");
    // Destroys the root while mid, which lies below it, is still being torn down.
    l->onDestroy = [root](LifecycleRecorder&) { DestroyImmediate(root); };
    Take();
    DestroyImmediate(mid);
    // The nested call adds only the root's callbacks; mid and leaf do not get theirs a second
    // time.
    EXPECT_THAT(Take(), ElementsAre("m.OnDisable", "l.OnDisable", "m.OnDestroy", "l.OnDestroy", "r.OnDisable",
                                    "r.OnDestroy"));
    EXPECT_EQ(h.scene().rootCount(), 0);
    h.Tick();
}

TEST_F(DestroyTest, ObjectsMadeUnderADyingObjectGoWithItWithoutWaking) {
    auto* root = GameObject::Create("Root", h.scene());
    auto* r = Add(root, "r");
    r->onDisable = [&](LifecycleRecorder& self) {
        // The new object hangs under a parent already on its way out, so it is removed along with
        // it and its recorder never logs an Awake.
        auto* late = GameObject::Create("Late", self.transform());
        Add(late, "late");
    };
    Take();
    DestroyImmediate(root);
    EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "r.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Late", true), nullptr);
}

TEST_F(DestroyTest, DestroyRequestedDuringOnDestroyRunsInTheSameFrame) {
    auto* first = GameObject::Create("First", h.scene());
    auto* second = GameObject::Create("Second", h.scene());
    Ref<GameObject> secondRef(second);
    // This request arrives while the end-of-frame destruction is already running, and the same
    // tick must still carry it out.
    Add(first, "f")->onDestroy = [second](LifecycleRecorder&) { Destroy(second); };
    Destroy(first);
    h.Tick();
    EXPECT_FALSE(secondRef);
}

}  // namespace
}  // namespace Tovu::Engine

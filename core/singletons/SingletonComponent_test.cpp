// The three component bases (SingletonScene, SingletonCreate and SingletonLoad) share SingletonComponent: the
// instance, the search of the loaded scenes and the wake rule, with each kind's way to make a missing one.
#include "core/singletons/SingletonComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singletons/SingletonCreate.h"
#include "core/singletons/SingletonLoad.h"
#include "core/singletons/SingletonScene.h"
#include "core/singletons/SingletonsTestSupport.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"

namespace Tovu::Singletons {
namespace Sample {

// The count rises after the base Awake returns, even if the base has just marked this object for
// destruction, because the override doesn't check for that.
struct HudRoot : SingletonScene<HudRoot> {
    int awakeCalls = 0;

protected:
    void Awake() override {
        SingletonScene<HudRoot>::Awake();
        ++awakeCalls;
    }
};
// The base is instantiated per type, so each of these classes has its own static instance and
// finding one never satisfies another.
struct MissingRoot : SingletonScene<MissingRoot> {};
struct AudioHub : SingletonCreate<AudioHub> {};
struct PopupLayer : SingletonLoad<PopupLayer> {};
struct AbsentLayer : SingletonLoad<AbsentLayer> {};

}  // namespace Sample

namespace {

using Engine::GameObject;
using namespace Sample;

class SingletonComponentTest : public Testing::SingletonTest {};

TEST_F(SingletonComponentTest, SecondSceneInstanceToWakeDestroysItself) {
    auto* first = GameObject::Create("First", h_.scene())->AddComponent<HudRoot>();
    Engine::Ref<GameObject> second = GameObject::Create("Second", h_.scene());
    // The wake rule runs inside AddComponent here: the first component already holds the place, so
    // this one logs the error and has its object destroyed.
    second->AddComponent<HudRoot>();
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"More than 1 singleton exists: Tovu::Singletons::Sample::HudRoot"});
    EXPECT_EQ(HudRoot::Instance(), first);
    // Destroy doesn't remove the object at once, so its end is checked after a frame. `second` is
    // a Ref so that it can still be asked once the object is gone.
    h_.Tick();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(first->awakeCalls, 1);
    EXPECT_EQ(first->gameObject()->scene(), &h_.scene()) << "a scene singleton stays in its scene";
}

TEST_F(SingletonComponentTest, SearchKeepsTheFirstOfSeveral) {
    Engine::Ref<GameObject> a;
    Engine::Ref<GameObject> b;
    {
        Engine::SceneManager::BuildScope build;
        a = GameObject::Create("A", h_.scene());
        a->AddComponent<HudRoot>();
        b = GameObject::Create("B", h_.scene());
        b->AddComponent<HudRoot>();
        // The search must return A, the first one created, and mark B's object for destruction
        // with one error. If B wakes after that, its Awake sees the object being destroyed and
        // returns early, so the error isn't logged twice.
        EXPECT_EQ(HudRoot::Instance(), a->GetComponent<HudRoot>());
    }
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"More than 1 singleton exists: Tovu::Singletons::Sample::HudRoot"});
    h_.Tick();
    EXPECT_TRUE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
}

TEST_F(SingletonComponentTest, MissingSceneSingletonIsNullWithAnErrorPerAccess) {
    EXPECT_EQ(MissingRoot::Instance(), nullptr);
    EXPECT_EQ(MissingRoot::Instance(), nullptr);
    // A failed lookup stores nothing, so each access repeats the search and logs again: two
    // accesses, two errors.
    EXPECT_EQ(Errors(), std::vector<std::string>(
                            2, "Could not find singleton of type: Tovu::Singletons::Sample::MissingRoot"));
}

TEST_F(SingletonComponentTest, DestroyedInstanceIsSearchedForAgain) {
    auto* first = GameObject::Create("First", h_.scene())->AddComponent<HudRoot>();
    EXPECT_EQ(HudRoot::Instance(), first);
    // The immediate form is needed because the next line expects the instance to be dead without a
    // frame in between.
    Engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(HudRoot::Instance(), nullptr);
    // With no live instance left, this component claims the place as it wakes, and Instance
    // returns it without a search.
    auto* next = GameObject::Create("Next", h_.scene())->AddComponent<HudRoot>();
    EXPECT_EQ(HudRoot::Instance(), next);
}

TEST_F(SingletonComponentTest, CreateMakesAPersistentObjectNamedAfterTheClass) {
    AudioHub* hub = AudioHub::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject()->name(), "AudioHub");
    // Awake moves the object here through DontDestroyOnLoad. It also claims the place before
    // Instance stores the same pointer, so no duplicate is reported.
    EXPECT_EQ(hub->gameObject()->scene(), &h_.scenes().persistentScene());
    EXPECT_EQ(AudioHub::Instance(), hub);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SingletonComponentTest, LoadCopiesTheTemplate) {
    int builds = 0;
    Engine::TemplateRegistry::Shared().Register("Singletons/PopupLayer", [&](Engine::Transform* parent) {
        ++builds;
        // The root is deliberately named differently from the class, so the name check below
        // proves that Instance renamed the copy.
        auto* root = GameObject::Create("PopupLayerTemplate", parent);
        root->AddComponent<PopupLayer>();
        return root;
    });
    PopupLayer* layer = PopupLayer::Instance();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->gameObject()->name(), "PopupLayer");
    EXPECT_EQ(layer->gameObject()->scene(), &h_.scenes().persistentScene());
    EXPECT_EQ(PopupLayer::Instance(), layer);
    // The second access returned the live instance, so the template was built only once.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SingletonComponentTest, LoadWithoutATemplateIsNullWithAnErrorPerAccess) {
    EXPECT_EQ(AbsentLayer::Instance(), nullptr);
    EXPECT_EQ(AbsentLayer::Instance(), nullptr);
    EXPECT_EQ(
        Errors(),
        std::vector<std::string>(
            2, "SingletonLoad: could not make the singleton from the template at Singletons/AbsentLayer"));
    // A template without the component makes nothing either, and leaves nothing behind.
    Engine::TemplateRegistry::Shared().Register("Singletons/AbsentLayer", [](Engine::Transform* parent) {
        // This template passes the registry check, but its copy has no AbsentLayer component, so
        // the lookup fails one step later than before.
        return GameObject::Create("Empty", parent);
    });
    EXPECT_EQ(AbsentLayer::Instance(), nullptr);
    // Instance removes the useless copy with DestroyImmediate, so it can't be found even though no
    // frame has passed.
    EXPECT_EQ(GameObject::Find("Empty", true), nullptr);
}

}  // namespace
}  // namespace Tovu::Singletons

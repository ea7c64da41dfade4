/*
 * Runs the scene helpers on small object trees and checks what they return, what they change and
 * when they throw. The fixture holds an engine harness whose scene receives the objects from Make,
 * and Names turns a list of transforms into text so that order and identity can be compared at
 * once. Destruction at the end of the frame is reached by ticking the harness, so those tests
 * check the state both before and after the tick.
 */
#include "core/extensions/GeneralExtensionsScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/extensions/GeneralExtensions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Extensions {
namespace {

namespace GE = GeneralExtensions;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vec3;

// Two empty component types, so that a lookup can find one type and miss the other on the same
// object.
struct Marker : Engine::Behaviour {};
struct Other : Engine::Behaviour {};

class SceneExtensionsTest : public testing::Test {
protected:
    // Without a parent the object is made in the harness scene, otherwise under the parent's
    // transform. Siblings keep the order in which they are made, and the order checks below rely
    // on that.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name, h_.scene());
    }
    // The layer is added to the name because several objects share the name "x". A test gives them
    // different layers, and "x/4" then points to exactly one of them.
    static std::vector<std::string> Names(const std::vector<Transform*>& list) {
        std::vector<std::string> out;
        for (auto* t : list) {
            out.push_back(t->gameObject()->name() + "/" + std::to_string(t->gameObject()->layer()));
        }
        return out;
    }

    Engine::EngineHarness h_;
};

TEST_F(SceneExtensionsTest, FindChildrenWithNameListsChildrenBeforeGrandchildren) {
    auto* root = Make("root");
    auto* c1 = Make("x", root);
    auto* g1 = Make("x", c1);
    auto* c2 = Make("y", root);
    auto* g2 = Make("x", c2);
    auto* c3 = Make("x", root);
    // The layers serve only as labels for Names. They follow depth-first order, so a plain
    // depth-first search would list 1, 2, 3, 4.
    c1->set_layer(1);
    g1->set_layer(2);
    g2->set_layer(3);
    c3->set_layer(4);
    c2->SetActive(false);  // inactive objects are searched too
    // The direct children c1 and c3 come first (1, 4), then the match below c1 (2), then the one
    // below c2 (3). c2 is named "y" and is not listed itself, but the search still goes below it.
    EXPECT_EQ(Names(GE::FindChildrenWithName(root->transform(), "x")),
              (std::vector<std::string>{"x/1", "x/4", "x/2", "x/3"}));
    EXPECT_TRUE(GE::FindChildrenWithName(root->transform(), "X").empty());
    EXPECT_TRUE(GE::FindChildrenWithName(nullptr, "x").empty());
    // Grandchildren are left out, and "y/0" shows the layer of an object that was never given one.
    EXPECT_EQ(Names(GE::GetChildrenArray(root->transform())),
              (std::vector<std::string>{"x/1", "y/0", "x/4"}));
}

TEST_F(SceneExtensionsTest, FindByTagSearchesSelfThenDescendantsDepthFirst) {
    auto* root = Make("root");
    auto* a = Make("a", root);
    auto* a1 = Make("a1", a);
    auto* b = Make("b", root);
    a->SetActive(false);
    a1->set_tag("Target");
    b->set_tag("Target");
    // a1 wins over b although b is nearer to the root, because the search finishes the branch of a
    // first. That a is inactive does not hide a1.
    EXPECT_EQ(GE::FindByTag(root->transform(), "Target"), a1->transform());
    root->set_tag("Target");
    EXPECT_EQ(GE::FindByTag(root->transform(), "Target"), root->transform());
    EXPECT_EQ(GE::FindByTag(root->transform(), "None"), nullptr);
}

TEST_F(SceneExtensionsTest, ComponentLookups) {
    auto* root = Make("root");
    auto* mid = Make("mid", root);
    auto* leaf = Make("leaf", mid);
    auto* rootMarker = root->AddComponent<Marker>();
    auto* leafMarker = leaf->AddComponent<Marker>();
    // The walk starts at mid, which has no Marker, and goes on to root. The Marker on leaf itself
    // must not be returned.
    EXPECT_EQ(GE::GetComponentInAncestors<Marker>(leaf), rootMarker) << "the object's own is not searched";
    EXPECT_EQ(GE::GetComponentInAncestors<Marker>(leafMarker), rootMarker);
    EXPECT_EQ(GE::GetComponentInAncestors<Marker>(root), nullptr);
    EXPECT_EQ(GE::GetComponentInAncestors<Other>(leaf), nullptr);

    EXPECT_EQ(GE::GetOrAddComponent<Marker>(leaf), leafMarker);
    // The component overload works on the object that holds leafMarker, so the new component lands
    // on leaf. The last call then has to return that same one, not add a second.
    auto* added = GE::GetOrAddComponent<Other>(leafMarker);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->gameObject(), leaf);
    EXPECT_EQ(GE::GetOrAddComponent<Other>(leaf), added);
}

TEST_F(SceneExtensionsTest, RemoveNullElementsDropsWhatIsGone) {
    auto* kept = Make("kept")->AddComponent<Marker>();
    auto* destroyed = Make("destroyed")->AddComponent<Marker>();
    auto* leaving = Make("leaving")->AddComponent<Marker>();
    // Holds a live component twice, an empty reference and two that are about to go. The duplicate
    // shows that elements are judged one by one and that the order of the rest is kept.
    std::vector<Engine::Ref<Marker>> list = {kept, nullptr, destroyed, leaving, kept};
    Engine::DestroyImmediate(destroyed->gameObject());
    Engine::Destroy(leaving->gameObject());  // still there until the end of the frame
    GE::RemoveNullElements(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Get(), kept);
    EXPECT_EQ(list[1].Get(), leaving);
    EXPECT_EQ(list[2].Get(), kept);
    // The tick ends the frame and destroys the leaving object, so a second pass brings the list
    // from three elements to the two references to kept.
    h_.Tick();
    GE::RemoveNullElements(list);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(SceneExtensionsTest, RemoveAllChildrenDetachesNowAndDestroysAtTheEndOfTheFrame) {
    auto* root = Make("root");
    // Held as Ref, because IsAlive is asked after the objects have been destroyed, when a raw
    // pointer could no longer be used.
    Engine::Ref<GameObject> a = Make("a", root);
    Engine::Ref<GameObject> b = Make("b", root);
    GE::RemoveAllChildren(root->transform());
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_TRUE(a.IsAlive());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    h_.Tick();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    EXPECT_TRUE(root->IsAlive());
}

TEST_F(SceneExtensionsTest, ActivationHelpers) {
    auto* a = Make("a");
    auto* b = Make("b");
    GE::SetActive(std::vector<GameObject*>{a, b}, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The cast picks the overload that takes a pointer to a list. A bare nullptr would fit the
    // component overload just as well and would not compile.
    GE::SetActive(static_cast<const std::vector<GameObject*>*>(nullptr), true);
    auto* marker = a->AddComponent<Marker>();
    GE::SetActive(marker, true);
    EXPECT_TRUE(a->activeSelf());

    Engine::Ref<GameObject> gone = Make("gone");
    Engine::DestroyImmediate(gone.Raw());
    GE::SetActiveSafe(gone, false);  // nothing happens
    GE::SetActiveSafe(Engine::Ref<GameObject>(b), true);
    EXPECT_TRUE(b->activeSelf());
    // Unlike SetActiveSafe, the list overload throws when it meets a destroyed object.
    EXPECT_THROW(GE::SetActive(std::vector<Engine::Ref<GameObject>>{b, gone}, false),
                 Engine::NullReferenceError);
}

TEST_F(SceneExtensionsTest, PositionLayerAndSizeHelpers) {
    auto* parent = Make("parent");
    // The parent's offset makes world and local positions differ: the child stands at (11, 22, 33)
    // in the world. SetX to 0 must give (0, 22, 33); setting the local x would give (10, 22, 33).
    parent->transform()->set_localPosition({10, 20, 30});
    auto* child = Make("child", parent);
    child->transform()->set_localPosition({1, 2, 3});
    EXPECT_EQ(GE::SetX(child->transform(), 0), child->transform());
    EXPECT_EQ(child->transform()->position(), Vec3(0, 22, 33));
    GE::SetY(child->transform(), 5);
    GE::SetZ(child->transform(), -1);
    EXPECT_EQ(child->transform()->position(), Vec3(0, 5, -1));

    GE::SetLayerRecursively(parent->transform(), 5);
    EXPECT_EQ(parent->layer(), 5);
    EXPECT_EQ(child->layer(), 5);

    auto* canvas = GameObject::CreateUI("canvas");
    auto* panel = GameObject::CreateUI("panel", canvas->transform());
    auto* rect = panel->rectTransform();
    ASSERT_NE(rect, nullptr);
    rect->set_sizeDelta({200, 100});
    // Changing one side must keep the other: 200 x 100 becomes 200 x 40, then 70 x 40.
    GE::SetHeight(rect, 40);
    EXPECT_EQ(rect->rect().size(), Engine::Vec2(200, 40));
    GE::SetWidth(rect, 70);
    EXPECT_EQ(rect->rect().size(), Engine::Vec2(70, 40));

    EXPECT_EQ(GE::SetAlpha(Engine::Color(1, 0.5f, 0.25f, 1), 0.2f), Engine::Color(1, 0.5f, 0.25f, 0.2f));
}

TEST_F(SceneExtensionsTest, NullTargetsThrowATypedError) {
    // The calls are wrapped in lambdas so that they run inside EXPECT_THROW in the loop, not while
    // the list is built. The casts choose between overloads that a bare nullptr would leave
    // ambiguous.
    const std::vector<std::function<void()>> calls = {
        [] { GE::SetActive(static_cast<Engine::Component*>(nullptr), true); },
        [] { GE::SetActive(std::vector<GameObject*>{nullptr}, true); },
        [] { GE::GetOrAddComponent<Marker>(static_cast<GameObject*>(nullptr)); },
        [] { GE::GetComponentInAncestors<Marker>(static_cast<Engine::Component*>(nullptr)); },
        [] { GE::GetChildrenArray(nullptr); },
        [] { GE::FindByTag(nullptr, "t"); },
        [] { GE::RemoveAllChildren(nullptr); },
        [] { GE::SetLayerRecursively(nullptr, 1); },
        [] { GE::SetHeight(nullptr, 1); },
        [] { GE::SetX(nullptr, 1); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_THROW(calls[i](), Engine::NullReferenceError) << "call " << i;
    }
}

}  // namespace
}  // namespace Tovu::Extensions

/*
 * Checks Transform against small hierarchies built in a fresh harness scene for each test. The
 * cases cover world and local conversion, reparenting, sibling order, lookup by path and moves
 * between scenes. Expected numbers are worked out by hand from position plus scale times local
 * point, and compared with a small tolerance because the maths is in floats.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    // Position and scale are set after the object has its parent, so the values given are local
    // ones. A null parent makes a root of the harness scene.
    Transform* Make(const std::string& name, Transform* parent, Vec3 local, Vec3 scale = Vec3::One()) {
        GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name, h.scene());
        go->transform()->set_localPosition(local);
        go->transform()->set_localScale(scale);
        return go->transform();
    }
    EngineHarness h;
};

TEST_F(TransformTest, WorldPositionComposesParentsPositionAndScale) {
    Transform* a = Make("A", nullptr, {10, 20, 0}, {2, 2, 1});
    Transform* b = Make("B", a, {5, -5, 1}, {0.5f, 3, 1});
    Transform* c = Make("C", b, {1, 1, 0});
    // B is {10 + 2 * 5, 20 + 2 * -5, 0 + 1 * 1}. The world scale of B is {1, 6, 1}, so C lands at
    // {20 + 1, 10 + 6, 1}.
    ExpectNear(b->position(), {20, 10, 1});
    ExpectNear(c->position(), {21, 16, 1});
    ExpectNear(c->lossyScale(), {1, 6, 1});
    c->set_position({0, 0, 0});
    // The distance from B's world position divided by B's world scale: -20 / 1, -10 / 6 and -1 /
    // 1.
    ExpectNear(c->localPosition(), {-20, -10.f / 6.f, -1});
    ExpectNear(c->position(), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPositionAndScaleByDefault) {
    Transform* a = Make("A", nullptr, {100, 0, 0}, {2, 2, 2});
    Transform* b = Make("B", nullptr, {0, 50, 0}, {0.5f, 0.5f, 0.5f});
    Transform* moving = Make("M", a, {10, 10, 0});
    const Vec3 world = moving->position();
    const Vec3 scale = moving->lossyScale();
    // M stands at world {120, 20, 0} with scale 2, so under B it needs local position {240, -60,
    // 0} and local scale 4.
    moving->SetParent(b);
    EXPECT_EQ(moving->parent(), b);
    ExpectNear(moving->position(), world);
    ExpectNear(moving->lossyScale(), scale);

    moving->SetParent(nullptr);
    ExpectNear(moving->position(), world);
    EXPECT_EQ(moving->gameObject()->scene(), &h.scene());

    moving->set_localPosition({1, 1, 0});
    moving->SetParent(a, false);  // keeps the local values
    ExpectNear(moving->localPosition(), {1, 1, 0});
    // A's position plus its scale times the local point: 100 + 2 * 1 and 0 + 2 * 1.
    ExpectNear(moving->position(), {102, 2, 0});
}

TEST_F(TransformTest, ParentingUnderItselfOrADescendantIsRefused) {
    Transform* a = Make("A", nullptr, {});
    Transform* b = Make("B", a, {});
    EXPECT_THROW(a->SetParent(b), ArgumentException);
    EXPECT_THROW(a->SetParent(a), ArgumentException);
    // A refused call must leave the links untouched.
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrder) {
    Transform* p = Make("P", nullptr, {});
    Transform* a = Make("A", p, {});
    Transform* b = Make("B", p, {});
    Transform* c = Make("C", p, {});
    auto names = [&] {
        std::string s;
        for (int i = 0; i < p->childCount(); ++i) {
            s += p->GetChild(i)->gameObject()->name();
        }
        return s;
    };
    EXPECT_EQ(names(), "ABC");
    a->SetAsLastSibling();
    EXPECT_EQ(names(), "BCA");
    a->SetAsFirstSibling();
    EXPECT_EQ(names(), "ABC");
    c->SetSiblingIndex(1);
    EXPECT_EQ(names(), "ACB");
    // The index is cut to 2, where B already stands, so the order does not change.
    b->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(names(), "ACB");
    EXPECT_EQ(c->GetSiblingIndex(), 1);
    EXPECT_THROW(p->GetChild(3), IndexOutOfRangeException);

    // Roots are ordered inside their scene.
    Transform* q = Make("Q", nullptr, {});
    // P was created first and was root 0; putting Q in front pushes it to 1.
    q->SetAsFirstSibling();
    EXPECT_EQ(h.scene().GetRootGameObjects().front(), q->gameObject());
    EXPECT_EQ(p->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindByPathBelow) {
    Transform* p = Make("P", nullptr, {});
    Transform* a = Make("A", p, {});
    Transform* b = Make("B", a, {});
    EXPECT_EQ(p->Find("A/B"), b);
    EXPECT_EQ(p->Find("A"), a);
    // B is a grandchild of P, and a single name is matched against direct children only.
    EXPECT_EQ(p->Find("B"), nullptr);
    EXPECT_EQ(p->Find(""), nullptr);
    EXPECT_TRUE(b->IsChildOf(p));
    EXPECT_FALSE(p->IsChildOf(b));
    EXPECT_EQ(b->root(), p);
}

TEST_F(TransformTest, MovingUnderAnObjectOfAnotherSceneMovesTheHierarchy) {
    Scene& other = h.scenes().CreateScene("Other");
    Transform* target = GameObject::Create("Target", other)->transform();
    Transform* a = Make("A", nullptr, {});
    Transform* b = Make("B", a, {});
    // Only A is moved explicitly; B has to follow into the other scene, and the old scene must be
    // left without roots.
    a->SetParent(target);
    EXPECT_EQ(a->gameObject()->scene(), &other);
    EXPECT_EQ(b->gameObject()->scene(), &other);
    EXPECT_EQ(h.scene().rootCount(), 0);
}

}  // namespace
}  // namespace Tovu::Engine

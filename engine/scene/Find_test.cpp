/*
 * Exercises the lookups by type, tag, name and path, and along the hierarchy, against one small
 * tree that SetUp rebuilds before each test. Each lookup is tried with and without inactive
 * objects, and the expected id lists also pin down the visiting order: depth first, siblings in
 * creation order. The tests hold raw pointers to objects the scene owns, so a pointer is only good
 * until its object is destroyed.
 */
#include "engine/scene/Find.h"

#include <gtest/gtest.h>

#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

struct Marker : Behaviour {
    explicit Marker(int id_) : id(id_) {}
    int id;
};
// Deriving from Marker lets the tests show that a search by base type also finds derived
// components: id 3 turns up in Marker results too.
struct SpecialMarker : Marker {
    using Marker::Marker;
};

class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Root (Marker 1)
        //   Hidden [inactive] (Marker 2, tag "Dialog")
        //     Deep (SpecialMarker 3)
        //   Shown (Marker 4, tag "Dialog")
        auto* root = GameObject::Create("Root", h.scene());
        root->AddComponent<Marker>(1);
        hidden = GameObject::Create("Hidden", root->transform());
        hidden->AddComponent<Marker>(2);
        hidden->set_tag("Dialog");
        deep = GameObject::Create("Deep", hidden->transform());
        deep->AddComponent<SpecialMarker>(3);
        shown = GameObject::Create("Shown", root->transform());
        shown->AddComponent<Marker>(4);
        shown->set_tag("Dialog");
        // Only Hidden's own flag is cleared. Deep keeps activeSelf true and is inactive solely
        // through its parent, so the tests also cover inherited inactivity.
        hidden->SetActive(false);
    }

    EngineHarness h;
    GameObject* hidden = nullptr;
    GameObject* deep = nullptr;
    GameObject* shown = nullptr;
};

std::vector<int> Ids(const std::vector<Marker*>& markers) {
    std::vector<int> ids;
    for (auto* m : markers) {
        ids.push_back(m->id);
    }
    return ids;
}

TEST_F(FindTest, ByTypeSkipsInactiveUnlessAsked) {
    EXPECT_EQ(FindObjectOfType<Marker>()->id, 1);
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(true)->id, 3);
    EXPECT_EQ(Ids(FindObjectsOfType<Marker>()), (std::vector<int>{1, 4}));
    EXPECT_EQ(Ids(FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(FindTest, ByTag) {
    EXPECT_EQ(GameObject::FindWithTag("Dialog"), shown);
    // Hidden precedes Shown among Root's children, so it wins once inactive objects count.
    EXPECT_EQ(GameObject::FindWithTag("Dialog", true), hidden);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Dialog").size(), 1u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Dialog", true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
}

TEST_F(FindTest, ByNameAndPath) {
    EXPECT_EQ(GameObject::Find("Shown"), shown);
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);
    EXPECT_EQ(GameObject::Find("Deep", true), deep);
    EXPECT_EQ(GameObject::Find("Root/Hidden/Deep"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Hidden/Deep", true), deep);
    EXPECT_EQ(GameObject::Find("Root/Shown"), shown);
    EXPECT_EQ(GameObject::Find("/Root/Shown"), shown);
    EXPECT_EQ(GameObject::Find("Root/Missing"), nullptr);
}

TEST_F(FindTest, SearchesEveryLoadedSceneAndTheKeptObjects) {
    Scene& other = h.scenes().CreateScene("Other");
    GameObject::Create("Elsewhere", other)->AddComponent<Marker>(5);
    auto* kept = GameObject::Create("Kept", h.scene());
    kept->AddComponent<Marker>(6);
    DontDestroyOnLoad(kept);
    // The kept objects come after the loaded scenes. Had Kept stayed a root of the first scene, 6
    // would come before 5.
    EXPECT_EQ(Ids(FindObjectsOfType<Marker>()), (std::vector<int>{1, 4, 5, 6}));
    EXPECT_EQ(GameObject::Find("Kept"), kept);
}

TEST_F(FindTest, InChildrenAndParents) {
    GameObject* root = GameObject::Find("Root");
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(true)->id, 3);
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 4}));
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(deep->GetComponentInParent<Marker>()->id, 1);  // the first active ancestor's
    // Deep's own SpecialMarker matches as a Marker, so the search ends before reaching Hidden or
    // Root.
    EXPECT_EQ(deep->GetComponentInParent<Marker>(true)->id, 3);
    EXPECT_EQ(shown->GetComponentInParent<SpecialMarker>(), nullptr);
    EXPECT_EQ(shown->GetComponent<Marker>()->GetComponentInParent<Marker>()->id, 4);
}

TEST_F(FindTest, ObjectsPendingDestroyAreStillFoundUntilTheFrameEnds) {
    Destroy(shown);
    // Destroy leaves the object in the tree, so the pointer comparison is still valid here; the
    // tick carries out the removal.
    EXPECT_EQ(GameObject::Find("Shown"), shown);
    h.Tick();
    EXPECT_EQ(GameObject::Find("Shown"), nullptr);
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Checks the group's starting values, then changes them and reads them back through a search from
 * the parent, which also shows how an inactive branch affects that search.
 */
#include "engine/fx/SortingGroup.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

TEST(SortingGroupTest, StartsOnTheDefaultLayerAndKeepsWhatItIsGiven) {
    EngineHarness h;
    auto* root = GameObject::Create("Root", h.scene());
    auto* branch = GameObject::Create("Branch", root->transform());
    auto* group = branch->AddComponent<SortingGroup>();
    EXPECT_EQ(group->sortingLayerName(), "Default");
    EXPECT_EQ(group->sortingOrder(), 0);

    // Both values differ from the defaults, so reading them back later proves they were stored.
    group->set_sortingLayerName("Effects");
    group->set_sortingOrder(4);
    branch->SetActive(false);
    // Found from above like any component, inactive branches included when asked.
    ASSERT_EQ(root->GetComponentsInChildren<SortingGroup>(true).size(), 1u);
    // Without the flag the search skips the inactive branch, which holds the only group.
    EXPECT_TRUE(root->GetComponentsInChildren<SortingGroup>().empty());
    const SortingGroup* found = root->GetComponentInChildren<SortingGroup>(true);
    EXPECT_EQ(found->sortingLayerName(), "Effects");
    EXPECT_EQ(found->sortingOrder(), 4);
}

}  // namespace
}  // namespace Tovu::Engine

/*
 * Checks that the listed objects become active in the start step and not before, and that empty or
 * destroyed entries do not stop the rest.
 */
#include "core/ui/GamePanelEnabler.h"

#include <gtest/gtest.h>

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::UI {
namespace {

using Engine::GameObject;

TEST(GamePanelEnablerTest, ActivatesItsObjectsWhenTheSceneStarts) {
    Engine::EngineHarness h;
    GameObject* top = GameObject::Create("TopBar", h.scene());
    GameObject* side = GameObject::Create("SideMenu", h.scene());
    GameObject* gone = GameObject::Create("Gone", h.scene());
    GameObject* other = GameObject::Create("Other", h.scene());
    for (GameObject* o : {top, side, gone, other}) {
        o->SetActive(false);
    }
    auto* enabler = GameObject::Create("Enabler", h.scene())->AddComponent<GamePanelEnabler>();
    // The empty and the soon destroyed entry stand between two valid ones, so stopping at either
    // would leave SideMenu inactive.
    enabler->objectsToEnable = {top->transform(), nullptr, gone->transform(), side->transform()};
    Engine::DestroyImmediate(gone);
    EXPECT_FALSE(top->activeSelf()) << "not before the start step";

    h.Tick();
    EXPECT_TRUE(top->activeSelf());
    EXPECT_TRUE(side->activeSelf()) << "entries after a missing one still count";
    // Never listed, so it shows that nothing else is activated.
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI

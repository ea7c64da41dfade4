/*
 * Runs Toggle once with true and once with false, and checks the object's active flag and the
 * promise without letting a frame pass.
 */
#include "flow/transitions/ScreenTransitionView.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::UI {
namespace {

class ScreenTransitionViewTest : public ::testing::TestWithParam<bool> {
protected:
    Engine::EngineHarness h;
};

TEST_P(ScreenTransitionViewTest, ToggleSetsItsObjectAndIsResolvedAtOnce) {
    Engine::GameObject* object = Engine::GameObject::Create("View", h.scene());
    // Starts in the opposite state, so a Toggle that does nothing fails in both runs.
    object->SetActive(!GetParam());
    auto* view = object->AddComponent<ScreenTransitionView>();
    EXPECT_TRUE(view->Toggle(GetParam()).IsResolved());
    EXPECT_EQ(object->activeSelf(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, ScreenTransitionViewTest, ::testing::Bool());

}  // namespace
}  // namespace Tovu::UI

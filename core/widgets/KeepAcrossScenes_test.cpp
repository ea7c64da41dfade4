/*
 * Loads an empty scene over one holding a marked and an unmarked object, and checks through
 * references which of them is left.
 */
#include "core/widgets/KeepAcrossScenes.h"

#include <gtest/gtest.h>

#include "core/widgets/WidgetsTestSupport.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;

class KeepAcrossScenesTest : public Testing::WidgetsTest {};

TEST_F(KeepAcrossScenesTest, KeepAcrossScenesSurvivesASingleSceneLoad) {
    h.scenes().registry().Register("Next", [](Engine::Scene&) {});
    GameObject* kept = GameObject::Create("ErrorHandling", h.scene());
    kept->AddComponent<Utils::KeepAcrossScenes>();
    Engine::Ref<GameObject> keptRef(kept);
    // The unmarked object is the control: its end proves that the load really cleared the old
    // scene.
    Engine::Ref<GameObject> goneRef(GameObject::Create("Other", h.scene()));
    h.scenes().LoadScene("Next");
    h.Tick();
    h.Tick();
    EXPECT_TRUE(keptRef.IsAlive());
    EXPECT_FALSE(goneRef.IsAlive());
}

}  // namespace
}  // namespace Tovu::Core::UI

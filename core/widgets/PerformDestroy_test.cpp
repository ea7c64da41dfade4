/*
 * Destroys an object through the hook and watches it across one tick, then calls the hook again
 * with its target gone.
 */
#include "core/widgets/PerformDestroy.h"

#include <gtest/gtest.h>

#include "core/widgets/WidgetsTestSupport.h"
#include "engine/base/Ref.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;

class PerformDestroyTest : public Testing::WidgetsTest {};

TEST_F(PerformDestroyTest, DestroyTargetDestroysItAtTheEndOfTheFrameAndThenDoesNothing) {
    GameObject* doomed = GameObject::Create("Doomed", h.scene());
    auto* destroyer = GameObject::Create("Destroyer", h.scene())->AddComponent<PerformDestroy>();
    destroyer->target = doomed;
    destroyer->DestroyTarget();
    // A separate reference, taken after the call, shows that the object outlives the call itself
    // and goes only with the tick.
    Engine::Ref<GameObject> watch(doomed);
    EXPECT_TRUE(watch.IsAlive()) << "destroyed at the end of the frame";
    h.Tick();
    EXPECT_FALSE(watch.IsAlive());
    EXPECT_NO_THROW(destroyer->DestroyTarget());
}

}  // namespace
}  // namespace Tovu::Core::UI

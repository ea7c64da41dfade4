/*
 * Ticks one object through three scales to show which axis triggers a write and which axes it
 * changes. Distinct starting values (1, 3, 7) make it visible that y is overwritten and z carried
 * over.
 */
#include "core/widgets/UpdateScale.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/variables/FloatVar.h"
#include "core/widgets/WidgetsTestSupport.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;
using Engine::Vec3;

class UpdateScaleTest : public Testing::WidgetsTest {};

TEST_F(UpdateScaleTest, UpdateScaleWritesXAndYOnlyWhenXDiffersAndNeverZ) {
    auto target = std::make_shared<FloatVar>(0.5f);
    GameObject* o = GameObject::Create("Pet", h.scene());
    o->transform()->set_localScale(Vec3(1, 3, 7));
    o->AddComponent<UpdateScale>()->targetScale = target;
    h.Tick();
    EXPECT_EQ(o->transform()->localScale(), Vec3(0.5f, 0.5f, 7));
    // Just y is off target here, which must not trigger a write.
    o->transform()->set_localScale(Vec3(0.5f, 4, 7));
    h.Tick();
    EXPECT_EQ(o->transform()->localScale(), Vec3(0.5f, 4, 7)) << "x already matches: nothing is written";
    target->value = 2;
    h.Tick();
    EXPECT_EQ(o->transform()->localScale(), Vec3(2, 2, 7));
}

}  // namespace
}  // namespace Tovu::Core::UI

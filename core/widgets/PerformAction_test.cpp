/*
 * Binds a handler to each of the two events of the hook and calls both methods once.
 */
#include "core/widgets/PerformAction.h"

#include <gtest/gtest.h>

#include <string>

#include "core/widgets/WidgetsTestSupport.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;

class PerformActionTest : public Testing::WidgetsTest {};

TEST_F(PerformActionTest, PerformAndPerformStringActionRaiseTheirBoundEvents) {
    auto* hooks = GameObject::Create("Hooks", h.scene())->AddComponent<PerformAction>();
    int performed = 0;
    std::string received;
    hooks->action.Add([&] { ++performed; });
    // Copies the text, since the handler only gets a reference; the comparison comes after the
    // raise has returned.
    hooks->stringAction.Add([&](const std::string& v) { received = v; });
    hooks->Perform();
    hooks->PerformStringAction("loot");
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(received, "loot");
}

}  // namespace
}  // namespace Tovu::Core::UI

/*
 * Feeds the bar a zero, a large and a negative amount, compares the text shown, then clears the
 * text reference and checks that a further call does no harm.
 */
#include "covel/attack/AttackBottomBar.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

TEST(AttackBottomBarTest, WritesTheWinAsPlainDecimalText) {
    Engine::EngineHarness h;
    h.scene();
    Engine::SceneManager::BuildScope build;
    Engine::Canvas* canvas = Engine::UiFactory::CreateCanvas("Canvas");
    Engine::Text* text = Engine::UiFactory::CreateText("Win", canvas->transform(), "");
    auto* bar = text->gameObject()->AddComponent<AttackBottomBar>();
    bar->WinAmountText = Engine::Ref<Engine::Text>(text);
    // 1250000 would reveal grouping or shortening, and -5 would reveal clamping at zero.
    for (const auto& [amount, shown] : {std::pair{0, "0"}, {1250000, "1250000"}, {-5, "-5"}}) {
        bar->SetData(amount);
        EXPECT_EQ(text->text(), shown);
    }
    // Without a text there is nothing to write.
    bar->WinAmountText = Engine::Ref<Engine::Text>();
    bar->SetData(7);
}

}  // namespace
}  // namespace Tovu::Covel

/*
 * Drives the rewards label through a real canvas: the fixture builds a text and the component that
 * writes to it, with the spin count supplied by a callback. The tests change what the callback
 * returns and compare the text before and after a new enable.
 */
#include "core/widgets/FBButtonRewards.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/widgets/WidgetsTestSupport.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {
namespace {

class FBButtonRewardsTest : public Core::UI::Testing::WidgetsTest {
protected:
    FBButtonRewards* MakeLabel(std::function<std::int64_t()> spins) {
        // The scope holds back the first enable until both fields are set.
        Engine::SceneManager::BuildScope build;
        text = Engine::UiFactory::CreateText("Reward", canvas->transform(), "", 24);
        auto* label = text->gameObject()->AddComponent<FBButtonRewards>();
        label->rewardText = text;
        label->connectRewards = std::move(spins);
        return label;
    }
    Engine::Text* text = nullptr;
};

TEST_F(FBButtonRewardsTest, EachEnableWritesThePromisedSpins) {
    std::int64_t spins = 25;
    FBButtonRewards* label = MakeLabel([&] { return spins; });
    EXPECT_EQ(text->text(), "+25");
    spins = 1500;
    EXPECT_EQ(text->text(), "+25") << "only when enabled";
    label->set_enabled(false);
    label->set_enabled(true);
    EXPECT_EQ(text->text(), "+1500") << "a plain integer";
}

TEST_F(FBButtonRewardsTest, NoSpinsRewardShowsZero) {
    MakeLabel([] { return std::int64_t{0}; });
    EXPECT_EQ(text->text(), "+0");
    // A null callback counts as zero spins; `text` now points at this second label.
    MakeLabel(nullptr);
    EXPECT_EQ(text->text(), "+0");
}

}  // namespace
}  // namespace Tovu::UI

/*
 * Checks the meter bars on a fully built pets view. The parameterized test runs the looter's bar
 * through the three possible triggers and samples the fill midway and at the end. The remaining
 * tests cover a maximum of zero, the object names under which collect targets are found, and the
 * vertical place of the whole view.
 */
#include "covel/pets/PetProgressView.h"

#include <gtest/gtest.h>

#include "core/ui/CollectAnimationTarget.h"
#include "covel/pets/PetsTestSupport.h"

namespace Tovu::Covel {
namespace {

using namespace std::chrono_literals;

struct BarCase {
    int current;
    int max;
    int excess;
    const char* trigger;
    const char* bubble;  // the bubble's text after the animation
};

class PetProgressViewTest : public ::testing::TestWithParam<BarCase>, public Testing::PetsFixture {};

TEST_P(PetProgressViewTest, TheBarPlaysItsTriggerAndTweensTheFillToTheNewProgress) {
    const BarCase c = GetParam();
    // Set before Build, so the bar starts at 2 of 10 and the tween has a known start of 0.2.
    looter->SetValue(Testing::Progress(2, c.max));
    Build();
    PetProgressView* bar = pets->Looter()->progressView.Get();
    EXPECT_EQ(bar->gameObject()->name(), "LooterBar");
    // This changes the model alone; the fill moves only with the animation started below.
    looter->SetValue(Testing::Progress(c.current, c.max, 0s, c.excess));

    RunOnMeters(pets->AnimateLootBar());
    EXPECT_TRUE(bar->animator->IsTriggerSet(c.trigger));
    EXPECT_EQ(bar->progressText->text(), std::to_string(c.current) + " / " + std::to_string(c.max));
    // Half of the default fillAnimationTime (0.5 s), so the fill must lie strictly between its
    // start and its goal.
    h.RunFor(0.25);
    EXPECT_FALSE(done);
    const float halfway = bar->FillAmount();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, static_cast<float>(c.current) / static_cast<float>(c.max));
    ASSERT_TRUE(h.RunUntil([&] { return done; }, 1.0));
    EXPECT_FLOAT_EQ(bar->FillAmount(), static_cast<float>(c.current) / static_cast<float>(c.max));
    // The lookup includes inactive objects, as the bubble may be hidden. AnimateProgress writes
    // this text only when there is excess, so the "+0" of the first two cases was there before.
    EXPECT_EQ(bar->bubble->GetComponentInChildren<Engine::Text>(true)->text(), c.bubble);
}

INSTANTIATE_TEST_SUITE_P(Cases, PetProgressViewTest,
                         ::testing::Values(BarCase{6, 10, 0, PetProgressView::kStartProgress, "+0"},
                                           BarCase{10, 10, 0, PetProgressView::kFullNoExtra, "+0"},
                                           BarCase{10, 10, 4, PetProgressView::kFull, "+4"}));

TEST(PetProgressViewRatioTest, AMaximumOfZeroShowsAnEmptyBar) {
    Testing::PetsFixture f;
    // A ratio over zero has to come out as 0, not as a failed division, while the text still
    // prints the raw numbers.
    f.looter->SetValue(Testing::Progress(3, 0));
    f.Build();
    PetProgressView* bar = f.pets->Looter()->progressView.Get();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.f);
    EXPECT_EQ(bar->progressText->text(), "3 / 0");
}

TEST(PetsViewBuilderTest, TheBarsCarryTheNamesTheFlyEffectsTarget) {
    Testing::PetsFixture f;
    f.Build();
    EXPECT_EQ(f.pets->Attacker()->progressView->gameObject()->name(), "AttackerBar");
    EXPECT_EQ(f.pets->Looter()->progressView->gameObject()->name(), "LooterBar");
    EXPECT_EQ(f.pets->Defender()->progressView->gameObject()->name(), "DefenderBar");
    EXPECT_TRUE(f.pets->isActiveAndEnabled());
    for (const char* type : {"AttackerBar", "LooterBar", "DefenderBar"}) {
        GFX::CollectAnimationTarget* target = GFX::CollectAnimationTarget::GetByType(type);
        ASSERT_NE(target, nullptr) << type;
        EXPECT_EQ(target->gameObject()->name(), type);
    }
    // Between the reels (their lower edge about 516 px from the top of the 960 px screen) and the next-loot
    // panel (its top about 592 px).
    const float centreFromTop = 480.f - f.pets->gameObject()->rectTransform()->anchoredPosition().y;
    // 480 is half the screen height, and the anchored y counts upwards from the centre. With 32 px
    // kept free on either side, the view's centre must lie between 548 and 560 px; a y of -74, for
    // instance, gives 554.
    EXPECT_GT(centreFromTop, 516.f + 32.f);
    EXPECT_LT(centreFromTop, 592.f - 32.f);
}

}  // namespace
}  // namespace Tovu::Covel

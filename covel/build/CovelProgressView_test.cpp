/*
 * Checks the progress view against a table of building lists. Each case fills a covel with
 * buildings, puts a filled image and the view on a canvas, ticks the engine once and compares the
 * image's fill with the expected share.
 */
#include "covel/build/CovelProgressView.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

struct ProgressCase {
    std::vector<std::pair<int, int>> buildings;  // (progress, maxProgress)
    float fill;
};

class CovelProgressViewTest : public ::testing::TestWithParam<ProgressCase> {
protected:
    Engine::EngineHarness h;
};

TEST_P(CovelProgressViewTest, TheFillIsTheCovelsShareOfLevelsBuiltWhenShown) {
    auto covel = std::make_shared<User::CovelConfig>();
    for (const auto& [progress, max] : GetParam().buildings) {
        Data::BuildingData b;
        b.progress = progress;
        b.maxProgress = max;
        covel->value.buildingsState.push_back(b);
    }
    Engine::Image* fill = nullptr;
    CovelProgressView* view = nullptr;
    h.scene();
    {
        // Holds back the wake-up until the scope closes, so that OnEnable finds both fields set;
        // with either one missing it returns early and leaves the fill alone.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* root = Engine::UiFactory::CreateCanvas("Canvas")->gameObject();
        fill = Engine::UiFactory::CreateImage("Fill", root->transform(), {100, 10});
        fill->set_type(Engine::Image::Type::Filled);
        // A start value other than 0 and 1 shows that the view itself wrote the fill in the empty
        // and complete cases.
        fill->set_fillAmount(0.5f);
        view = root->AddComponent<CovelProgressView>();
        view->progressImage = Engine::Ref<Engine::Image>(fill);
        view->covelConfig = covel;
    }
    h.Tick();
    EXPECT_FLOAT_EQ(fill->fillAmount(), GetParam().fill);
}

// The ratio divides the sums: {1, 4}, {0, 4}, {0, 2} gives 1 / 10 = 0.1, where an average of the
// three ratios would give about 0.083. No buildings, or a maximum of 0, must give 0.
INSTANTIATE_TEST_SUITE_P(Cases, CovelProgressViewTest,
                         ::testing::Values(ProgressCase{{{1, 4}, {3, 4}}, 0.5f},
                                           ProgressCase{{{4, 4}, {4, 4}}, 1.f}, ProgressCase{{}, 0.f},
                                           ProgressCase{{{0, 0}}, 0.f},
                                           ProgressCase{{{1, 4}, {0, 4}, {0, 2}}, 0.1f}));

}  // namespace
}  // namespace Tovu::Covel

/*
 * Tests the finished-covel view on a small canvas built in code, with a three-covel map and a
 * ribbon template of its own. The parameterized test runs the income calculation through to the
 * message text; the other two cover the super covel's ribbon and the timing of the bear's wave.
 * Make reads the shared configs, which a test may fill in beforehand.
 */
#include "covel/build/CovelCompleteController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "covel/interfaces/NullCovelService.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

// Index 2, the last of the fixture's three covels, is super. Titles count from 1, so index 2 gives
// "Covel 3".
class SuperThirdCovel final : public Services::NullCovelService {
public:
    bool IsSuperCovel(int index) const override { return index == 2; }
    std::optional<std::string> GetCovelTitle(int index) const override {
        return "Covel " + std::to_string(index + 1);
    }
};

// The trigger's name has to equal kBearTrigger. The wave state has no way back to idle, so a bear
// that was triggered is still found waving when a test looks a moment later.
constexpr const char* kBear = R"({
  "parameters": [{"name": "para", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true, "transitions": [{"to": "wave", "conditions": [{"parameter": "para", "mode": "If"}]}]},
    {"name": "wave", "length": 5}
  ]}]
})";

struct IncomeCase {
    const char* name;
    int income;
    float multiplier;
    const char* start;
    const char* end;
    std::int64_t hourly;
    const char* message;
};

// The first case is 2400 / 24 = 100. The second is 1500 / 7, cut down to 214. In the third the
// period is 0 hours, so 1000 * 2 stays whole and is shortened to 2K in the message.
const IncomeCase kIncomeCases[] = {
    {"SpreadOverADay", 2400, 1.f, "2026-01-01T00:00:00Z", "2026-01-02T00:00:00Z", 100, "100 gold every hour"},
    {"MultipliedAndTruncated", 1000, 1.5f, "2026-01-01T00:00:00Z", "2026-01-01T07:00:00Z", 214,
     "214 gold every hour"},
    {"AZeroLengthPeriodIsNotSpread", 1000, 2.f, "2026-01-01T00:00:00Z", "2026-01-01T00:00:00Z", 2000,
     "2K gold every hour"},
};

class CovelCompleteControllerTest : public ::testing::TestWithParam<IncomeCase> {
protected:
    CovelCompleteControllerTest() {
        Covel::CovelMapData map;
        for (int i = 0; i < 3; ++i) {
            // Incomes start at 0, so a test that sets one covel's income would notice the view
            // reading a neighbour's.
            Covel::MapItemData item;
            item.id = std::to_string(i + 1);
            item.income = 0;
            map.covels.push_back(item);
        }
        mapConfig->value = map;
        // The Title text starts out empty, so a title found there later was written by the view.
        // The shared registry outlives the test, hence the Unregister in the destructor.
        Engine::TemplateRegistry::Shared().Register("TestRibbon", [](Engine::Transform* parent) {
            Engine::GameObject* ribbon = Engine::GameObject::CreateUI("Ribbon", parent);
            Engine::UiFactory::CreateText("Title", ribbon->transform(), "");
            return ribbon;
        });
    }
    ~CovelCompleteControllerTest() override { Engine::TemplateRegistry::Shared().Unregister("TestRibbon"); }

    CovelCompleteController* Make() {
        h.scene();
        // Awake reads covelEarningMessage, which is assigned after AddComponent, so the whole view
        // is put together inside the scope and Awake sees it complete.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* root = Engine::UiFactory::CreateCanvas("Canvas")->gameObject();
        Engine::Text* message =
            Engine::UiFactory::CreateText("Earning", root->transform(), "{0} gold every hour");
        auto* sprite = message->gameObject()->AddComponent<Core::TextSprite>();
        sprite->position = Core::TextSprite::Position::None;
        title = Engine::GameObject::CreateUI("IncomeTitle", root->transform());
        ribbonRoot = Engine::GameObject::CreateUI("RibbonRoot", root->transform());
        Engine::GameObject* bearObject = Engine::GameObject::CreateUI("Bear", root->transform());
        bear = bearObject->AddComponent<Engine::Animator>();
        bear->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kBear));
        auto* view = root->AddComponent<CovelCompleteController>();
        view->bearAnimator = Engine::Ref<Engine::Animator>(bear);
        // A round second in place of the default 0.8, which the timing checks below are built
        // around.
        view->bearDelay = 1.f;
        view->covelEarningMessage = Engine::Ref<Core::TextSprite>(sprite);
        view->mapConfig = mapConfig;
        view->dailyIncomeConfig = daily;
        view->covelIncomeTitle = Engine::Ref<Engine::GameObject>(title);
        view->ribbonRoot = Engine::Ref<Engine::Transform>(ribbonRoot->transform());
        view->ribbonResourcePath = "TestRibbon";
        view->covelService = covels;
        label = message;
        return view;
    }

    Engine::EngineHarness h;
    std::shared_ptr<User::CovelsMapConfig> mapConfig = std::make_shared<User::CovelsMapConfig>();
    std::shared_ptr<User::DailyIncomeConfig> daily = std::make_shared<User::DailyIncomeConfig>();
    std::shared_ptr<SuperThirdCovel> covels = std::make_shared<SuperThirdCovel>();
    Engine::GameObject* title = nullptr;
    Engine::GameObject* ribbonRoot = nullptr;
    Engine::Animator* bear = nullptr;
    Engine::Text* label = nullptr;
};

TEST_P(CovelCompleteControllerTest, TheMessageShowsTheHourlyIncomeOfTheFinishedCovel) {
    const IncomeCase& c = GetParam();
    mapConfig->value.covels[1].income = c.income;
    Covel::DailyIncome income;
    income.multiplier = c.multiplier;
    income.startCountdownTime = c.start;
    income.nextCollectTime = c.end;
    daily->value = income;
    CovelCompleteController* view = Make();
    // Lets the view start up before SetData, which needs the format stored by Awake.
    h.Tick();
    view->SetData(1);
    EXPECT_EQ(view->HourlyIncome(1), c.hourly);
    EXPECT_EQ(label->text(), c.message);
    EXPECT_TRUE(title->activeSelf()) << "a plain covel keeps its title";
    EXPECT_EQ(view->ribbon(), nullptr);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CovelCompleteControllerTest, ::testing::ValuesIn(kIncomeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs without a parameter even though the fixture is parameterized, so GetParam must not be
// called here.
TEST_F(CovelCompleteControllerTest, ASuperCovelGetsItsRibbonAndTheBearWavesAfterItsDelay) {
    CovelCompleteController* view = Make();
    h.Tick();
    view->SetData(2);
    EXPECT_FALSE(title->activeSelf());
    ASSERT_NE(view->ribbon(), nullptr);
    EXPECT_EQ(view->ribbon()->transform()->parent(), ribbonRoot->transform());
    EXPECT_EQ(view->ribbon()->GetComponentInChildren<Engine::Text>()->text(), "Covel 3");
    // The daily config exists but holds no value, so HourlyIncome returns 0 before it looks at the
    // map.
    EXPECT_EQ(label->text(), "0 gold every hour") << "no daily income yet";
    // The delay is 1 second: after 0.8 the bear is still idle, and after 1.2 in all it waves.
    h.RunFor(0.8);
    EXPECT_TRUE(bear->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    h.RunFor(0.4);
    EXPECT_TRUE(bear->GetCurrentAnimatorStateInfo(0).IsName("wave"));
}

TEST_F(CovelCompleteControllerTest, ADisabledViewDropsItsPendingWave) {
    CovelCompleteController* view = Make();
    h.Tick();
    view->SetData(0);
    view->gameObject()->SetActive(false);
    // Longer than the 1 second delay, so a wave that had survived the disabling would have fired
    // by now.
    h.RunFor(1.5);
    view->gameObject()->SetActive(true);
    // The view is active again, which gives the animator time to act on a trigger, had one been
    // set meanwhile.
    h.RunFor(0.2);
    EXPECT_TRUE(bear->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

}  // namespace
}  // namespace Tovu::Covel

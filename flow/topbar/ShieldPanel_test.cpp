/*
 * Runs ShieldPanel in a harness scene and reads the result from the icons, the animator, the model
 * and recorded notifications. Each row of the case table is played twice, once by enabling the
 * panel over a prepared model and once by notifying an enabled panel, and both runs end in the
 * same Check. The single tests cover what the table cannot: unsubscribing, the missing channel,
 * recounting and the fade over time. Tests write `value` directly when the panel must not hear of
 * it and use SetAndNotify when it must.
 */
#include "flow/topbar/ShieldPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/variables/IntVar.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Image.h"
#include "server/models/UserModel.h"

namespace Tovu::UI::Menu::TopBar {
namespace {

using Engine::EngineHarness;
using Engine::GameObject;

// No state has a transition that would consume the trigger, so it stays set until a test asks for
// it.
constexpr const char* kController = R"({
  "parameters": [{"name": "init_shield_break", "type": "Trigger"}],
  "layers": [{"states": [{"name": "idle", "loop": true}]}]
})";

// A panel of three icons with its animator, the infinite-shields badge, the visible count and the
// extra-spins channel, whose texts are recorded. The panel is built inactive so a test can set the model
// first.
class ShieldPanelTest : public ::testing::Test {
protected:
    ShieldPanelTest()
        : userModel(std::make_shared<User::UserModel>()),
          visibleShields(std::make_shared<Core::IntVar>()),
          extraSpins(std::make_shared<Core::Events::GameEventArg>()) {
        h.scene();
        // The any_cast throws on another type, so this also pins the payload to std::string.
        watched.Add(extraSpins->Subscribe(
            [this](const std::any& text) { raised.push_back(std::any_cast<std::string>(text)); }));
        watched.Add(visibleShields->Updated, [this](int) { ++visibleNotifications; });
        // This is itself a listener on the model, which matters where a test counts the listeners.
        watched.Add(userModel->shieldModel->Updated,
                    [this](const Data::ShieldData&) { ++modelNotifications; });
        // Still open when the root is switched off at the end of the constructor, so the panel is
        // not enabled before a test does it.
        Engine::SceneManager::BuildScope build;
        root = GameObject::CreateUI("Shields", nullptr);
        animator = root->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        panel = root->AddComponent<ShieldPanel>();
        for (int i = 0; i < 3; ++i) {
            auto* icon = GameObject::CreateUI("Shield" + std::to_string(i + 1), root->transform())
                             ->AddComponent<Engine::Image>();
            icons.push_back(icon);
            panel->shields.emplace_back(icon);
        }
        badge = GameObject::CreateUI("InfiniteShields", root->transform());
        panel->userModel = userModel;
        panel->visibleShields = visibleShields;
        panel->infiniteShields = badge;
        panel->extraSpinsEvent = extraSpins;
        root->SetActive(false);
    }
    // Reads each icon's own flag, so the answer does not depend on whether the root is active.
    std::vector<bool> Icons() const {
        std::vector<bool> shown;
        for (const Engine::Image* icon : icons) {
            shown.push_back(icon->gameObject()->activeSelf());
        }
        return shown;
    }

    // Declared first and so destroyed last: the raw pointers below refer to objects of its scene.
    EngineHarness h;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::IntVar> visibleShields;
    std::shared_ptr<Core::Events::GameEventArg> extraSpins;
    Engine::Subscriptions watched;
    GameObject* root = nullptr;
    Engine::Animator* animator = nullptr;
    ShieldPanel* panel = nullptr;
    std::vector<Engine::Image*> icons;
    GameObject* badge = nullptr;
    std::vector<std::string> raised;
    int visibleNotifications = 0;
    int modelNotifications = 0;
};

// `shields` and `finishedAllCovels` are the input, the latter also the expected state of the
// badge; the remaining members are the expected outcome.
struct ShieldCase {
    const char* name;
    Data::ShieldData shields;
    bool finishedAllCovels;
    std::vector<bool> icons;
    int visible;
    std::vector<std::string> raised;
    // Differs from the incoming amount only in the rows with a surplus, where it equals the
    // maximum.
    int amountAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShieldCase. Failures then print the case name instead of raw bytes.
void PrintTo(const ShieldCase& c, std::ostream* os) {
    *os << c.name;
}

class ShieldPanelCaseTest : public ShieldPanelTest, public ::testing::WithParamInterface<ShieldCase> {
protected:
    void Check(const ShieldCase& c) {
        EXPECT_EQ(Icons(), c.icons);
        EXPECT_EQ(visibleShields->value, c.visible);
        EXPECT_EQ(raised, c.raised);
        // Trigger and text go together while the channel is set, so an empty `raised` also demands
        // that no break was triggered.
        EXPECT_EQ(animator->IsTriggerSet(ShieldPanel::kShieldBreakTrigger), !c.raised.empty());
        EXPECT_EQ(userModel->shieldModel->value.amount, c.amountAfter);
        EXPECT_EQ(userModel->shieldModel->value.maxAmount, c.shields.maxAmount);
        EXPECT_EQ(badge->activeSelf(), c.finishedAllCovels);
        EXPECT_EQ(visibleNotifications, 0) << "the visible count changes silently";
    }
};

TEST_P(ShieldPanelCaseTest, ShowsTheModelWhenEnabled) {
    const ShieldCase& c = GetParam();
    // Written without a notification, so only enabling can bring the value to the panel.
    userModel->shieldModel->value = c.shields;
    userModel->hasFinishedAllCovels = c.finishedAllCovels;
    root->SetActive(true);
    Check(c);
    EXPECT_EQ(modelNotifications, 0) << "the surplus is taken off in place";
}

TEST_P(ShieldPanelCaseTest, FollowsTheModelsNotifications) {
    const ShieldCase& c = GetParam();
    // A known start without a surplus: two icons lit, nothing raised and no trigger set. The
    // ASSERT stops the test if that start fails, since the checks after it would mean nothing.
    userModel->shieldModel->value = {2, 3};
    root->SetActive(true);
    ASSERT_EQ(visibleShields->value, 2);
    userModel->hasFinishedAllCovels = c.finishedAllCovels;
    userModel->shieldModel->SetAndNotify(c.shields);
    Check(c);
    // SetAndNotify accounts for the one; a clamp that notified as well would make it two.
    EXPECT_EQ(modelNotifications, 1) << "only the notification that brought the surplus";
}

// In OneAboveAMaximumOfOne the icons are drawn from the 2 before the clamp, so two stay lit and
// are counted although the model ends at 1. The case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShieldPanelCaseTest,
    ::testing::Values(ShieldCase{"AboveTheMaximumShowsEveryIconBreaksAndAnnouncesTheSurplus",
                                 {5, 3},
                                 false,
                                 {true, true, true},
                                 3,
                                 {"+2"},
                                 3},
                      ShieldCase{"NoShieldHidesEveryIcon", {0, 3}, false, {false, false, false}, 0, {}, 0},
                      ShieldCase{"OneIconPerShield", {2, 3}, false, {true, true, false}, 2, {}, 2},
                      ShieldCase{"AtTheMaximumNoBreak", {3, 3}, false, {true, true, true}, 3, {}, 3},
                      ShieldCase{"OneAboveAMaximumOfOne", {2, 1}, false, {true, true, false}, 2, {"+1"}, 1},
                      ShieldCase{
                          "EveryCovelFinishedShowsTheBadge", {1, 3}, true, {true, false, false}, 1, {}, 1}),
    [](const ::testing::TestParamInfo<ShieldCase>& info) { return std::string(info.param.name); });

TEST_F(ShieldPanelTest, LetsGoOfTheModelWhenDisabled) {
    userModel->shieldModel->value = {1, 3};
    root->SetActive(true);
    // The fixture's own listener and the panel's; only the first is left after disabling.
    EXPECT_EQ(userModel->shieldModel->Updated.Count(), 2u);
    root->SetActive(false);
    EXPECT_EQ(userModel->shieldModel->Updated.Count(), 1u);
    // Missed by the disabled panel: icons and count keep the state for one shield until the next
    // enable redraws them from the model.
    userModel->shieldModel->SetAndNotify({3, 3});
    EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(visibleShields->value, 1);

    root->SetActive(true);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, true})) << "redrawn when enabled";
    EXPECT_EQ(visibleShields->value, 3);
}

TEST_F(ShieldPanelTest, WithoutTheChannelTheBreakStillPlays) {
    panel->extraSpinsEvent = nullptr;
    // One above the maximum, which would have raised "+1". Trigger and clamp must not depend on
    // the channel.
    userModel->shieldModel->value = {4, 3};
    root->SetActive(true);
    EXPECT_TRUE(animator->IsTriggerSet(ShieldPanel::kShieldBreakTrigger));
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(userModel->shieldModel->value.amount, 3);
}

TEST_F(ShieldPanelTest, CountsTheIconsWhoseOwnObjectIsActive) {
    userModel->shieldModel->value = {3, 3};
    root->SetActive(true);
    // Switching an icon off by hand does not update the count, hence the explicit recount.
    // Switching the root off afterwards leaves the icons' own flags alone, so the count stays 2.
    icons[1]->gameObject()->SetActive(false);
    panel->CountVisibleShields();
    EXPECT_EQ(visibleShields->value, 2);
    root->SetActive(false);
    panel->CountVisibleShields();
    EXPECT_EQ(visibleShields->value, 2) << "an inactive panel still holds its icons";
}

TEST_F(ShieldPanelTest, SetShieldsFadesTheHeldIconsInAndHidesTheOthers) {
    userModel->shieldModel->value = {3, 3};
    root->SetActive(true);
    // A silent write: the third icon is still lit from enabling, and only SetShields can turn it
    // off.
    userModel->shieldModel->value.amount = 2;
    panel->shieldAnimationTime = 0.5f;
    panel->StartRoutine(panel->SetShields(true));
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false})) << "in one step";
    // No time has passed since the fade began, so alpha is still exactly 0.
    EXPECT_FLOAT_EQ(icons[0]->color().a, 0.f);
    // Halfway through the 0.5 s fade. Only the bounds are checked, which leaves the easing curve
    // free; the next run brings the total to 0.55 s, past the end.
    h.RunFor(0.25);
    EXPECT_GT(icons[0]->color().a, 0.f);
    EXPECT_LT(icons[0]->color().a, 1.f);
    h.RunFor(0.3);
    EXPECT_FLOAT_EQ(icons[0]->color().a, 1.f);
    EXPECT_FLOAT_EQ(icons[1]->color().a, 1.f);

    // The third icon was hidden during the fade and its alpha never changed, so it must come back
    // fully opaque.
    userModel->shieldModel->value.amount = 3;
    panel->StartRoutine(panel->SetShields(false));
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, true}));
    EXPECT_FLOAT_EQ(icons[2]->color().a, 1.f) << "shown without a fade";
}

}  // namespace
}  // namespace Tovu::UI::Menu::TopBar

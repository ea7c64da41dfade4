/*
 * Checks how SuperTransitionController slides a panel over a screen change, using small templates
 * and a picture in place of real art. The fixture registers two panel templates, builds the
 * controller with its picture, sliding rectangle and holder, and adds two bare screens to switch
 * between. The tests then advance the harness clock and read the slide's upper anchor, the
 * holder's child count and the active flags. The expected times follow one pattern: 0.3 s in, the
 * hold from the animation data, 0.3 s out.
 */
#include "flow/transitions/SuperTransitionController.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/data/TemplateRegistry.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "flow/transitions/PetTransitionPanel.h"
#include "flow/transitions/TransitionsTestSupport.h"

namespace Tovu::Transitions {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::UiFactory;
using Engine::Vec2;

constexpr const char* kAttackPanel = "Transitions/TestAttackPanel";
constexpr const char* kLootPanel = "Transitions/TestLootPanel";

// A slide panel with a screen picture under a sliding rectangle, and panel templates whose character frame
// starts hidden.
class SuperTransitionControllerTest : public Testing::TransitionsTest {
protected:
    SuperTransitionControllerTest() {
        for (const char* path : {kAttackPanel, kLootPanel}) {
            // The lambda keeps the bare pointer, which stays valid because both paths are string
            // literals.
            Engine::TemplateRegistry::Shared().Register(path, [path](Engine::Transform* parent) {
                GameObject* root = GameObject::CreateUI(path, parent);
                auto* panel = root->AddComponent<PetTransitionPanel>();
                RectTransform* character = UiFactory::CreateRect("Character", root->transform());
                // Hidden here so that a test can tell that the controller switched the character
                // on.
                character->gameObject()->SetActive(false);
                panel->characterHolder = Engine::Ref<RectTransform>(character);
                return root;
            });
        }
        // The scope lasts to the end of the constructor, so every reference below is set before it
        // closes.
        Engine::SceneManager::BuildScope build;
        GameObject* object = GameObject::CreateUI("SlidePanel", canvas->transform());
        controller = object->AddComponent<SuperTransitionController>();
        picture = UiFactory::CreateImage("Screenshot", object->transform(), Vec2(540, 960));
        slide = UiFactory::CreateRect("Slide", object->transform());
        slide->set_anchorMin(Vec2(0, 0));
        // TestAnimate is called on an active slide, so the first test activates it by hand;
        // ApplyTransition does so itself.
        slide->gameObject()->SetActive(false);
        holder = UiFactory::CreateRect("Holder", slide);
        controller->transitionImage = Engine::Ref<Engine::Image>(picture);
        controller->rectTransform = Engine::Ref<RectTransform>(slide);
        controller->movingPanelHolder = Engine::Ref<Engine::Transform>(holder);
        controller->attackPanelPath = kAttackPanel;
        controller->lootPanelPath = kLootPanel;
        controller->attackAnimData = std::make_shared<ScreenTransitionAnimationData>();
        controller->lootAnimData = std::make_shared<ScreenTransitionAnimationData>();
        // The attack data keeps its default hold of 3 s, so the two types can be told apart by
        // this value.
        controller->lootAnimData->durationAnimHold = 1;
        from = UiFactory::CreateRect("From", canvas->transform());
        to = UiFactory::CreateRect("To", canvas->transform());
        to->gameObject()->SetActive(false);
    }

    // The slide's height as a fraction of its parent: 1 is the top edge, so 1.1 is above it and
    // -0.3 below the bottom.
    float AnchorY() const { return slide->anchorMax().y; }

    SuperTransitionController* controller = nullptr;
    Engine::Image* picture = nullptr;
    RectTransform* slide = nullptr;
    RectTransform* holder = nullptr;
    RectTransform* from = nullptr;
    RectTransform* to = nullptr;
};

struct TypeCase {
    const char* name;
    SuperTransitionController::Type type;
    const char* path;
    float hold;
};
// GoogleTest prints parameters through this operator, so a failure shows the case name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const TypeCase& c) {
    return out << c.name;
}

class PanelTypeTest : public SuperTransitionControllerTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(PanelTypeTest, PanelPathAndAnimDataFollowThePanelType) {
    controller->panelType = GetParam().type;
    EXPECT_EQ(controller->PanelPath(), GetParam().path);
    EXPECT_FLOAT_EQ(controller->AnimData()->durationAnimHold, GetParam().hold);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PanelTypeTest,
    ::testing::Values(TypeCase{"Attack", SuperTransitionController::Type::Attack, kAttackPanel, 3},
                      TypeCase{"Loot", SuperTransitionController::Type::Loot, kLootPanel, 1}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(SuperTransitionControllerTest, TheDefaultSlideTakesInHoldAndOutThenRemovesThePanel) {
    h.Tick();
    slide->gameObject()->SetActive(true);
    controller->TestAnimate();
    // An assertion that stops the test, because the next line takes child 0.
    ASSERT_EQ(holder->childCount(), 1);
    GameObject* panel = holder->GetChild(0)->gameObject();
    EXPECT_TRUE(panel->GetComponent<PetTransitionPanel>()->characterHolder->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(AnchorY(), 1.1f);

    // 0.35 s is past the 0.3 s slide in, so the anchor rests at its hold value.
    h.RunFor(0.35);
    EXPECT_NEAR(AnchorY(), 0.4f, 1e-4);
    // Now at 3.25 s, just before the hold ends at 0.3 + 3 = 3.3 s.
    h.RunFor(2.9);
    EXPECT_NEAR(AnchorY(), 0.4f, 1e-4);
    // Now at 3.75 s, past the end of the slide out at 3.6 s.
    h.RunFor(0.5);
    EXPECT_NEAR(AnchorY(), -0.3f, 1e-4);
    // The panel's removal is checked one frame after the slide has ended.
    h.Tick();
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SuperTransitionControllerTest, ApplyTransitionSwitchesTheScreensUnderTheCapturedPictureAndEndsOff) {
    h.Tick();
    auto texture = std::make_shared<Engine::Texture2D>(54, 96);
    // A known texture replaces the real capture, so the sprite can be compared with it.
    controller->captureScreen = [texture] { return texture; };
    controller->StartRoutine(controller->ApplyTransition(from, to, SuperTransitionController::Type::Loot));
    // Nothing happens before the end of the frame.
    EXPECT_TRUE(from->gameObject()->activeSelf());
    h.Tick();
    EXPECT_EQ(controller->panelType, SuperTransitionController::Type::Loot);
    EXPECT_FALSE(from->gameObject()->activeSelf());
    EXPECT_TRUE(to->gameObject()->activeSelf());
    EXPECT_TRUE(slide->gameObject()->activeSelf());
    ASSERT_TRUE(picture->sprite());
    EXPECT_EQ(picture->sprite()->texture(), texture);
    EXPECT_EQ(picture->sprite()->size(), Vec2(54, 96));

    // The loot slide holds one second.
    h.RunFor(0.3 + 1 + 0.3 + 0.1);
    // 1.7 s have run, 0.1 s more than the whole loot slide of 1.6 s.
    EXPECT_FALSE(slide->gameObject()->activeSelf());
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SuperTransitionControllerTest, WithoutAPanelTemplateTheSlideEndsAtOnce) {
    h.Tick();
    // No template is registered under this path, so there is no panel to show.
    controller->attackPanelPath = "Transitions/NoSuchPanel";
    // A marker value: a slide that ran would start at 1.1 and finish at -0.3, so an anchor still
    // at 1 shows that nothing moved.
    slide->set_anchorMax(Vec2(1, 1));
    controller->TestAnimate();
    h.RunFor(1);
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_FLOAT_EQ(AnchorY(), 1);
}

}  // namespace
}  // namespace Tovu::Transitions

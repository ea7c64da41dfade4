/*
 * Instantiates both templates through the shared registry and checks what the builders hand over:
 * sizes, filled fields, hidden parts and pictures. Pressing the build button also shows that the
 * menu woke after its buttons were set. The last test registers pictures of its own and expects
 * the controls to carry exactly those objects.
 */
#include "covel/buildmenus/BuildMenuTemplates.h"

#include <gtest/gtest.h>

#include "covel/buildmenus/BuildMenuView.h"
#include "covel/buildmenus/BuildMenusTestSupport.h"
#include "covel/buildmenus/UpgradeButton.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::Covel {
namespace {

class BuildMenuTemplatesTest : public Testing::BuildMenusFixture {};

TEST_F(BuildMenuTemplatesTest, TheBuildMenuHasEveryPartSetBeforeItWakes) {
    Engine::GameObject* root =
        Engine::TemplateRegistry::Shared().Instantiate(BuildMenuPaths::BuildMenu, canvas->transform());
    ASSERT_NE(root, nullptr);
    auto* menu = root->GetComponent<BuildMenuView>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(root->rectTransform()->sizeDelta(), Engine::Vec2(170, 190));
    EXPECT_TRUE(menu->icon && menu->iconOutline && menu->costTxt && menu->buildButton && menu->fixButton &&
                menu->doneView);
    EXPECT_EQ(menu->upgradeStatusImages.size(), 4u);
    // Before any data arrives, the done mark, the fix button and the lit pips are hidden, which
    // leaves the build button as the starting view.
    EXPECT_FALSE(menu->doneView->activeSelf());
    EXPECT_FALSE(menu->fixButton->gameObject()->activeSelf());
    for (const auto& pip : menu->upgradeStatusImages) {
        EXPECT_FALSE(pip->gameObject()->activeSelf());
    }
    // The buttons are wired when the menu wakes.
    int clicks = 0;
    Engine::Subscriptions subs;
    subs.Add(menu->clicked, [&](const std::string&) { ++clicks; });
    // The press reaches `clicked` only if Awake found the button; had the menu woken before its
    // fields were set, the count would stay 0.
    menu->BuildButton()->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BuildMenuTemplatesTest, TheUpgradeButtonIsAButtonWithItsPicture) {
    Engine::GameObject* root =
        Engine::TemplateRegistry::Shared().Instantiate(BuildMenuPaths::UpgradeButton, canvas->transform());
    ASSERT_NE(root, nullptr);
    auto* button = root->GetComponent<UpgradeButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(root->rectTransform()->sizeDelta(), Engine::Vec2(80, 80));
    // Button, image and control share the root object, so the fields must point at the root's own
    // components.
    EXPECT_EQ(button->button.Get(), root->GetComponent<Engine::Button>());
    EXPECT_EQ(button->icon.Get(), root->GetComponent<Engine::Image>());
}

TEST_F(BuildMenuTemplatesTest, ThePicturesComeFromTheResourcesWhenThere) {
    auto pip = Engine::Sprite::Placeholder("pip", Engine::Vec2(22, 22));
    auto upgrade = Engine::Sprite::Placeholder("upgrade", Engine::Vec2(80, 80));
    // Registered before the templates are instantiated, because the builders look up their
    // pictures while they run.
    Engine::AssetDatabase::Shared().Register(BuildMenuArt::Pip, pip);
    Engine::AssetDatabase::Shared().Register(BuildMenuArt::Upgrade, upgrade);
    auto* menu = Engine::TemplateRegistry::Shared()
                     .Instantiate(BuildMenuPaths::BuildMenu, canvas->transform())
                     ->GetComponent<BuildMenuView>();
    EXPECT_EQ(menu->upgradeSprite, pip);
    auto* button = Engine::TemplateRegistry::Shared()
                       .Instantiate(BuildMenuPaths::UpgradeButton, canvas->transform())
                       ->GetComponent<UpgradeButton>();
    EXPECT_EQ(button->icon->sprite(), upgrade);
}

}  // namespace
}  // namespace Tovu::Covel

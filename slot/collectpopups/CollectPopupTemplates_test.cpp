/*
 * Checks that the registered templates fit what the rest of the game expects of them. One test
 * compares the shipped popup table with the path constants and the registry; the other builds each
 * template and looks at its buttons, its hint and the wiring of its popup component. The canvas
 * and the list of failures come from the base fixture.
 */
#include "slot/collectpopups/CollectPopupTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "slot/collectpopups/CollectPopupsTestSupport.h"

namespace Tovu::Rewards {
namespace {

class CollectPopupTemplatesTest : public Testing::CollectPopupsTest {
protected:
    // The names of the buttons under `root`.
    static std::vector<std::string> ButtonNames(const Engine::GameObject& root) {
        std::vector<std::string> names;
        // `true` takes in inactive objects; without it the close button, hidden at first, would be
        // missing from the list.
        for (const Engine::Button* button : root.GetComponentsInChildren<Engine::Button>(true)) {
            names.push_back(button->gameObject()->name());
        }
        return names;
    }
};

TEST_F(CollectPopupTemplatesTest, TheShippedTableNamesARegisteredTemplateForEveryCollectPopup) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const std::shared_ptr<UI::PopupService> loaded = UI::PopupService::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->map, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {UI::PopupType::Of<TapToCollectPopup>().fullName, CollectPopupPaths::TapToCollectPopup},
        {UI::PopupType::Of<SuperNewCovelRewards>().fullName, CollectPopupPaths::SuperNewCovelRewards},
        {UI::PopupType::Of<ClaimableRewardsPopup>().fullName, CollectPopupPaths::ClaimableRewardsPopup},
        {UI::PopupType::Of<EconomyChangePopup>().fullName, CollectPopupPaths::EconomyChangePopup},
    };
    for (const auto& [type, path] : expected) {
        // A type missing from the table gives an empty optional, which differs from the expected
        // path and fails with the type's name.
        EXPECT_EQ(loaded->map->GetResourcePath(type), std::optional<std::string>(path)) << type;
        EXPECT_TRUE(Engine::TemplateRegistry::Shared().Has(path)) << path;
    }
    // Spelled out once as a literal: the loop takes its names from the same function that it
    // checks, so it would not pin down how they are written.
    EXPECT_EQ(UI::PopupType::Of<TapToCollectPopup>().fullName, "Tovu.Rewards.TapToCollectPopup");
}

// Scripted presses find the popups' buttons by name; the tap-to-collect popups carry the hint.
TEST_F(CollectPopupTemplatesTest, ThePopupsCarryTheirButtonsUnderStableNames) {
    struct Case {
        const char* path;
        std::vector<std::string> buttons;
        bool hint;
    };
    const std::vector<Case> cases = {
        {CollectPopupPaths::TapToCollectPopup, {"TapToCollectButton", "CloseButton"}, true},
        {CollectPopupPaths::SuperNewCovelRewards, {"TapToCollectButton", "CloseButton"}, true},
        {CollectPopupPaths::ClaimableRewardsPopup, {"ClaimButton", "CloseButton"}, false},
        {CollectPopupPaths::EconomyChangePopup, {"ClaimButton", "CloseButton"}, false},
    };
    for (const Case& c : cases) {
        // The roots pile up on one canvas, so the checks below search under this root only.
        Engine::GameObject* root =
            Engine::TemplateRegistry::Shared().Instantiate(c.path, canvas->transform());
        ASSERT_NE(root, nullptr) << c.path;
        // The order counts too. It is tree order, with the close button last because it must lie
        // above the tap area.
        EXPECT_EQ(ButtonNames(*root), c.buttons) << c.path;
        bool hint = false;
        for (const Engine::Text* text : root->GetComponentsInChildren<Engine::Text>(true)) {
            if (text->gameObject()->name() == CollectPopupNames::TapToCollectHint) {
                // Name and wording must both match, so a hint with other text counts as missing.
                hint = text->text() == "TAP TO COLLECT";
            }
        }
        EXPECT_EQ(hint, c.hint) << c.path;
        auto* popup = root->GetComponent<Core::BasePromisePopup>();
        ASSERT_NE(popup, nullptr) << c.path;
        ASSERT_NE(popup->animator.Get(), nullptr) << c.path;
        // The close button shows only after a failed claim.
        EXPECT_FALSE(popup->CloseButton()->gameObject()->activeSelf()) << c.path;
    }
    Engine::GameObject* ribbon =
        Engine::TemplateRegistry::Shared().Instantiate(CollectPopupPaths::CovelRibbon, canvas->transform());
    ASSERT_NE(ribbon, nullptr);
    EXPECT_NE(ribbon->GetComponentInChildren<Engine::Text>(), nullptr);
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Rewards

/*
 * Checks the sign-in prompts at two levels. The popup table loaded from the resources directory
 * must map each prompt's type name to a path with a registered template, and a click on each
 * button of the two guest prompts must settle the promise with that button's method. The fixture
 * supplies the scene, the popup service and the templates. Each click case runs in a fixed order:
 * show, tick, find the button, click, tick.
 */
#include "social/popups/AreYouSurePopupTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "social/popups/PopupsTestSupport.h"

namespace Tovu::Social {
namespace {

using Login::LoginMethod;
using Testing::Watch;

class AreYouSurePopupTemplatesTest : public Testing::AreYouSurePopupsTest {};

TEST_F(AreYouSurePopupTemplatesTest, TheShippedTableNamesTheRegisteredTemplateOfEachPrompt) {
    // The fixture fills its own table by hand, so the shipped data is tested on a second service
    // loaded through a provider over the real resources directory.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const std::shared_ptr<UI::PopupService> loaded = UI::PopupService::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->map, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Tovu.Social.FbAreYouSurePopup", AreYouSurePopupPaths::FbAreYouSurePopup},
        {"Tovu.Social.FbAreYouSureWithApplePopup", AreYouSurePopupPaths::FbAreYouSureWithApplePopup},
        {"Tovu.Social.AreYouSureFacebookOnlyPopup", AreYouSurePopupPaths::AreYouSureFacebookOnlyPopup},
    };
    for (const auto& [type, path] : expected) {
        EXPECT_EQ(loaded->map->GetResourcePath(type), std::optional<std::string>(path)) << type;
        EXPECT_TRUE(Engine::TemplateRegistry::Shared().Has(path)) << path;
    }
    // The loop compares plain strings only; this ties one of them to the name derived from the C++
    // type.
    EXPECT_EQ(UI::PopupType::Of<FbAreYouSurePopup>().fullName, "Tovu.Social.FbAreYouSurePopup");
}

// Each button of each prompt, clicked on screen, answers its method and the prompt leaves the stack.
TEST_F(AreYouSurePopupTemplatesTest, EachButtonAnswersItsMethod) {
    struct Case {
        std::string name;
        bool withApple;
        std::string button;
        LoginMethod expected;
    };
    const std::vector<Case> cases = {
        {"plain facebook", false, "FacebookButton", LoginMethod::Facebook},
        {"plain guest", false, "GuestButton", LoginMethod::Guest},
        {"apple facebook", true, "FacebookButton", LoginMethod::Facebook},
        {"apple apple", true, "AppleButton", LoginMethod::Apple},
        {"apple close", true, "CloseButton", LoginMethod::Guest},
    };
    for (const Case& c : cases) {
        auto seen = c.withApple ? ShowWithApple() : ShowPlain();
        Engine::Component* popup = c.withApple
                                       ? static_cast<Engine::Component*>(Open<FbAreYouSureWithApplePopup>())
                                       : static_cast<Engine::Component*>(Open<FbAreYouSurePopup>());
        ASSERT_NE(popup, nullptr) << c.name;
        Engine::Button* button = ButtonNamed(popup, c.button);
        ASSERT_NE(button, nullptr) << c.name;
        // Opening alone must not answer, or the check after the click would prove nothing.
        EXPECT_FALSE(seen->method.has_value()) << c.name;
        Click(button);
        EXPECT_EQ(seen->method, std::optional<LoginMethod>(c.expected)) << c.name;
        EXPECT_EQ(seen->failure, nullptr) << c.name;
        // Open takes the last popup in the service's list, so the answered prompt has to be gone
        // before the next case starts.
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << c.name;
    }
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Social

/*
 * Builds popups straight from the shared template registry, without going through the popup
 * service, and inspects the resulting object trees. One test walks a table of paths and checks the
 * exact popup class, the named buttons and the popup's own close button reference. The other
 * checks how the summaries place and wire their buttons. The fixture must have registered the
 * templates first, and each built popup is destroyed before the next path is tried.
 */
#include "covel/attackpopups/AttackPopupTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "covel/attackpopups/AttackPopupsTestSupport.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/Button.h"

namespace Tovu::Covel {
namespace {

using Names = AttackPopupNames;

class AttackPopupTemplatesTest : public Testing::AttackPopupsTest {};

TEST_F(AttackPopupTemplatesTest, EveryTemplateMakesItsPopupWithItsNamedButtons) {
    struct Case {
        const char* path;
        std::function<bool(Engine::GameObject&)> isItsPopup;
        std::vector<std::string> buttons;
    };
    // Called as is.operator()<T>() because T appears in no parameter and cannot be deduced. It
    // returns a predicate bound to T, so the table can hold one check per popup class.
    const auto is = []<class T>() {
        return [](Engine::GameObject& root) {
            const auto* popup = root.GetComponent<Core::BasePromisePopup>();
            if (popup == nullptr) {
                return false;
            }
            // typeid on a reference to a polymorphic object gives its runtime class. A template
            // that built a sibling or a derived class would therefore fail, where a
            // GetComponent<T> lookup could accept a derived one.
            const Core::BasePromisePopup& exact = *popup;
            // rfind with position 0 can match only at the start, so the second half is a prefix
            // test on the type's full name.
            return UI::PopupTypeName(typeid(exact)) == UI::PopupType::Of<T>().fullName &&
                   UI::PopupType::Of<T>().fullName.rfind("Tovu.Covel.", 0) == 0;
        };
    };
    const std::vector<std::string> summaryButtons = {Names::CloseButton, Names::BragButton};
    const std::vector<Case> cases = {
        {AttackPopupPaths::RegularAttackSummaryPopup, is.operator()<RegularAttackSummaryPopup>(),
         summaryButtons},
        {AttackPopupPaths::SuperAttackSummaryPopup, is.operator()<SuperAttackSummaryPopup>(), summaryButtons},
        {AttackPopupPaths::BlockAttackSummaryPopup, is.operator()<BlockAttackSummaryPopup>(), summaryButtons},
        {AttackPopupPaths::SuperBlockAttackSummaryPopup, is.operator()<SuperBlockAttackSummaryPopup>(),
         summaryButtons},
        {AttackPopupPaths::AttackListPopup, is.operator()<AttackListPopup>(), {Names::CloseButton}},
        {AttackPopupPaths::RevengeListPopup, is.operator()<RevengeListPopup>(), {Names::CloseButton}},
        {AttackPopupPaths::NoTargetsPopup, is.operator()<NoTargetsPopup>(), {Names::CloseButton}},
        {AttackPopupPaths::TargetProtectedPopup, is.operator()<TargetProtectedPopup>(), {Names::CloseButton}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Engine::GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(c.path, other->transform());
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(c.isItsPopup(*root));
        auto* popup = root->GetComponent<Core::BasePromisePopup>();
        ASSERT_NE(popup, nullptr);
        // Part returns null for an absent name, and the streamed name tells which button of the
        // path in the trace failed.
        for (const std::string& name : c.buttons) {
            Engine::GameObject* button = Part(popup, name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_NE(button->GetComponent<Engine::Button>(), nullptr) << name;
        }
        // Finding an object called CloseButton is not enough: the popup's own reference must be
        // set and lead to an object of that name.
        ASSERT_NE(popup->CloseButton(), nullptr);
        EXPECT_EQ(popup->CloseButton()->gameObject()->name(), Names::CloseButton);
        Engine::DestroyImmediate(root);
    }
}

TEST_F(AttackPopupTemplatesTest, TheSummariesLabelTheirCloseButtonCollectAndKeepItInTheButtonLayout) {
    for (const char* path :
         {AttackPopupPaths::RegularAttackSummaryPopup, AttackPopupPaths::SuperAttackSummaryPopup,
          AttackPopupPaths::BlockAttackSummaryPopup, AttackPopupPaths::SuperBlockAttackSummaryPopup}) {
        SCOPED_TRACE(path);
        Engine::GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(path, other->transform());
        ASSERT_NE(root, nullptr);
        auto* popup = root->GetComponent<AttackSummaryPopup>();
        ASSERT_NE(popup, nullptr);
        Engine::GameObject* layout = popup->buttonLayout.Get();
        ASSERT_NE(layout, nullptr);
        // HandlePopupData hides and shows the layout, not the collect button itself. A button
        // parented elsewhere would stay visible while the reward is still counting.
        EXPECT_EQ(popup->CloseButton()->transform()->parent(), layout->transform());
        EXPECT_EQ(popup->bragButton->transform()->parent(), layout->transform());
        EXPECT_EQ(popup->CloseButton()->GetComponentInChildren<Engine::Text>(true)->text(), "COLLECT");
        // Compares pointers: the popup must hold the very event the fixture passed in the wiring,
        // or listeners on that event would not hear a press.
        EXPECT_EQ(popup->bragEvent, brag);
        Engine::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace Tovu::Covel

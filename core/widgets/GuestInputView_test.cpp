/*
 * Enables a name entry twice and checks that each enable copies the variable's current value into
 * the field.
 */
#include "core/widgets/GuestInputView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/variables/StringVar.h"
#include "core/widgets/WidgetsTestSupport.h"
#include "engine/ui/InputField.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;

class GuestInputViewTest : public Testing::WidgetsTest {};

TEST_F(GuestInputViewTest, TheGuestInputShowsTheDisplayNameEachTimeItIsEnabled) {
    auto name = std::make_shared<StringVar>(std::string("Guest 42"));
    GuestInputView* view = nullptr;
    Engine::InputField* field = nullptr;
    {
        // OnEnable throws without a display name, so both references must be set before this scope
        // ends and the view is enabled.
        Engine::SceneManager::BuildScope build;
        GameObject* o = GameObject::CreateUI("NameInput", canvas->transform());
        field = o->AddComponent<Engine::InputField>();
        view = o->AddComponent<GuestInputView>();
        view->displayName = name;
        view->inputField = field;
    }
    EXPECT_EQ(field->text(), "Guest 42");
    // The typed text differs from the old and the new name, so only a fresh copy can give
    // "Renamed".
    field->set_text("typed");
    name->SetValue("Renamed");
    view->set_enabled(false);
    view->set_enabled(true);
    EXPECT_EQ(field->text(), "Renamed");
}

}  // namespace
}  // namespace Tovu::Core::UI

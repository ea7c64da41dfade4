/*
 * Builds the framework's three dialogs in code and registers each builder under the path the popup
 * service looks up. Each builder goes from the outside in: root, panel, labels and buttons, then
 * the popup component, whose references are filled last from the widgets just made. The popup
 * classes do no searching for their widgets, so a reference left unset here stays null when the
 * popup runs.
 */
#include "core/popups/FrameworkPopupTemplates.h"

#include <string>

#include "core/analytics/ScreenNames.h"
#include "core/popups/ErrorPopupController.h"
#include "core/popups/MessagePopup.h"
#include "core/popups/PlaceholderPopupArt.h"
#include "core/popups/QuitDialog.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::UI {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

using namespace PlaceholderPopupArt;

GameObject* BuildErrorPopup(Transform* parent) {
    // Lives until the function returns, so the popup wakes with its fields set. Waking earlier
    // would find closeButton null, and BindCloseRequest would skip it without a sign.
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("ErrorPopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::Error);
    Transform* panel = MakePanel(root);
    MakeLabel("Title", panel, "Oops!", 40, Vec2(400, 60), Vec2(0, 100));
    MakeLabel("Message", panel, "Something went wrong.", 28, Vec2(400, 120), Vec2(0, 10));
    Button* ok = MakeButton("CloseButton", panel, "OK", Vec2(180, 64), Vec2(0, -110));
    auto* popup = root->AddComponent<ErrorPopupController>();
    // OK is the close button here, so its click and the back key both end in ResolveLifeCycle.
    popup->closeButton = ok;
    return root;
}

GameObject* BuildMessagePopup(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("MessagePopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::GeneralMessage);
    Transform* panel = MakePanel(root);
    // Both texts start empty because HandlePopupData writes them at each show.
    Text* title = MakeLabel("Title", panel, "", 40, Vec2(400, 60), Vec2(0, 100));
    Text* message = MakeLabel("Message", panel, "", 28, Vec2(400, 120), Vec2(0, 10));
    Button* ok = MakeButton("OkButton", panel, "OK", Vec2(180, 64), Vec2(0, -110));
    // Offsets count from the panel's centre: 440 / 2 - 36 = 184 across and 320 / 2 - 36 = 124 up.
    // Half the button is 28, which leaves 8 units to the panel's edges.
    Button* close = MakeButton("CloseButton", panel, "X", Vec2(56, 56),
                               Vec2(kPanelSize.x / 2 - 36, kPanelSize.y / 2 - 36), kSecondButton);
    auto* popup = root->AddComponent<MessagePopup>();
    popup->btnOK = ok;
    // HandlePopupData uses title and message without a null check, so both must be set.
    popup->title = title;
    popup->message = message;
    popup->closeButton = close;
    return root;
}

GameObject* BuildQuitDialog(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("QuitDialog", parent);
    Transform* panel = MakePanel(root);
    MakeLabel("Message", panel, "Quit the game?", 36, Vec2(400, 120), Vec2(0, 50));
    Button* yes = MakeButton("YesButton", panel, "Yes", Vec2(160, 64), Vec2(-100, -100));
    Button* no = MakeButton("CloseButton", panel, "No", Vec2(160, 64), Vec2(100, -100), kSecondButton);
    auto* popup = root->AddComponent<QuitDialog>();
    popup->btnYes = yes;
    // As "No" is the close button, the back key gives the same answer as pressing it.
    popup->closeButton = no;
    return root;
}

}  // namespace

void RegisterFrameworkPopupTemplates(Engine::TemplateRegistry& registry) {
    registry.Register(FrameworkPopupPaths::ErrorPopup, BuildErrorPopup);
    registry.Register(FrameworkPopupPaths::MessagePopup, BuildMessagePopup);
    registry.Register(FrameworkPopupPaths::QuitDialog, BuildQuitDialog);
}

}  // namespace Tovu::UI

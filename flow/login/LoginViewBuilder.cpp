/*
 * Builds the login view in code as an object tree under a given parent: a title, then one group
 * holding two button layouts. Clicks run from each button through a weakly held reference to the
 * controller on the root, which carries out the sign-in. Two further components on the same root
 * are handed the objects whose visibility they manage. The finished tree is left inactive, so a
 * caller can subscribe to the controller's events before showing it.
 */
#include "flow/login/LoginViewBuilder.h"

#include <string>

#include "core/analytics/ScreenBehaviour.h"
#include "core/analytics/ScreenNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "flow/login/AppleDefaultSwitch.h"
#include "flow/login/LoginButtons.h"

namespace Tovu::Login {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

const Color kGuest(0.33f, 0.62f, 0.36f, 1);
const Color kFacebook(0.23f, 0.35f, 0.6f, 1);
const Color kApple(0.08f, 0.08f, 0.09f, 1);
constexpr Vec2 kButtonSize(400, 80);

// A group of buttons filling the view, so that one layout can be switched on or off as a whole.
GameObject* MakeLayout(const std::string& name, Transform* parent) {
    GameObject* layout = GameObject::CreateUI(name, parent);
    // Both layouts fill the same area, so the y offsets of their buttons share one origin and can
    // be compared directly.
    UiFactory::Stretch(*layout->rectTransform());
    return layout;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& label, Color color,
                   float y) {
    Button* button = UiFactory::CreateButton(name, parent, kButtonSize, label, color);
    button->gameObject()->rectTransform()->set_anchoredPosition(Vec2(0, y));
    return button;
}

// Binds a click to a controller action; the controller is held weakly, as the button may outlive it.
template <class F>
void Bind(Button* button, LoginController* controller, F action) {
    // The action is copied into the handler and may run much later, so it must not capture
    // references to locals; the lambdas passed below capture nothing. Once the controller is gone,
    // a click does nothing.
    button->onClick.Add([self = Engine::Ref<LoginController>(controller), action] {
        if (LoginController* target = self.Get()) {
            action(*target);
        }
    });
}

}  // namespace

// Each call adds a separate view and leaves earlier ones under the parent untouched. The returned
// pointer is not owning: the controller belongs to the view's root object.
LoginController* BuildLoginView(Transform& parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("LoginView", &parent);
    UiFactory::Stretch(*root->rectTransform());
    auto* screen = root->AddComponent<Analytics::Utils::ScreenBehaviour>();
    screen->screen = Analytics::ScreenNames::Login;
    screen->screenType = Analytics::Events::ScreenType::FullScreen;

    Text* title =
        UiFactory::CreateText("Title", root->transform(), "<b>Welcome to Tovu</b>", 44, Vec2(520, 100));
    title->set_alignment(Engine::TextAnchor::MiddleCenter);
    title->rectTransform()->set_anchoredPosition(Vec2(0, 220));

    GameObject* buttons = MakeLayout("Buttons", root->transform());
    GameObject* defaultView = MakeLayout("DefaultLayout", buttons->transform());
    // Tests look buttons up by these object names. Centres 100 apart with a height of 80 leave a
    // gap of 20: 40, -60, then -160 for Apple in its own layout.
    Button* guest = MakeButton("GuestButton", defaultView->transform(), "Play as guest", kGuest, 40);
    Button* facebook =
        MakeButton("FacebookButton", defaultView->transform(), "Log in with Facebook", kFacebook, -60);
    GameObject* appleView = MakeLayout("AppleLayout", buttons->transform());
    Button* apple = MakeButton("AppleButton", appleView->transform(), "Sign in with Apple", kApple, -160);

    auto* controller = root->AddComponent<LoginController>();
    // This is the parent of both layouts, so deactivating it hides every login button while the
    // title stays.
    controller->buttons = buttons;
    Bind(guest, controller, [](LoginController& c) { c.OnGuestLoginClicked(false); });
    Bind(facebook, controller, [](LoginController& c) { c.OnFacebookLoginClicked(); });
    Bind(apple, controller, [](LoginController& c) { c.OnAppleLoginClicked(); });

    auto* loginButtons = root->AddComponent<LoginButtons>();
    // Only the guest button is listed: an account already linked to Facebook loses it but keeps
    // the Facebook button.
    loginButtons->noFacebookLoginButtons = {guest->gameObject()};
    auto* layouts = root->AddComponent<AppleDefaultSwitch>();
    layouts->defaultView = defaultView;
    layouts->appleView = appleView;

    // Hidden until the loading controller shows it.
    root->SetActive(false);
    return controller;
}

}  // namespace Tovu::Login

/*
 * Builds the object trees of the three sign-in prompts in code and registers a builder for each
 * under its template path. Every builder follows the same order: open a build scope, make the root
 * and panel, add labels and buttons, then add the popup component and hand it references to those
 * parts. The popup components hold the behaviour; the builders only lay out and connect. Only the
 * Facebook-only prompt needs outside data, the reward model, which its registered builder carries
 * along.
 */
#include "social/popups/AreYouSurePopupTemplates.h"

#include <string>
#include <utility>

#include "core/analytics/ScreenNames.h"
#include "core/popups/PlaceholderPopupArt.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "social/popups/AreYouSureFacebookOnlyPopup.h"
#include "social/popups/FbAreYouSurePopup.h"
#include "social/popups/FbAreYouSureWithApplePopup.h"

namespace Tovu::Social {

using Engine::Button;
using Engine::GameObject;
using Engine::Text;
using Engine::Transform;
using Engine::Vec2;

namespace {

using namespace UI::PlaceholderPopupArt;

const Engine::Color kFacebookBlue(0.23f, 0.35f, 0.6f, 1);
const Engine::Color kAppleBlack(0.08f, 0.08f, 0.09f, 1);

Text* Label(const std::string& name, Transform* panel, const std::string& text, float size, Vec2 at) {
    return MakeLabel(name, panel, text, size, Vec2(400, 90), at);
}

// Placed from the panel's centre, with the button's own centre 36 units in from the right and top
// edges. Half of its 56 is 28, which leaves a margin of 8.
Button* CloseButton(Transform* panel) {
    return MakeButton("CloseButton", panel, "X", Vec2(56, 56),
                      Vec2(kPanelSize.x / 2 - 36, kPanelSize.y / 2 - 36), kSecondButton);
}

GameObject* BuildFbAreYouSure(Transform* parent) {
    // Keeps the new objects from waking until the function returns. The popup component is added
    // before its fields are assigned, so waking at once would run it with empty references.
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("FbAreYouSurePopup", parent);
    // All three prompts report this same screen name, so screen reports alone do not tell them
    // apart.
    ReportAsPopupScreen(root, Analytics::ScreenNames::FbAreYouSure);
    Transform* panel = MakePanel(root);
    Label("Title", panel, "Are you sure?", 40, Vec2(0, 110));
    Label("Message", panel, "Connect with Facebook to keep your progress and play with friends.", 24,
          Vec2(0, 30));
    // At 180 wide and centred on -100 and 100, the two buttons end at -10 and 10, leaving a gap of
    // 20 between them.
    Button* facebook =
        MakeButton("FacebookButton", panel, "Connect", Vec2(180, 64), Vec2(-100, -90), kFacebookBlue);
    // The button's own label stays empty because the two texts below take its place.
    Button* guest = MakeButton("GuestButton", panel, "", Vec2(180, 64), Vec2(100, -90), kSecondButton);
    // Two labels on the guest button; the popup shows the one that fits the player's sign-in.
    Text* play =
        Engine::UiFactory::CreateText("PlayView", guest->transform(), "Play as guest", 24, Vec2(180, 64));
    play->set_alignment(Engine::TextAnchor::MiddleCenter);
    Text* resume = Engine::UiFactory::CreateText("ContinueView", guest->transform(), "Continue as guest", 22,
                                                 Vec2(180, 64));
    resume->set_alignment(Engine::TextAnchor::MiddleCenter);
    auto* popup = root->AddComponent<FbAreYouSurePopup>();
    popup->fbConnect = facebook;
    popup->guestConnect = guest;
    // The popup gets the labels' objects, not their texts, so that it can show or hide each one.
    // Both fill the same area of the button and would overlap if shown together.
    popup->playView = play->gameObject();
    popup->continueView = resume->gameObject();
    return root;
}

GameObject* BuildFbAreYouSureWithApple(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("FbAreYouSureWithApplePopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::FbAreYouSure);
    Transform* panel = MakePanel(root);
    Label("Title", panel, "Are you sure?", 40, Vec2(0, 110));
    Label("Message", panel, "Sign in to keep your progress on every device.", 24, Vec2(0, 30));
    Button* facebook =
        MakeButton("FacebookButton", panel, "Facebook", Vec2(180, 64), Vec2(-100, -90), kFacebookBlue);
    Button* apple = MakeButton("AppleButton", panel, "Apple", Vec2(180, 64), Vec2(100, -90), kAppleBlack);
    // Created after the panel's other parts and also handed to the popup below, since the base
    // popup must know which button closes it.
    Button* close = CloseButton(panel);
    auto* popup = root->AddComponent<FbAreYouSureWithApplePopup>();
    popup->fbConnect = facebook;
    popup->appleConnect = apple;
    popup->closeButton = close;
    return root;
}

GameObject* BuildFacebookOnly(Transform* parent,
                              const std::shared_ptr<Core::VarType<Rewards::RewardItemList>>& rewards) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("AreYouSureFacebookOnlyPopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::FbAreYouSure);
    Transform* panel = MakePanel(root);
    Label("Title", panel, "Connect with Facebook", 36, Vec2(0, 110));
    Label("Message", panel, "Connect and get free spins:", 24, Vec2(0, 45));
    // Starts empty; the popup writes the amount when it receives its data.
    Text* reward = Label("RewardText", panel, "", 34, Vec2(0, -10));
    Button* facebook =
        MakeButton("FacebookButton", panel, "Connect", Vec2(200, 64), Vec2(0, -100), kFacebookBlue);
    Button* close = CloseButton(panel);
    auto* popup = root->AddComponent<AreYouSureFacebookOnlyPopup>();
    // Must be set before the popup wakes: OnAwake attaches the click handler only if the button is
    // there, and a later assignment would leave it dead.
    popup->fbConnect = facebook;
    popup->rewardText = reward;
    // The popup shares the model instead of copying its rewards, so it shows what the model holds
    // when the prompt receives its data, even if that was filled in after registration.
    popup->connectRewardModel = rewards;
    popup->closeButton = close;
    return root;
}

}  // namespace

void RegisterAreYouSurePopupTemplates(
    std::shared_ptr<Core::VarType<Rewards::RewardItemList>> fbConnectRewardsModel,
    Engine::TemplateRegistry& registry) {
    registry.Register(AreYouSurePopupPaths::FbAreYouSurePopup, BuildFbAreYouSure);
    registry.Register(AreYouSurePopupPaths::FbAreYouSureWithApplePopup, BuildFbAreYouSureWithApple);
    // The first two builders need no data and are registered as plain functions. This one keeps
    // its own share of the model for as long as the registry holds it and passes it on unchanged,
    // so the prompt can be built any number of times. An unset model is passed on as null.
    registry.Register(
        AreYouSurePopupPaths::AreYouSureFacebookOnlyPopup,
        [rewards = std::move(fbConnectRewardsModel)](Transform* p) { return BuildFacebookOnly(p, rewards); });
}

}  // namespace Tovu::Social

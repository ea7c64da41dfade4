/*
 * Builds the popups' scene objects in code and registers each builder under the path that the
 * popup table gives for its type. A builder makes a root and a panel, puts labels and buttons on
 * the panel, then adds the popup component and points its fields at those widgets. A build scope
 * stays open meanwhile, so the component wakes only when its fields are set. Popups that differ
 * only in texts or in having a close button share a template function.
 */
#include "flow/surfacing/SurfacingPopupTemplates.h"

#include <string>
#include <utility>

#include "core/analytics/ScreenNames.h"
#include "core/popups/PlaceholderPopupArt.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "flow/surfacing/AfterPartyPopup.h"
#include "flow/surfacing/ConnectionLostPopup.h"
#include "flow/surfacing/ForceUpdatePopup.h"
#include "flow/surfacing/GeneralMessagePopup.h"
#include "flow/surfacing/GenericBonusRewardPopup.h"
#include "flow/surfacing/PiggySafeMessagePopup.h"
#include "flow/surfacing/SoftUpdatePopup.h"
#include "slot/rewardviews/RewardViewTemplates.h"
#include "slot/rewardviews/RewardsView.h"

namespace Tovu::Surfacing {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;
using Scripts::ConnectionLostPopup;
using Scripts::ForceUpdatePopup;
using Scripts::SoftUpdatePopup;

namespace {

using namespace UI::PlaceholderPopupArt;

// Surfaced messages use one label box size throughout.
Text* MakeLabel(const std::string& name, Transform* panel, const std::string& text, float size, Vec2 at) {
    // The qualified name is needed: this MakeLabel hides the shared one of the same name, so an
    // unqualified call with the box size added would not compile.
    return UI::PlaceholderPopupArt::MakeLabel(name, panel, text, size, Vec2(400, 100), at);
}

// The small "X" in the panel's top right corner.
Button* MakeCloseButton(Transform* panel) {
    // The centre lies 36 units in from the right and top edges and half the button is 28, so a gap
    // of 8 units stays between button and panel edge.
    return MakeButton("CloseButton", panel, "X", Vec2(56, 56),
                      Vec2(kPanelSize.x / 2 - 36, kPanelSize.y / 2 - 36), kSecondButton);
}

// A panel with a title, a fixed message and a close button, for the popups whose texts are all template.
template <class TPopup>
GameObject* BuildFixedMessage(Transform* parent, const std::string& name, const std::string& title,
                              const std::string& message) {
    // Must come first: the popup component wakes when this scope ends on return, so closeButton is
    // already set by then although AddComponent runs before the assignment.
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot(name, parent);
    Transform* panel = MakePanel(root);
    MakeLabel("Title", panel, title, 40, Vec2(0, 100));
    MakeLabel("Message", panel, message, 28, Vec2(0, 0));
    Button* close = MakeCloseButton(panel);
    auto* popup = root->AddComponent<TPopup>();
    popup->closeButton = close;
    return root;
}

// The label starts empty because the message comes with each showing; the popup keeps a pointer to
// the label and shows the message there.
GameObject* BuildGeneralMessage(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("GeneralMessagePopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::GeneralMessage);
    Transform* panel = MakePanel(root);
    Text* text = MakeLabel("Text", panel, "", 30, Vec2(0, 20));
    Button* close = MakeCloseButton(panel);
    auto* popup = root->AddComponent<GeneralMessagePopup>();
    popup->text = text;
    popup->closeButton = close;
    return root;
}

// Each popup built gets the same user model, so a name changed after registration, or even while
// the popup is open, is the one the next brag shares.
GameObject* BuildAfterParty(Transform* parent, const std::shared_ptr<User::UserModel>& userModel) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("AfterPartyPopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::AfterParty);
    Transform* panel = MakePanel(root);
    MakeLabel("Title", panel, "After party!", 40, Vec2(0, 100));
    MakeLabel("Message", panel, "You have finished every covel.", 28, Vec2(0, 10));
    // Buttons 160 wide centred at -100 and 100 cover -180 to -20 and 20 to 180, which leaves 40
    // units between them.
    Button* brag = MakeButton("BragButton", panel, "Brag", Vec2(160, 64), Vec2(-100, -100), kSecondButton);
    Button* ok = MakeButton("OkButton", panel, "OK", Vec2(160, 64), Vec2(100, -100));
    Button* close = MakeCloseButton(panel);
    auto* popup = root->AddComponent<AfterPartyPopup>();
    popup->bragButton = brag;
    popup->okButton = ok;
    popup->userModel = userModel;
    popup->closeButton = close;
    return root;
}

GameObject* BuildGenericBonusReward(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("GenericBonusRewardPopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::GenericBonus);
    Transform* panel = MakePanel(root);
    MakeLabel("Title", panel, "Bonus!", 40, Vec2(0, 110));
    UI::GenericRewardsView* row = UI::CreateRewardsRow("Rewards", panel, Vec2(kPanelSize.x - 40, 190),
                                                       UI::RewardLayoutType::Horizontal);
    row->gameObject()->rectTransform()->set_anchoredPosition(Vec2(0, -30));
    // RewardsView sits on the same object as the row, so hiding that object when there is no list
    // hides the whole row, and the row component can be reached from the view. The title and close
    // button are children of the panel and stay visible.
    auto* rewards = row->gameObject()->AddComponent<UI::RewardsView>();
    Button* close = MakeCloseButton(panel);
    auto* popup = root->AddComponent<GenericBonusRewardPopup>();
    popup->rewardsView = rewards;
    popup->closeButton = close;
    return root;
}

// The force-update popup has no close button: the player cannot leave it.
template <class TPopup>
GameObject* BuildUpdate(Transform* parent, const std::string& name, const std::string& message,
                        bool closable) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot(name, parent);
    Transform* panel = MakePanel(root);
    MakeLabel("Title", panel, "Update", 40, Vec2(0, 100));
    MakeLabel("Message", panel, message, 28, Vec2(0, 10));
    Button* update = MakeButton("UpdateButton", panel, "Update", Vec2(180, 64), Vec2(0, -100));
    auto* popup = root->AddComponent<TPopup>();
    popup->updateButton = update;
    // Left unset for the force update popup, whose CloseButton() is then null. Making the button
    // after the component still works because the build scope is open until return.
    if (closable) {
        popup->closeButton = MakeCloseButton(panel);
    }
    return root;
}

}  // namespace

void RegisterSurfacingPopupTemplates(std::shared_ptr<User::UserModel> userModel,
                                     Engine::TemplateRegistry& registry) {
    registry.Register(SurfacingPopupPaths::GeneralMessagePopup, BuildGeneralMessage);
    // The builder owns a share of the user model, so the model lives at least as long as the
    // registration, whatever the caller does with its own pointer.
    registry.Register(SurfacingPopupPaths::AfterPartyPopup, [userModel = std::move(userModel)](Transform* p) {
        return BuildAfterParty(p, userModel);
    });
    registry.Register(SurfacingPopupPaths::PiggySafeMessagePopup, [](Transform* p) {
        return BuildFixedMessage<PiggySafeMessagePopup>(p, "PiggySafeMessagePopup", "Piggy safe",
                                                        "Your piggy safe keeps your gold.");
    });
    registry.Register(SurfacingPopupPaths::ConnectionLostPopup, [](Transform* p) {
        GameObject* root = BuildFixedMessage<ConnectionLostPopup>(p, "ConnectionLostPopup", "No connection",
                                                                  "Check your connection and try again.");
        // BuildFixedMessage takes no screen name, so the report is added to the finished root
        // here; the two update popups do the same after BuildUpdate.
        ReportAsPopupScreen(root, Analytics::ScreenNames::ConnectionLost);
        return root;
    });
    registry.Register(SurfacingPopupPaths::ForceUpdatePopup, [](Transform* p) {
        GameObject* root = BuildUpdate<ForceUpdatePopup>(p, "ForceUpdatePopup",
                                                         "Please update the game to continue.", false);
        ReportAsPopupScreen(root, Analytics::ScreenNames::ForceUpdate);
        return root;
    });
    registry.Register(SurfacingPopupPaths::SoftUpdatePopup, [](Transform* p) {
        GameObject* root =
            BuildUpdate<SoftUpdatePopup>(p, "SoftUpdatePopup", "A new version is available.", true);
        ReportAsPopupScreen(root, Analytics::ScreenNames::SoftUpdate);
        return root;
    });
    registry.Register(SurfacingPopupPaths::GenericBonusRewardPopup, BuildGenericBonusReward);
}

}  // namespace Tovu::Surfacing

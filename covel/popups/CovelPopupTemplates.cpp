/*
 * Builds the welcome popup's object tree in code and puts the builder in the template registry
 * under its path. The registry calls the builder with a parent; it makes the root and panel, then
 * the parts inside the panel, and last the popup component, which is handed references to those
 * parts. The parts carry the CovelPopupNames names, so they can also be found by name in the
 * finished tree.
 */
#include "covel/popups/CovelPopupTemplates.h"

#include <string>
#include <utility>

#include "core/popups/PlaceholderPopupArt.h"
#include "covel/popups/SuperCovelWelcomePopup.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vec2;

namespace {

using namespace UI::PlaceholderPopupArt;

constexpr Vec2 kPictureSize(200, 120);
// SuperCovelWelcomePopup::HandlePopupData reads this text back from the label and fills {0}, so a
// changed wording must keep the placeholder or the covel's name will not appear.
constexpr const char* kCompleteAllCovelsFormat = "Complete every covel of {0}!";

GameObject* BuildSuperCovelWelcome(Transform* parent,
                                   const std::shared_ptr<Dictionary::DictionaryConfig>& texts) {
    // The scope lasts for the whole function, so the popup component added below does not wake
    // before its fields are set.
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("SuperCovelWelcomePopup", parent);
    Transform* panel = MakePanel(root);
    Engine::Image* picture = Engine::UiFactory::CreateImage(CovelPopupNames::WelcomeGraphic, panel,
                                                            kPictureSize, Engine::Color(1, 1, 1, 1));
    picture->rectTransform()->set_anchoredPosition(Vec2(0, 60));
    picture->gameObject()->SetActive(false);
    Engine::Text* ribbon =
        MakeLabel(CovelPopupNames::RibbonText, panel, "Super covel", 34, Vec2(400, 50), Vec2(0, 135));
    Engine::Text* message = MakeLabel(CovelPopupNames::CompleteAllCovelsMessage, panel,
                                      kCompleteAllCovelsFormat, 26, Vec2(400, 80), Vec2(0, -60));
    // The offset of 36 from the panel's corner is half the button's 56 plus a margin of 8.
    Engine::Button* close = MakeButton(CovelPopupNames::CloseButton, panel, "X", Vec2(56, 56),
                                       Vec2(kPanelSize.x / 2 - 36, kPanelSize.y / 2 - 36), kSecondButton);
    auto* popup = root->AddComponent<SuperCovelWelcomePopup>();
    popup->graphic = picture;
    popup->ribbonText = ribbon;
    popup->completeAllCovelsMessage = message;
    popup->dictConfig = texts;
    popup->closeButton = close;
    return root;
}

}  // namespace

void RegisterCovelPopupTemplates(std::shared_ptr<Dictionary::DictionaryConfig> texts,
                                 Engine::TemplateRegistry& registry) {
    // The lambda owns a share of the text table, which keeps it alive as long as the builder is
    // registered.
    registry.Register(CovelPopupPaths::SuperCovelWelcomePopup,
                      [texts = std::move(texts)](Transform* p) { return BuildSuperCovelWelcome(p, texts); });
}

}  // namespace Tovu::Covel

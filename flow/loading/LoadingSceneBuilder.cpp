/*
 * Assembles the loading screen in code: a canvas with a bar, two texts and the login view, and a
 * separate controller object whose fields receive those same objects. The progress number and the
 * two messages are fetched once and handed both to the views that display them and to the
 * controller, so the two sides meet through shared values and not through calls. Everything the
 * controller points at is created before the controller is wired.
 */
#include "flow/loading/LoadingSceneBuilder.h"

#include <memory>

#include "core/analytics/ScreenBehaviour.h"
#include "core/analytics/ScreenNames.h"
#include "core/views/ProgressView.h"
#include "core/views/StringUIView.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/loading/LoadingController.h"
#include "flow/loading/LoadingTexts.h"
#include "flow/login/LoginViewBuilder.h"
#include "server/shared/SharedAssets.h"
#include "services/tracking/AppTrackingTransparencyService.h"
#include "store/services/StoreManager.h"

namespace Tovu::Loading {

using namespace Tovu::Engine;
using Services::SharedAssets;

namespace {

constexpr Color kBackground(0.09f, 0.13f, 0.27f);
constexpr Color kTrack(0.05f, 0.07f, 0.15f);
constexpr Color kFill(0.96f, 0.56f, 0.16f);

// The cast gives null for a transform that is not a RectTransform, and the component then stays
// where it was. The component itself must not be null.
void PlaceAt(Component* component, Vec2 position) {
    if (auto* rect = dynamic_cast<RectTransform*>(component->transform())) {
        rect->set_anchoredPosition(position);
    }
}

}  // namespace

void BuildLoadingScene(Scene& scene) {
    (void)scene;  // parentless objects made here go into the scene being built
    Canvas* canvas = UiFactory::CreateCanvas("LoadingCanvas", "Default", 0);
    auto* screen = canvas->gameObject()->AddComponent<Analytics::Utils::ScreenBehaviour>();
    screen->screen = Analytics::ScreenNames::Loading;
    screen->screenType = Analytics::Events::ScreenType::FullScreen;
    Transform* root = canvas->transform();
    // The 100 by 100 size is provisional, because the rectangle is stretched right after it is
    // made.
    auto* background = UiFactory::CreateImage("Background", root, Vec2(100, 100), kBackground);
    if (auto* rect = dynamic_cast<RectTransform*>(background->transform())) {
        UiFactory::Stretch(*rect);
    }

    // These pointers go to both the views and the controller. A fresh value on either side would
    // cut the link between them, and the screen would stop following the progress.
    auto progressValue = SharedAssets::Int(SharedAssets::LoadingProgress);
    auto loadingMessage = SharedAssets::String(SharedAssets::LoadingProgressMessage);
    auto debugMessage = SharedAssets::String(SharedAssets::DebugProgressMessage);

    // The loading view: a bar that fills with the progress, and the rotating text under it.
    RectTransform* progressView = UiFactory::CreateRect("ProgressView", root, Vec2(900, 200), Vec2(0, -300));
    // The track is 820 by 40 and the fill 800 by 28, which leaves a rim of 10 at each end and 6
    // above and below when both are centred.
    UiFactory::CreateImage("BarTrack", progressView, Vec2(820, 40), kTrack);
    Image* fill = UiFactory::CreateImage("BarFill", progressView, Vec2(800, 28), kFill);
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Horizontal);
    // The bar starts empty. The fill is a fraction, while the shared progress is a percentage, so
    // a progress of 60 ends up as 0.6.
    fill->set_fillAmount(0);
    auto* bar = fill->gameObject()->AddComponent<ProgressView>();
    bar->bar = fill;
    bar->progress = progressValue;
    Text* message = UiFactory::CreateText("LoadingText", progressView, "", 34, Vec2(880, 60));
    // The offset is relative to ProgressView, which itself sits at -300, so the text comes to -370
    // measured from the root, above the developer text at -420.
    PlaceAt(message, Vec2(0, -70));
    auto* messageView = message->gameObject()->AddComponent<UI::StringUIView>();
    messageView->message = loadingMessage;

    // The developer step view, off unless someone switches it on.
    Text* debugText = UiFactory::CreateText("DebugProgressView", root, "", 24, Vec2(900, 40));
    PlaceAt(debugText, Vec2(0, -420));
    auto* debugView = debugText->gameObject()->AddComponent<UI::StringUIView>();
    debugView->message = debugMessage;
    // The controller still receives this object below, so it can be switched on later through that
    // reference.
    debugText->gameObject()->SetActive(false);

    Login::LoginController* login = Login::BuildLoginView(*root);

    GameObject* controllerObject = GameObject::Create("LoadingController");
    auto* tracking = controllerObject->AddComponent<Tracking::AppTrackingTransparencyService>();
    tracking->loginEvent = SharedAssets::EventArg(SharedAssets::LoginEvent);
    auto* controller = controllerObject->AddComponent<LoadingController>();
    controller->appTrackingTransparencyService = tracking;
    controller->loadingProgress = progressValue;
    controller->debugProgressMessage = debugMessage;
    controller->loadingProgressMessage = loadingMessage;
    auto texts = std::make_shared<LoadingTexts>();
    // The LoadingTexts object is new for each build, but its dictionary is the same one the
    // controller gets directly.
    texts->dictionaryConfig = SharedAssets::Texts();
    controller->loadingTexts = texts;
    controller->dictionaryConfig = SharedAssets::Texts();
    controller->userModel = SharedAssets::User();
    controller->storeManager = Store::StoreManager::Load();
    controller->userPrefsConfig = SharedAssets::UserPrefs();
    // Passing the object and not the bar component lets the track, the fill and the text under it
    // be switched together.
    controller->progressView = progressView->gameObject();
    controller->debugProgressView = debugText->gameObject();
    controller->loginController = login;
    controller->errorEvent = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    controller->restartEvent = SharedAssets::Event(SharedAssets::RestartEvent);
}

}  // namespace Tovu::Loading

/*
 * Builds the spin balance bar: the visible objects first, then the components that drive them,
 * each handed what it needs from the wiring. Balance data runs from the controller to the view,
 * which writes the texts and a percent variable shared with the fill's progress component.
 * Extra-spins messages take a separate path, through a channel binding that calls the controller
 * for the text and the view for the animation. The view is made before the controller because the
 * controller holds a reference to it.
 */
#include "slot/spinbutton/SpinsBarBuilder.h"

#include <any>
#include <string>

#include "core/events/ChannelBinding.h"
#include "core/text/CurveText.h"
#include "core/variables/IntVar.h"
#include "core/views/NumberRunner.h"
#include "core/views/ProgressView.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "server/dictionary/DictionaryTextItem.h"
#include "slot/gfx/IconArt.h"
#include "slot/spinbutton/SpinsView.h"

namespace Tovu::Slot {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

// The track, the fill and the balance text share this size, and the icon and the announcement take
// their horizontal places from its width, so a change here moves them too.
const Vec2 kBarSize(300, 26);
const Color kTrackColour(0, 0, 0, 0.45f);
const Color kFillColour(0.35f, 0.75f, 1, 1);
const Color kExtraColour(1, 0.85f, 0.25f, 1);
// Has to equal the "function" of the event in the controller JSON below; otherwise the
// announcement's hide handler is not the one the event names.
constexpr const char* kHideEvent = "HideExtraSpins";
// Shown while the texts have no "slot_extra_spins".
constexpr const char* kExtraSpinsFallbackFormat = "+{0} EXTRA SPINS";

// The announcement plays from any state (again when a new one arrives) and hides itself just before its end.
constexpr const char* kSpinsBarController = R"({
  "parameters": [{"name": "extra_spins", "type": "Trigger"}],
  "layers": [{
    "defaultState": "idle",
    "states": [
      {"name": "idle", "loop": true},
      {"name": "extra_spins", "length": 2,
       "events": [{"time": 1.95, "function": "HideExtraSpins"}],
       "transitions": [{"to": "idle", "exitTime": 1}]}
    ],
    "anyStateTransitions": [
      {"to": "extra_spins", "canTransitionToSelf": true,
       "conditions": [{"parameter": "extra_spins", "mode": "If"}]}
    ]
  }]
})";

// Makes centred text that takes no part in raycasts, so the bar's labels don't catch presses meant
// for what lies behind them.
Text* Label(const char* name, Transform* parent, const char* text, float size, Vec2 box, Vec2 at) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->rectTransform()->set_anchoredPosition(at);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
    return label;
}

}  // namespace

SpinsController* BuildSpinsBar(Transform* parent, const SpinsBarWiring& wiring) {
    // SpinsController's Awake and OnEnable read fields that are assigned below only after
    // AddComponent, so they must not run before the wiring is done. Keep the whole build inside
    // this scope.
    Engine::SceneManager::BuildScope scope;
    Engine::RectTransform* root =
        UiFactory::CreateRect(SpinsBarNames::Root, parent, Vec2(380, 80), wiring.position);
    GameObject* rootObject = root->gameObject();

    auto spinIcon = GFX::IconArt::Load(GFX::IconArt::Spin);
    // White leaves the art's own colours as they are; without art the image is a plain block in
    // the fill colour.
    Image* icon = UiFactory::CreateImage("SpinsBarIcon", root, Vec2(44, 44),
                                         spinIcon ? Color::White() : kFillColour, spinIcon);
    icon->set_preserveAspect(true);
    icon->set_raycastTarget(false);
    // With a 300 wide bar this gives x = -300 / 2 - 20 = -170, left of the track and level with
    // it.
    icon->rectTransform()->set_anchoredPosition(Vec2(-kBarSize.x / 2 - 20, 12));

    Image* track = UiFactory::CreateImage("SpinsBarTrack", root, kBarSize, kTrackColour);
    track->rectTransform()->set_anchoredPosition(Vec2(10, 12));
    track->set_raycastTarget(false);
    // A child of the track with the same size, so at a fill amount of 1 it covers the track
    // exactly.
    Image* fill = UiFactory::CreateImage(SpinsBarNames::Fill, track->transform(), kBarSize, kFillColour);
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Horizontal);
    fill->set_fillOrigin(0);
    fill->set_fillAmount(0);
    fill->set_raycastTarget(false);
    // One variable with two holders: SpinsView writes the percent and the ProgressView on the fill
    // takes it as its progress. Both must get this same pointer.
    auto percent = std::make_shared<Core::IntVar>();
    auto* progress = fill->gameObject()->AddComponent<ProgressView>();
    progress->bar = fill;
    progress->progress = percent;

    Text* balance = Label(SpinsBarNames::Text, track->transform(), "0/0", 20, kBarSize, Vec2());
    balance->set_bold(true);

    Text* subtitle = Label(SpinsBarNames::Subtitle, root, "", 17, Vec2(340, 26), Vec2(10, -20));
    // SpinsView::UpdateCountdown sets the key and formats the subtitle through the dictionary
    // functions, which work on this text; context and key therefore come from SpinsView's own
    // constants.
    auto* item = subtitle->gameObject()->AddComponent<Dictionary::DictionaryTextItem>();
    item->uiText = subtitle;
    item->config = wiring.texts;
    item->isDynamic = true;
    item->contextId = SpinsView::kExtraSpinsContext;
    item->key = SpinsView::kCountdownKey;
    // Shares the subtitle's text with the dictionary item: the view uses the runner above the
    // maximum and the dictionary line below it. SpinsView looks the runner up on the subtitle's
    // own object, so it has to be added there.
    auto* runner = subtitle->gameObject()->AddComponent<UI::NumberRunner>();
    runner->uiText = subtitle;
    runner->format = kExtraSpinsFallbackFormat;
    auto* curve = subtitle->gameObject()->AddComponent<Core::UI::CurveText>();
    curve->VertexCurve = Engine::AnimationCurve(
        {Engine::Keyframe(0, 0), Engine::Keyframe(0.5f, 0.25f), Engine::Keyframe(1, 0)});
    curve->CurveScale = 0.5f;

    Text* extra =
        Label(SpinsBarNames::ExtraSpins, root, "", 22, Vec2(120, 30), Vec2(kBarSize.x / 2 - 10, 40));
    extra->set_bold(true);
    extra->set_color(kExtraColour);
    // Hidden until SpinsView::OnShieldExtraSpins activates it; the animator event below hides it
    // again.
    extra->gameObject()->SetActive(false);

    auto* animator = rootObject->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kSpinsBarController));
    // The handler holds a Ref and checks it on each call, since the text object may be destroyed
    // before the animator is.
    const Engine::Ref<GameObject> extraRef(extra->gameObject());
    animator->RegisterEventHandler(kHideEvent, [extraRef](const Engine::AnimationEvent&) {
        if (GameObject* e = extraRef.Get()) {
            e->SetActive(false);
        }
    });

    auto* view = rootObject->AddComponent<SpinsView>();
    view->spinFillPercent = percent;
    view->spinsText = balance;
    view->spinSubtitleText = subtitle;
    view->spinSubtitleCurveText = curve;
    view->extraSpins = extra->gameObject();
    view->dictionaryConfig = wiring.texts;
    // Has to match the trigger parameter in the controller JSON, which is also "extra_spins".
    view->extraSpinsTrigger = SpinsBarNames::ExtraSpinsTrigger;
    view->animator = animator;

    auto* controller = rootObject->AddComponent<SpinsController>();
    controller->spinConfig = wiring.spinConfig;
    controller->isSpinning = wiring.isSpinning;
    controller->spinsView = view;
    controller->timerService = wiring.timerService;

    if (wiring.extraSpinsEvent) {
        auto* binding = rootObject->AddComponent<Core::Events::ChannelBinding<Core::Events::GameEventArg>>();
        binding->channel = wiring.extraSpinsEvent;
        // Refs again, so a message that arrives after either component is gone skips that half.
        const Engine::Ref<SpinsController> controllerRef(controller);
        const Engine::Ref<SpinsView> viewRef(view);
        binding->handler = [controllerRef, viewRef](const std::any& arg) {
            // The pointer form of any_cast gives null for another type instead of throwing. The
            // type must match exactly: a std::any holding a const char* is ignored too.
            const auto* message = std::any_cast<std::string>(&arg);
            if (message == nullptr) {
                return;
            }
            // The controller's call sets the text and shows the object; the view's call then
            // starts the state whose event hides it at 1.95 of its 2 seconds.
            if (SpinsController* c = controllerRef.Get()) {
                c->OnShieldExtraSpins(*message);
            }
            if (SpinsView* v = viewRef.Get()) {
                v->OnExtraSpins(*message);
            }
        };
    }
    return controller;
}

}  // namespace Tovu::Slot

/*
 * Builds the row of pet meters in code: rectangles, pictures, labels, animators and the components
 * that drive them. BuildPetsView creates the row inactive and has BuildMeter assemble each meter
 * from back to front, handing its model to both the bar and the view. It then adds the defender's
 * badge, activates the row and enables the views last. That order must be kept, because components
 * read their references and models as soon as they wake.
 */
#include "covel/pets/PetsViewBuilder.h"

#include <string>

#include "core/ui/CollectAnimationTarget.h"
#include "covel/pets/LootProtectedView.h"
#include "covel/views/PackSprites.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

// The row fills the gap between the lower edge of the reels (about 516 px from the top of the 960 px screen)
// and the top of the next-loot panel (about 592 px); offsets are from the screen's centre, y upwards.
constexpr float kRowY = -74.f;
// Leaves 10 px between meters of 170 px. Three of them span 2 * 180 + 170 = 530 px, which fits the
// 540 px row.
constexpr float kMeterSpacing = 180.f;
// The gap above is about 76 px high, so 64 px leaves about 6 px free over and under the row.
// Positions inside a meter are measured from its centre.
const Vec2 kMeterSize(170, 64);
const Vec2 kPetSize(56, 56);
// The pet spans x from -83 to -27 and the bar from -25 to 79, so they sit side by side with 2 px
// between them. Changing one size means checking the other's position.
const Vec2 kPetAt(-55, 0);
const Vec2 kBarSize(104, 24);
const Vec2 kBarAt(27, -6);
const Vec2 kBubbleSize(44, 24);
// Places the bubble's lower edge at y 10, just above the bar's upper edge at y 6, so the bubble
// does not cover the progress text.
const Vec2 kBubbleAt(52, 22);
const Vec2 kBadgeSize(74, 16);
// Centred under the pet and overlapping its lower 12 px, since the pet reaches down to y -28 and
// the badge up to y -16.
const Vec2 kBadgeAt(-55, -24);
const Color kGlow(1, 0.85f, 0.3f, 0.55f);
const Color kBadgeColour(0.25f, 0.55f, 0.95f, 1);

constexpr const char* kPetArtFolder = "Art/Pets/";

// Both full triggers lead to the same state, which holds until "off" arrives. The progress state
// takes no trigger: it returns to idle by itself after its 0.5 s. From "off" only "on" leads back.
// Trigger names are matched as text, so a renamed one has to change here and in the code that sets
// it.
constexpr const char* kBarController = R"({
  "parameters": [{"name": "start_progress", "type": "Trigger"}, {"name": "full", "type": "Trigger"},
                 {"name": "full_no_extra", "type": "Trigger"}, {"name": "off", "type": "Trigger"},
                 {"name": "on", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true, "transitions": [
      {"to": "progress", "conditions": [{"parameter": "start_progress", "mode": "If"}]},
      {"to": "full", "conditions": [{"parameter": "full", "mode": "If"}]},
      {"to": "full", "conditions": [{"parameter": "full_no_extra", "mode": "If"}]},
      {"to": "off", "conditions": [{"parameter": "off", "mode": "If"}]}]},
    {"name": "progress", "length": 0.5, "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "full", "length": 0.5, "transitions": [
      {"to": "off", "conditions": [{"parameter": "off", "mode": "If"}]}]},
    {"name": "off", "loop": true, "transitions": [
      {"to": "idle", "conditions": [{"parameter": "on", "mode": "If"}]}]}
  ]}]
})";

// The triggers work from any state, so a bubble can be shown at once with "on" or played in with
// "start", which moves on to shown after 0.4 s. The end state has no way out of its own and holds
// until another trigger comes.
constexpr const char* kBubbleController = R"({
  "parameters": [{"name": "start", "type": "Trigger"}, {"name": "on", "type": "Trigger"},
                 {"name": "end", "type": "Trigger"}],
  "layers": [{"defaultState": "hidden", "states": [
    {"name": "hidden", "loop": true},
    {"name": "start", "length": 0.4, "transitions": [{"to": "shown", "exitTime": 1}]},
    {"name": "shown", "loop": true},
    {"name": "end", "length": 0.4}
  ], "anyStateTransitions": [
    {"to": "start", "conditions": [{"parameter": "start", "mode": "If"}]},
    {"to": "shown", "conditions": [{"parameter": "on", "mode": "If"}]},
    {"to": "end", "conditions": [{"parameter": "end", "mode": "If"}]}]}]
})";

// Blink and break leave from idle only, so they cannot interrupt a stronger state such as
// anticipate or timer_on, while the other four triggers work from any state. A super attack runs
// into timer_on after 0.7 s without a further trigger, and empty returns to idle after 0.6 s. The
// tests rely on the 0.7 s and on the name "idle".
constexpr const char* kCharacterController = R"({
  "parameters": [{"name": "blink", "type": "Trigger"}, {"name": "break", "type": "Trigger"},
                 {"name": "anticipate", "type": "Trigger"}, {"name": "super_attack", "type": "Trigger"},
                 {"name": "timer_on", "type": "Trigger"}, {"name": "empty", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true, "transitions": [
      {"to": "blink", "conditions": [{"parameter": "blink", "mode": "If"}]},
      {"to": "break", "conditions": [{"parameter": "break", "mode": "If"}]}]},
    {"name": "blink", "length": 0.3, "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "break", "length": 1.2, "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "anticipate", "loop": true},
    {"name": "super_attack", "length": 0.7, "transitions": [{"to": "timer_on", "exitTime": 1}]},
    {"name": "timer_on", "loop": true},
    {"name": "empty", "length": 0.6, "transitions": [{"to": "idle", "exitTime": 1}]}
  ], "anyStateTransitions": [
    {"to": "anticipate", "conditions": [{"parameter": "anticipate", "mode": "If"}]},
    {"to": "super_attack", "conditions": [{"parameter": "super_attack", "mode": "If"}]},
    {"to": "timer_on", "conditions": [{"parameter": "timer_on", "mode": "If"}]},
    {"to": "empty", "conditions": [{"parameter": "empty", "mode": "If"}]}]}]
})";

Engine::Animator* AddAnimator(GameObject* object, const char* controllerJson) {
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(controllerJson));
    return animator;
}

// With its art an image is drawn in white, so the sprite keeps its own colours; without it, the
// fallback colour fills the rectangle and the meter stays readable. A caller that wants the sprite
// tinted has to set the colour afterwards.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const std::string& art,
               Color fallback) {
    std::shared_ptr<Engine::Sprite> sprite = PackSprites::LoadBuiltIn(std::string(kPetArtFolder) + art);
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    // The meters are display only, so touches go through to whatever lies behind them.
    image->set_raycastTarget(false);
    image->rectTransform()->set_anchoredPosition(at);
    return image;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
    // Stretched over the parent after creation, so the centred text stays in the middle of its
    // frame.
    UiFactory::Stretch(*label->rectTransform());
    return label;
}

// What differs in looks between the meters. The name is the stem for object names, the fly target
// and the art path, so changing it affects all of these.
struct MeterArt {
    const char*
        name;  // "Attacker": the meter "AttackerMeter", its bar "AttackerBar", its picture Art/Pets/Attacker
    Color colour;  // the fill's tint, and the picture's stand-in when the art is missing
};

// One layout serves both kinds of meter; View decides which component drives it. Runs under an
// inactive row, so nothing added here wakes before its fields are set.
template <class View>
View* BuildMeter(Transform* row, const MeterArt& art, float x,
                 const std::shared_ptr<User::PetProgressModel>& model, const PetsWiring& wiring) {
    const std::string name = art.name;
    Engine::RectTransform* meter = UiFactory::CreateRect(name + "Meter", row, kMeterSize, Vec2(x, 0));
    GameObject* object = meter->gameObject();

    // Created before the pet so that it is drawn behind it, and 16 px larger so that an 8 px rim
    // shows on each side.
    Image* glow = Picture("SuperModeParticles", meter, kPetSize + Vec2(16, 16), kPetAt, "Glow", kGlow);
    // Set again because Picture uses white when the art is found, and the glow must keep its tint
    // and transparency either way.
    glow->set_color(kGlow);
    glow->gameObject()->SetActive(false);

    Image* pet = Picture(name + "Character", meter, kPetSize, kPetAt, name, art.colour);
    auto* controller = pet->gameObject()->AddComponent<PetAnimationController>();
    controller->animator =
        Engine::Ref<Engine::Animator>(AddAnimator(pet->gameObject(), kCharacterController));

    Image* frame = Picture(name + "Bar", meter, kBarSize, kBarAt, "BarFrame", Color(0, 0, 0, 0.45f));
    // 6 px smaller in both directions, which leaves 3 px of the frame visible all around.
    Image* fill = Picture("Fill", frame->transform(), kBarSize - Vec2(6, 6), Vec2(), "BarFill", art.colour);
    // The same fill art serves each meter, so the tint is applied even when the sprite was loaded.
    fill->set_color(art.colour);
    // A horizontally filled image shows a share of its width equal to the fill amount: 0.3 for 3
    // of 10. It starts empty until the bar reads its model.
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Horizontal);
    fill->set_fillAmount(0.f);
    Text* progressText = Label("ProgressText", frame->transform(), "0 / 0", 15, kBarSize);

    Image* bubbleBack =
        Picture("Bubble", meter, kBubbleSize, kBubbleAt, "Bubble", Color(0.95f, 0.3f, 0.45f, 1));
    Label("BubbleText", bubbleBack->transform(), "+0", 15, kBubbleSize);
    AddAnimator(bubbleBack->gameObject(), kBubbleController);
    // Hidden until there is an excess to show; "+0" is just a placeholder text.
    bubbleBack->gameObject()->SetActive(false);

    // The slot's attack, loot and shield effects fly here.
    frame->gameObject()->AddComponent<GFX::CollectAnimationTarget>()->type = name + "Bar";
    auto* bar = frame->gameObject()->AddComponent<PetProgressView>();
    bar->progressBar = Engine::Ref<Image>(fill);
    bar->progressText = Engine::Ref<Text>(progressText);
    bar->animator = Engine::Ref<Engine::Animator>(AddAnimator(frame->gameObject(), kBarController));
    bar->bubble = Engine::Ref<GameObject>(bubbleBack->gameObject());
    // The same model object goes to the view below, so bar and meter work from the same numbers.
    bar->progressModel = model;

    // Has the bar's size and place, because the countdown takes the bar's position during super
    // mode.
    Engine::RectTransform* timeRect = UiFactory::CreateRect("SuperTime", meter, kBarSize, kBarAt);
    Text* timeText = Label("SuperTimeText", timeRect, "00:00", 18, kBarSize);
    auto* countdown = timeRect->gameObject()->AddComponent<PetsSuperModeCountdownView>();
    countdown->uiText = Engine::Ref<Text>(timeText);
    timeRect->gameObject()->SetActive(false);

    auto* view = object->AddComponent<View>();
    view->progressView = Engine::Ref<PetProgressView>(bar);
    view->superTimeView = Engine::Ref<PetsSuperModeCountdownView>(countdown);
    view->progressModel = model;
    view->betMultiplier = wiring.betMultiplier;
    view->superModeParticles = Engine::Ref<GameObject>(glow->gameObject());
    view->characterHolder = Engine::Ref<GameObject>(pet->gameObject());
    // The view reaches the character's animation through this controller, which sits on the
    // picture and not on the meter object.
    view->animationController = Engine::Ref<PetAnimationController>(controller);
    view->timerService = wiring.timerService;
    view->soundService = wiring.soundService;
    // Enabled after its bar has woken (and gone idle), so that the meter's own state is the last word.
    view->set_enabled(false);
    return view;
}

}  // namespace

// The returned view belongs to the scene under the parent, and the shared pointers in the wiring
// are copied into the components that use them.
PetsView* BuildPetsView(Transform* parent, const PetsWiring& wiring) {
    Engine::RectTransform* row =
        UiFactory::CreateRect("PetsView", parent, Vec2(540, kMeterSize.y), Vec2(0, kRowY));
    GameObject* root = row->gameObject();
    // Wired while inactive, so that each meter first shows itself with its model in place.
    root->SetActive(false);
    auto* pets = root->AddComponent<PetsView>();
    // The offsets are from the row's centre: the attacker at -180, the looter at 0 and the
    // defender at 180.
    pets->attacker = Engine::Ref<PetView>(BuildMeter<PetView>(
        row, {"Attacker", Color(0.94f, 0.31f, 0.31f, 1)}, -kMeterSpacing, wiring.attacker, wiring));
    pets->looter = Engine::Ref<PetView>(
        BuildMeter<PetView>(row, {"Looter", Color(1, 0.8f, 0.23f, 1)}, 0, wiring.looter, wiring));
    // Kept under its own type as well, since the badge is attached to this meter below.
    DefenderPetView* defender = BuildMeter<DefenderPetView>(row, {"Defender", Color(0.21f, 0.77f, 0.94f, 1)},
                                                            kMeterSpacing, wiring.defender, wiring);
    pets->defender = Engine::Ref<DefenderPetView>(defender);

    // Added after the meter's other children, so it is drawn over the lower edge of the pet.
    Image* badge = UiFactory::CreateImage("LootProtected", defender->transform(), kBadgeSize, kBadgeColour);
    badge->set_raycastTarget(false);
    badge->rectTransform()->set_anchoredPosition(kBadgeAt);
    Label("LootProtectedText", badge->transform(), "PROTECTED", 11, kBadgeSize);
    badge->gameObject()->SetActive(false);
    // Sits on the meter and not on the badge, so it stays active while the badge is hidden and can
    // show it again.
    auto* protectedView = defender->gameObject()->AddComponent<LootProtectedView>();
    protectedView->defenderModel = wiring.defender;
    protectedView->view = Engine::Ref<GameObject>(badge->gameObject());
    protectedView->timerService = wiring.timerService;

    // Wakes the bars, controllers and the badge's component while the three meter views are still
    // disabled.
    root->SetActive(true);
    // The cast is needed because the elements of a braced list must share one type for the loop to
    // deduce it.
    for (PetView* meter : {pets->Attacker(), pets->Looter(), static_cast<PetView*>(defender)}) {
        meter->set_enabled(true);
    }
    return pets;
}

}  // namespace Tovu::Covel

/*
 * Builds the screen transitions in code: object trees, animator state machines written as JSON,
 * and the handlers that turn animation events into tweens and visibility changes. A load animation
 * is made from a template and runs on its own animator, whose events slide the panel and show the
 * players. The super scroll's animator writes an offset ratio into SuperScrollTransition through
 * state behaviours and reports its wait and final states over a channel bound back to that
 * component. BuildScreenTransitions nests the pieces, and its order of calls matters, because the
 * super scroll takes its slot screen from the plain scroll built after it.
 */
#include "flow/transitions/TransitionsBuilder.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>

#include "core/animation/AnimationStateData.h"
#include "core/animation/AnimationStateNotifier.h"
#include "core/events/ChannelBinding.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/transitions/FeatureTransitionAnimation.h"
#include "flow/transitions/PlayerVsPlayerView.h"
#include "slot/gfx/IconArt.h"

namespace Tovu::Transitions {

using Engine::Animator;
using Engine::AnimatorController;
using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::RectTransform;
using Engine::Ref;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

// ---- Load animations.

// The panel is taller than the screen by this much, so a parent a little off centre leaves no gap.
constexpr float kPanelOverscan = 240;
// Both durations are tied to the event times in the JSON below. The slide in starts at 0 and ends
// at 0.4, just when ShowPlayers fires; the slide out starts at 0.5 in "exit" and ends at 1.0, the
// length of that state. Change them together, or the players appear on a moving panel or "end" is
// reached before the panel has left.
constexpr float kSlideInSeconds = 0.4f;
constexpr float kSlideOutSeconds = 0.5f;
// These three names must match the "function" entries in the JSON, since handlers are registered
// under them.
constexpr const char* kSlideInEvent = "SlideIn";
constexpr const char* kShowPlayersEvent = "ShowPlayers";
constexpr const char* kSlideOutEvent = "SlideOut";

// "enter" slides the panel in and shows the players once it is in; "hold" loops until "continue"; "exit"
// keeps the players up a moment, switches the screen behind the panel (OnTransitionReady) and slides out;
// "end" stays.
constexpr const char* kLoadAnimationController = R"({
  "parameters": [{"name": "continue", "type": "Trigger"}],
  "layers": [{"defaultState": "enter", "states": [
    {"name": "enter", "length": 0.6,
     "events": [{"time": 0, "function": "SlideIn"}, {"time": 0.4, "function": "ShowPlayers"}],
     "transitions": [{"to": "hold", "exitTime": 1}]},
    {"name": "hold", "loop": true,
     "transitions": [{"to": "exit", "conditions": [{"parameter": "continue", "mode": "If"}]}]},
    {"name": "exit", "length": 1.0,
     "events": [{"time": 0.4, "function": "OnTransitionReady"}, {"time": 0.5, "function": "SlideOut"}],
     "transitions": [{"to": "end", "exitTime": 1}]},
    {"name": "end", "loop": true}
  ]}]
})";

// Fill colours for boxes whose art did not load; a loaded sprite is drawn with white instead,
// which leaves its own colours untinted.
const Color kAttackPanelColour(0.55f, 0.1f, 0.12f, 1);
const Color kLootPanelColour(0.6f, 0.42f, 0.08f, 1);
const Color kFrameColour(0.92f, 0.9f, 0.85f, 1);
const Color kVersusColour(1, 0.85f, 0.2f, 1);
const Color kIconColour(1, 1, 1, 0.9f);

std::shared_ptr<AnimatorController> Controller(const char* json) {
    return AnimatorController::FromJsonText(json);
}

// A picture from the art, or a plain box of `fallback` while the art is missing.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, const char* art, Color fallback) {
    // An empty result is accepted here: the image is then made without a sprite and shows the
    // fallback colour.
    auto sprite = GFX::IconArt::Load(art);
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    image->set_preserveAspect(true);
    // Decoration does not take pointer events, so they reach whatever lies behind the picture.
    image->set_raycastTarget(false);
    return image;
}

// Makes a rectangle of no size of its own and stretches it over its parent, so it follows the
// parent when that is resized.
RectTransform* Filling(const std::string& name, Transform* parent) {
    RectTransform* rect = UiFactory::CreateRect(name, parent, Vec2());
    UiFactory::Stretch(*rect);
    return rect;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 at,
            Vec2 box) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    label->rectTransform()->set_anchoredPosition(at);
    return label;
}

// The two players, top and bottom, with the "VS" between them; inactive until the panel is in.
PlayerVsPlayerView* BuildPlayers(Transform* panel) {
    // Each name sits 120 below its picture (220 to 100, and -160 to -280). Half a picture and half
    // a name box take 90 + 25 = 115 of that, which leaves a gap of 5. Keep this in mind when
    // changing a size or position.
    RectTransform* players = UiFactory::CreateRect("Players", panel, Vec2(540, 720), Vec2(0, -40));
    auto* view = players->gameObject()->AddComponent<PlayerVsPlayerView>();
    Image* a = Picture("PlayerA", players, Vec2(180, 180), TransitionArt::PlayerFrame, kFrameColour);
    a->rectTransform()->set_anchoredPosition(Vec2(0, 220));
    // Both names start empty; the view holds references to the texts and pictures so that they can
    // be filled in later.
    Text* aName = Label("PlayerAName", players, "", 34, Vec2(0, 100), Vec2(500, 50));
    Image* versus = Picture("Versus", players, Vec2(160, 160), TransitionArt::Versus, kVersusColour);
    Label("VersusText", versus->transform(), "VS", 64, Vec2(0, 0), Vec2(160, 90));
    Image* b = Picture("PlayerB", players, Vec2(180, 180), TransitionArt::PlayerFrame, kFrameColour);
    b->rectTransform()->set_anchoredPosition(Vec2(0, -160));
    Text* bName = Label("PlayerBName", players, "", 34, Vec2(0, -280), Vec2(500, 50));
    view->playerA = Ref<Image>(a);
    view->playerB = Ref<Image>(b);
    view->playerAName = Ref<Text>(aName);
    view->playerBName = Ref<Text>(bName);
    // Switched on by the ShowPlayers handler in BuildLoadAnimation.
    players->gameObject()->SetActive(false);
    return view;
}

// Builds one load animation for either feature. The flag picks the root's name, the panel art, the
// fallback colour and the icon; the state machine, the timing and the players are the same for
// both.
GameObject* BuildLoadAnimation(Transform* parent, bool isAttack) {
    Engine::SceneManager::BuildScope scope;
    RectTransform* root = Filling(isAttack ? "AttackLoadAnimation" : "LootLoadAnimation", parent);
    GameObject* object = root->gameObject();
    auto* animator = object->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(Controller(kLoadAnimationController));
    auto* animation = object->AddComponent<FeatureTransitionAnimation>();
    animation->animator = Ref<Animator>(animator);
    // These names must be the trigger and states of the JSON controller set above, because the
    // component works with the animator through them.
    animation->continueTrigger = LoadAnimationNames::ContinueTrigger;
    animation->holdState = LoadAnimationNames::HoldState;
    animation->endState = LoadAnimationNames::EndState;

    const char* art = isAttack ? TransitionArt::AttackLoadPanel : TransitionArt::LootLoadPanel;
    auto sprite = GFX::IconArt::Load(art);
    Image* panelImage = UiFactory::CreateImage(
        "Panel", root, Vec2(), sprite ? Color::White() : (isAttack ? kAttackPanelColour : kLootPanelColour),
        sprite);
    RectTransform* panel = panelImage->rectTransform();
    UiFactory::Stretch(*panel);
    // On a stretched rectangle this is added to the parent's size, half at each end: under a
    // parent 960 tall the panel is 1200 tall and reaches 120 past the top and the bottom.
    panel->set_sizeDelta(Vec2(0, kPanelOverscan));
    // Off the screen until the animation's first frame slides it in; it blocks the pointer meanwhile.
    panel->set_anchoredPosition(Vec2(0, 10000));
    Picture("FeatureIcon", panel, Vec2(120, 120), isAttack ? GFX::IconArt::Attack : GFX::IconArt::Loot,
            kIconColour)
        ->rectTransform()
        ->set_anchoredPosition(Vec2(0, 360));
    PlayerVsPlayerView* players = BuildPlayers(panel);

    // The handlers keep references and test them on each event, so an event that comes after an
    // object is gone does nothing.
    Ref<RectTransform> rootRef(root);
    Ref<RectTransform> panelRef(panel);
    Ref<GameObject> playersRef(players->gameObject());
    // The distance that takes the panel just clear of the screen.
    auto clear = [rootRef] { return rootRef ? rootRef->rect().height + kPanelOverscan : 0.f; };
    // The distance is worked out when the event fires, so it uses the root's height at that time.
    // With a root 960 tall the panel starts 1200 up; being 1200 tall, its lower edge is then 600
    // above the centre, clear of the screen's top edge at 480.
    animator->RegisterEventHandler(kSlideInEvent, [panelRef, clear](const Engine::AnimationEvent&) {
        if (RectTransform* p = panelRef.Get()) {
            p->set_anchoredPosition(Vec2(0, clear()));
            // OutCubic starts fast and slows down, so the panel settles gently over the screen.
            Engine::TransformTweens::AnchorPosY(p, 0, kSlideInSeconds).SetEase(Engine::Ease::OutCubic);
        }
    });
    // Fires at 0.4 s, when the panel has come to rest; "enter" then runs on to 0.6 s before "hold"
    // begins.
    animator->RegisterEventHandler(kShowPlayersEvent, [playersRef](const Engine::AnimationEvent&) {
        if (GameObject* p = playersRef.Get()) {
            p->SetActive(true);
        }
    });
    // Fires 0.1 s after OnTransitionReady, so the screen behind has been told to switch before the
    // panel starts to uncover it. The panel leaves downwards by the same distance that it came
    // from above.
    animator->RegisterEventHandler(kSlideOutEvent, [panelRef, clear](const Engine::AnimationEvent&) {
        if (RectTransform* p = panelRef.Get()) {
            Engine::TransformTweens::AnchorPosY(p, -clear(), kSlideOutSeconds).SetEase(Engine::Ease::InCubic);
        }
    });
    return object;
}

// ---- The scroll between the slot and the build screen.

constexpr float kScrollSeconds = 1.2f;
const Color kBandColour(0.45f, 0.7f, 0.95f, 1);

// ---- The super scroll.

constexpr const char* kShowAttackerEvent = "ShowAttacker";
// As with the load animation, the event and state names here must match the JSON controllers
// below.
constexpr const char* kShowLooterEvent = "ShowLooter";
constexpr const char* kLandEvent = "Land";
constexpr const char* kScrollDoneState = "scroll_done";
// A landing pet goes from 80 to 80 - 220 = -140. The 0.5 s drop fits inside the 0.6 s "landing"
// state, so the pet is at rest when "landed" begins.
constexpr float kPetHoverY = 80;
constexpr float kPetLandDrop = 220;
constexpr float kPetLandSeconds = 0.5f;

// "scroll_in" (or "scroll_in_looter") carries the slot screen away and brings the super screen in; the wait
// states hold until the exit trigger; "scroll_out" carries the super screen away and brings the feature in;
// "scroll_done" is the final state. The wait states and the final state announce themselves on the state
// channel; the three scrolls drive the offset ratio from 0 to 1.
constexpr const char* kSuperScrollController = R"({
  "parameters": [
    {"name": "enter", "type": "Trigger"}, {"name": "enter_looter", "type": "Trigger"},
    {"name": "exit_to_attack", "type": "Trigger"}, {"name": "exit_to_loot", "type": "Trigger"}
  ],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true, "transitions": [
      {"to": "scroll_in", "conditions": [{"parameter": "enter", "mode": "If"}]},
      {"to": "scroll_in_looter", "conditions": [{"parameter": "enter_looter", "mode": "If"}]}]},
    {"name": "scroll_in", "length": 1.2, "events": [{"time": 0, "function": "ShowAttacker"}],
     "transitions": [{"to": "scroll_transition_wait", "exitTime": 1}]},
    {"name": "scroll_in_looter", "length": 1.2, "events": [{"time": 0, "function": "ShowLooter"}],
     "transitions": [{"to": "scroll_transition_wait_looter", "exitTime": 1}]},
    {"name": "scroll_transition_wait", "loop": true, "transitions": [
      {"to": "scroll_out", "conditions": [{"parameter": "exit_to_attack", "mode": "If"}]}]},
    {"name": "scroll_transition_wait_looter", "loop": true, "transitions": [
      {"to": "scroll_out", "conditions": [{"parameter": "exit_to_loot", "mode": "If"}]}]},
    {"name": "scroll_out", "length": 1.0, "transitions": [{"to": "scroll_done", "exitTime": 1}]},
    {"name": "scroll_done", "loop": true}
  ]}]
})";

// A pet on the super screen hovers until "land" drops it.
constexpr const char* kPetController = R"({
  "parameters": [{"name": "land", "type": "Trigger"}],
  "layers": [{"defaultState": "hover", "states": [
    {"name": "hover", "loop": true,
     "transitions": [{"to": "landing", "conditions": [{"parameter": "land", "mode": "If"}]}]},
    {"name": "landing", "length": 0.6, "events": [{"time": 0, "function": "Land"}],
     "transitions": [{"to": "landed", "exitTime": 1}]},
    {"name": "landed", "loop": true}
  ]}]
})";

const Color kSuperBackgroundColour(0.18f, 0.08f, 0.3f, 1);
const Color kAttackerColour(0.9f, 0.3f, 0.25f, 1);
const Color kLooterColour(0.95f, 0.75f, 0.2f, 1);

// Drives the super scroll's offset ratio along a curve over the state's clip: 0 at entry, 1 at exit.
class OffsetRatioCurve : public Engine::StateMachineBehaviour {
public:
    // The target is held as a reference and looked up on each write, so the behaviour does nothing
    // once the component is gone.
    OffsetRatioCurve(Ref<SuperScrollTransition> target, Engine::AnimationCurve curve)
        : target_(std::move(target)), curve_(std::move(curve)) {}

    // The ratio is shared by the scrolls and stands at 1 after the one before, so "scroll_out" has
    // to start by setting it back to 0.
    void OnStateEnter(Animator&, const Engine::AnimatorStateInfo&, int) override { Write(0); }
    void OnStateUpdate(Animator&, const Engine::AnimatorStateInfo& info, int) override {
        // The last frame of a clip can overshoot its length. At 1.23 s of a 1.2 s clip the
        // normalized time is 1.025, which is cut to 1 so that the curve is not read past its end.
        Write(std::clamp(info.normalizedTime, 0.f, 1.f));
    }
    // The last update may fall short of the end, for example at 0.98, so leaving the state writes
    // the exact final value.
    void OnStateExit(Animator&, const Engine::AnimatorStateInfo&, int) override { Write(1); }

private:
    void Write(float t) {
        if (SuperScrollTransition* scroll = target_.Get()) {
            scroll->rectOffsetRatio = curve_.Evaluate(t);
        }
    }

    Ref<SuperScrollTransition> target_;
    Engine::AnimationCurve curve_;
};

// Makes one hidden pet with an animator of its own, so each pet can be told to land independently
// of the other.
Animator* BuildPet(const std::string& name, Transform* parent, const char* art, Color fallback) {
    Image* pet = Picture(name, parent, Vec2(260, 260), art, fallback);
    RectTransform* rect = pet->rectTransform();
    rect->set_anchoredPosition(Vec2(0, kPetHoverY));
    auto* animator = pet->gameObject()->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(Controller(kPetController));
    Ref<RectTransform> petRef(rect);
    animator->RegisterEventHandler(kLandEvent, [petRef](const Engine::AnimationEvent&) {
        if (RectTransform* p = petRef.Get()) {
            // The target is an absolute height, not a step from the present one, so a repeated
            // event cannot drop the pet further.
            Engine::TransformTweens::AnchorPosY(p, kPetHoverY - kPetLandDrop, kPetLandSeconds)
                .SetEase(Engine::Ease::InQuad);
        }
    });
    // ShowSuperScreen switches on one pet for each scroll.
    pet->gameObject()->SetActive(false);
    return animator;
}

// Shows the super screen with one pet, back at its hover place.
void ShowSuperScreen(const Ref<RectTransform>& superContainer, const Ref<Animator>& shown,
                     const Ref<Animator>& hidden) {
    if (RectTransform* super = superContainer.Get()) {
        super->gameObject()->SetActive(true);
    }
    // The other pet may still be showing from an earlier scroll, so it is hidden each time.
    if (Animator* pet = hidden.Get()) {
        pet->gameObject()->SetActive(false);
    }
    if (Animator* pet = shown.Get()) {
        // A pet that landed before was left at -140, so it is lifted back to 80 before it is
        // shown.
        pet->gameObject()->rectTransform()->set_anchoredPosition(Vec2(0, kPetHoverY));
        pet->gameObject()->SetActive(true);
    }
}

}  // namespace

// Stores one builder function for each path. Each call of such a function builds a new, separate
// tree under the parent it is given.
void RegisterTransitionTemplates(Engine::TemplateRegistry& registry) {
    registry.Register(TransitionPaths::AttackLoadAnimation,
                      [](Transform* parent) { return BuildLoadAnimation(parent, true); });
    registry.Register(TransitionPaths::LootLoadAnimation,
                      [](Transform* parent) { return BuildLoadAnimation(parent, false); });
}

ScrollTransitionParts BuildScrollTransition(Transform* parent) {
    Engine::SceneManager::BuildScope scope;
    ScrollTransitionParts parts;
    // The three children are made in drawing order: the slot root lowest, then the band, then the
    // build container on top.
    parts.panel = Filling("ScrollPanel", parent);
    parts.slotRoot = Filling("SlotScreenRoot", parts.panel);
    parts.band = Filling("TransitionBand", parts.panel);
    auto bandArt = GFX::IconArt::Load(TransitionArt::ScrollBand);
    Image* band =
        UiFactory::CreateImage("Band", parts.band, Vec2(), bandArt ? Color::White() : kBandColour, bandArt);
    UiFactory::Stretch(*band->rectTransform());
    // The band only decorates the scroll, so it lets the pointer through.
    band->set_raycastTarget(false);
    parts.band->gameObject()->SetActive(false);
    parts.buildContainer = Filling("BuildContainer", parts.panel);

    // Each call makes its own data object, so changing the duration or ease of one scroll leaves
    // others as they are.
    auto data = std::make_shared<UI::ScrollTransitionAnimData>();
    data->set_name("ScrollTransitionAnimData");
    data->ease = Engine::Ease::InOutCubic;
    data->ScrollAnimationDuration = kScrollSeconds;

    // The component is added after the rectangles exist, so all its references can be set here at
    // once.
    parts.scroll = parts.panel->gameObject()->AddComponent<UI::ScrollTransition>();
    parts.scroll->ScrollPanel = Ref<RectTransform>(parts.panel);
    parts.scroll->slotController = Ref<RectTransform>(parts.slotRoot);
    parts.scroll->transitionContainer = Ref<RectTransform>(parts.band);
    parts.scroll->buildContainer = Ref<RectTransform>(parts.buildContainer);
    parts.scroll->animationData = data;
    return parts;
}

// Builds the super screen first, then the component and its animator, then the links between them:
// state behaviours for the offset ratio and the channel, event handlers for the pets, and the
// binding that brings the channel's messages back to the component.
SuperScrollParts BuildSuperScrollTransition(Transform* parent) {
    Engine::SceneManager::BuildScope scope;
    SuperScrollParts parts;
    parts.panel = Filling("SuperScrollPanel", parent);

    parts.superContainer = Filling("SuperContainer", parts.panel);
    auto backgroundArt = GFX::IconArt::Load(TransitionArt::SuperBackground);
    Image* background =
        UiFactory::CreateImage("Background", parts.superContainer, Vec2(),
                               backgroundArt ? Color::White() : kSuperBackgroundColour, backgroundArt);
    UiFactory::Stretch(*background->rectTransform());
    parts.attackerAnimator =
        BuildPet("AttackerPet", parts.superContainer, TransitionArt::SuperAttacker, kAttackerColour);
    parts.looterAnimator =
        BuildPet("LooterPet", parts.superContainer, TransitionArt::SuperLooter, kLooterColour);
    // The ShowAttacker and ShowLooter events switch the super screen on at time 0 of the scroll
    // that brings it in.
    parts.superContainer->gameObject()->SetActive(false);

    parts.attackContainer = Filling("AttackContainer", parts.panel);
    parts.attackContainer->gameObject()->SetActive(false);
    parts.lootContainer = Filling("LootContainer", parts.panel);
    parts.lootContainer->gameObject()->SetActive(false);

    GameObject* object = parts.panel->gameObject();
    auto* animator = object->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(Controller(kSuperScrollController));
    // The state machine does not advance until the animator is enabled; once it is, it begins in
    // "idle" and waits for an enter trigger.
    animator->set_enabled(false);
    auto* scroll = object->AddComponent<SuperScrollTransition>();
    parts.superScroll = scroll;
    scroll->scrollPanel = Ref<RectTransform>(parts.panel);
    scroll->superContainer = Ref<RectTransform>(parts.superContainer);
    scroll->attackContainer = Ref<RectTransform>(parts.attackContainer);
    scroll->lootContainer = Ref<RectTransform>(parts.lootContainer);
    scroll->attackerAnimator = Ref<Animator>(parts.attackerAnimator);
    scroll->looterAnimator = Ref<Animator>(parts.looterAnimator);
    scroll->animator = Ref<Animator>(animator);

    // The channel is shared by the notifiers, the binding and the returned parts, so a caller can
    // listen to it as well.
    parts.stateChannel = std::make_shared<Core::Events::GameEventArg>();
    parts.stateChannel->set_name("SuperScrollStateEntered");
    // The wait constants come from SuperScrollTransition and must equal state names in the JSON.
    // The scrolling states are left out, so the component hears of a scroll when the state after
    // it is entered.
    for (const char* state :
         {SuperScrollTransition::kWaitState, SuperScrollTransition::kWaitStateLooter, kScrollDoneState}) {
        animator->AddStateBehaviour<Core::Animations::AnimationStateNotifier>(state)->stateEnterEvent =
            parts.stateChannel;
    }
    const Ref<SuperScrollTransition> scrollRef(scroll);
    // Each scroll state gets its own behaviour, all writing to the same component. The curve eases
    // from 0 to 1, so the movement starts and stops softly although the clip's time runs evenly.
    for (const char* state : {"scroll_in", "scroll_in_looter", "scroll_out"}) {
        animator->AddStateBehaviour<OffsetRatioCurve>(state, scrollRef,
                                                      Engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    }
    const Ref<RectTransform> superRef(parts.superContainer);
    const Ref<Animator> attacker(parts.attackerAnimator);
    const Ref<Animator> looter(parts.looterAnimator);
    // The two handlers differ in the order of the pets: the first is shown, the second hidden.
    animator->RegisterEventHandler(kShowAttackerEvent,
                                   [superRef, attacker, looter](const Engine::AnimationEvent&) {
                                       ShowSuperScreen(superRef, attacker, looter);
                                   });
    animator->RegisterEventHandler(kShowLooterEvent,
                                   [superRef, attacker, looter](const Engine::AnimationEvent&) {
                                       ShowSuperScreen(superRef, looter, attacker);
                                   });

    auto* binding = object->AddComponent<Core::Events::ChannelBinding<Core::Events::GameEventArg>>();
    binding->channel = parts.stateChannel;
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so such a message is ignored, as is one that arrives after the component is gone.
    binding->handler = [scrollRef](const std::any& payload) {
        const auto* state = std::any_cast<Core::Animations::AnimationStateData>(&payload);
        if (SuperScrollTransition* target = scrollRef.Get(); target != nullptr && state != nullptr) {
            target->OnAnimationStateComplete(*state);
        }
    };
    return parts;
}

// Makes the controller with the paths of its two templates and no load animation yet. The
// templates have to be registered before the controller uses these paths.
FeatureTransitionController* BuildFeatureTransitionController(Transform* parent) {
    Engine::SceneManager::BuildScope scope;
    Engine::Canvas* canvas = UiFactory::CreateCanvas("FeatureTransition", "Effects", 50, parent, true);
    auto* controller = canvas->gameObject()->AddComponent<FeatureTransitionController>();
    controller->attackAnimationTemplatePath = TransitionPaths::AttackLoadAnimation;
    controller->lootAnimationTemplatePath = TransitionPaths::LootLoadAnimation;
    // Set inactive last, after the component has been added and its paths filled in.
    canvas->gameObject()->SetActive(false);
    return controller;
}

// Builds the super scroll first because its panel is the parent of the plain scroll. One panel
// thus holds the slot and build screens together with the super, attack and loot containers.
ScreenTransitions BuildScreenTransitions(Transform* gameCanvas) {
    Engine::SceneManager::BuildScope scope;
    ScreenTransitions transitions;
    transitions.superScroll = BuildSuperScrollTransition(gameCanvas);
    transitions.scroll = BuildScrollTransition(transitions.superScroll.panel);
    // The slot and build screens lie below the super scroll's containers.
    transitions.scroll.panel->SetAsFirstSibling();
    // Set here because the slot root exists only once the plain scroll is built. Both scrolls now
    // refer to the same slot rectangle.
    transitions.superScroll.superScroll->slotController = Ref<RectTransform>(transitions.scroll.slotRoot);
    // Made after the super scroll panel and beside it under the game canvas, so it is not part of
    // the tree that scrolls.
    transitions.featureTransition = BuildFeatureTransitionController(gameCanvas);
    return transitions;
}

}  // namespace Tovu::Transitions

#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "engine/anim/Animator.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "flow/transitions/FeatureTransitionController.h"
#include "flow/transitions/ScrollTransition.h"
#include "flow/transitions/SuperScrollTransition.h"

namespace Tovu::Transitions {

// Template paths of the two load animations.
struct TransitionPaths {
    static constexpr const char* AttackLoadAnimation = "Transitions/AttackLoadAnimation";
    static constexpr const char* LootLoadAnimation = "Transitions/LootLoadAnimation";
};

// Pictures of the transitions (resource paths). Until the art lands each draws as a plain box of its colour.
struct TransitionArt {
    static constexpr const char* AttackLoadPanel = "Art/Transitions/AttackLoadPanel";
    static constexpr const char* LootLoadPanel = "Art/Transitions/LootLoadPanel";
    static constexpr const char* PlayerFrame = "Art/Transitions/PlayerFrame";
    static constexpr const char* Versus = "Art/Transitions/Versus";
    static constexpr const char* ScrollBand = "Art/Transitions/ScrollBand";
    static constexpr const char* SuperBackground = "Art/Transitions/SuperBackground";
    static constexpr const char* SuperAttacker = "Art/Transitions/SuperAttacker";
    static constexpr const char* SuperLooter = "Art/Transitions/SuperLooter";
};

// The states and trigger of the load animations' controller: it slides in ("enter"), holds ("hold") until
// "continue", announces the switch point (OnTransitionReady) while the panel still covers the screen, slides
// out and ends ("end").
struct LoadAnimationNames {
    static constexpr const char* ContinueTrigger = "continue";
    static constexpr const char* HoldState = "hold";
    static constexpr const char* EndState = "end";
};

// Registers the attack and the loot load animations under TransitionPaths. Each builds, under the parent it
// is given, a root that fills the parent, with its animator and FeatureTransitionAnimation: a full-screen
// panel (oversized, so an offset parent leaves no gap) that slides in from above, the feature's icon, and
// the two players (PlayerVsPlayerView: pictures, names and a "VS"), shown once the panel is in; the panel
// slides out downwards after the switch point.
void RegisterTransitionTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

// What BuildScrollTransition made.
struct ScrollTransitionParts {
    UI::ScrollTransition* scroll = nullptr;  // on the panel's object
    Engine::RectTransform* panel = nullptr;
    // Where the slot screen goes (build it under this); it is the scroll's `slotController`.
    Engine::RectTransform* slotRoot = nullptr;
    // The decorative band, inactive.
    Engine::RectTransform* band = nullptr;
    // Where the build container goes (put the BuildContainer on this object).
    Engine::RectTransform* buildContainer = nullptr;
};

// The vertical scroll between the slot and the build screen under `parent` (a rectangle it fills): the
// scroll panel, in it the slot root, the band (one screen tall) and the build container, all filling the
// panel, and the ScrollTransition with its animation data (1.2 s, InOutCubic).
ScrollTransitionParts BuildScrollTransition(Engine::Transform* parent);

// What BuildSuperScrollTransition made.
struct SuperScrollParts {
    SuperScrollTransition* superScroll = nullptr;  // on the panel's object, with its (disabled) animator
    Engine::RectTransform* panel = nullptr;
    // The super screen (inactive): a backdrop and the attacker and looter pets.
    Engine::RectTransform* superContainer = nullptr;
    // Where the attack and loot containers go (inactive; put the AttackContainer and LootContainer on them).
    Engine::RectTransform* attackContainer = nullptr;
    Engine::RectTransform* lootContainer = nullptr;
    Engine::Animator* attackerAnimator = nullptr;
    Engine::Animator* looterAnimator = nullptr;
    // The channel the super scroll animator's wait and final states raise (with an AnimationStateData),
    // bound to SuperScrollTransition::OnAnimationStateComplete.
    std::shared_ptr<Core::Events::GameEventArg> stateChannel;
};

// The super scroll under `parent` (a rectangle it fills): the panel, in it the super container, the attack
// and the loot containers, and the SuperScrollTransition with its animator (1.2 s in, the wait states, 1 s
// out) and state channel. Its `slotController` is left for the caller (BuildScreenTransitions sets it).
SuperScrollParts BuildSuperScrollTransition(Engine::Transform* parent);

// The feature transition controller under `parent`: an inactive object filling the parent, with a canvas of
// its own sorting over the screens and the top bar ("Effects", 50), set to the two load-animation templates
// of TransitionPaths (register them with RegisterTransitionTemplates).
FeatureTransitionController* BuildFeatureTransitionController(Engine::Transform* parent);

// Everything above, nested as the game scene needs it, under `gameCanvas`:
//   SuperScrollPanel
//     ScrollPanel (slot root, band, build container)
//     SuperContainer, AttackContainer, LootContainer
//   FeatureTransition
// with the super scroll's `slotController` set to the slot root. Build the slot screen, the containers and
// the top bar after it, so that they draw in that order.
struct ScreenTransitions {
    ScrollTransitionParts scroll;
    SuperScrollParts superScroll;
    FeatureTransitionController* featureTransition = nullptr;
};
ScreenTransitions BuildScreenTransitions(Engine::Transform* gameCanvas);

}  // namespace Tovu::Transitions

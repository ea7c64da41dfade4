/*
 * Builds the scene objects of an attack in code: the layout with its cannon and optional pet, and
 * the bomb, explosion, shield and defender that the template registry makes on demand. The layout
 * holds those four parts only as template paths, so they must be registered under the same
 * constants before an attack asks for them. Motion is split in two: a JSON controller sets the
 * states and the times of named events, and handlers registered here under those names start the
 * tweens. State lengths and tween durations therefore belong together and have to be changed
 * together. Handlers hold Refs rather than raw pointers, because an object may be gone when its
 * event arrives.
 */
#include "covel/attacking/AttackingLayoutBuilder.h"

#include <memory>
#include <string>
#include <utility>

#include "core/shake/ScreenShakeEffect.h"
#include "covel/attacking/AttackShield.h"
#include "covel/attacking/SuperAttackPet.h"
#include "covel/views/PackSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

using Engine::Animator;
using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::RectTransform;
using Engine::Ref;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The pictures of the attack, drawn by the art script.
struct AttackArt {
    // These paths are handed to Picture, which draws a plain coloured shape when one of them
    // yields no sprite, so a missing picture changes the look but not the layout or the timing.
    static constexpr const char* CannonBarrel = "Art/Attack/CannonBarrel";
    static constexpr const char* CannonWheels = "Art/Attack/CannonWheels";
    static constexpr const char* MuzzleFlash = "Art/Attack/MuzzleFlash";
    static constexpr const char* Bomb = "Art/Attack/Bomb";
    static constexpr const char* FuseSpark = "Art/Attack/FuseSpark";
    static constexpr const char* Boom = "Art/Attack/Boom";
    static constexpr const char* Shield = "Art/Attack/Shield";
    static constexpr const char* ShieldBroken = "Art/Attack/ShieldBroken";
    static constexpr const char* Defender = "Art/Attack/Defender";
    static constexpr const char* Pet = "Art/Pets/Attacker";
};

// The design size of the screen the layout fills.
constexpr float kHalfWidth = 270;
// Positions near the top and bottom edges are worked out from this value, with y = 0 at the
// centre: the cannon sits at -480 + 120 = -360 and the bombs' upper target at 480 + 160 = 640.
constexpr float kHalfHeight = 480;

// The cannon waits in "Idle"; every "fire" plays the recoil again, "exit" rolls it away for good.
constexpr const char* kCannonController = R"({
  "parameters": [{"name": "fire", "type": "Trigger"}, {"name": "exit", "type": "Trigger"}],
  "layers": [{
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "loop": true},
      {"name": "Fire", "length": 0.35, "events": [{"time": 0, "function": "CannonRecoil"}],
       "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Exit", "length": 0.5, "events": [{"time": 0, "function": "CannonExit"}],
       "transitions": [{"to": "Gone", "exitTime": 1}]},
      {"name": "Gone", "loop": true}
    ],
    "anyStateTransitions": [
      {"to": "Fire", "canTransitionToSelf": true, "conditions": [{"parameter": "fire", "mode": "If"}]},
      {"to": "Exit", "conditions": [{"parameter": "exit", "mode": "If"}]}
    ]
  }]
})";

// The burst grows and fades, then the explosion removes itself.
constexpr const char* kBoomController = R"({
  "layers": [{
    "defaultState": "Burst",
    "states": [
      {"name": "Burst", "length": 0.8,
       "events": [{"time": 0, "function": "BoomBurst"}, {"time": 0.8, "function": "BoomDone"}],
       "transitions": [{"to": "Done", "exitTime": 1}]},
      {"name": "Done", "loop": true}
    ]
  }]
})";

// The bubble pops up and holds; "break" cracks it and it falls apart.
constexpr const char* kShieldController = R"({
  "parameters": [{"name": "break", "type": "Trigger"}],
  "layers": [{
    "defaultState": "Appear",
    "states": [
      {"name": "Appear", "length": 0.3, "events": [{"time": 0, "function": "ShieldAppear"}],
       "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Idle", "loop": true},
      {"name": "Break", "length": 0.6,
       "events": [{"time": 0, "function": "ShieldBreak"}, {"time": 0.6, "function": "ShieldDone"}],
       "transitions": [{"to": "Broken", "exitTime": 1}]},
      {"name": "Broken", "loop": true}
    ],
    "anyStateTransitions": [{"to": "Break", "conditions": [{"parameter": "break", "mode": "If"}]}]
  }]
})";

// Hidden until "enter_defend_up" brings the bear up with its shield; each "defend_up" raises it again.
constexpr const char* kDefenderController = R"({
  "parameters": [{"name": "enter_defend_up", "type": "Trigger"}, {"name": "defend_up", "type": "Trigger"}],
  "layers": [{
    "defaultState": "Hidden",
    "states": [
      {"name": "Hidden", "loop": true, "events": [{"time": 0, "function": "DefenderHide"}]},
      {"name": "EnterDefendUp", "length": 0.833, "events": [{"time": 0, "function": "DefenderEnter"}],
       "transitions": [{"to": "Guard", "exitTime": 1}]},
      {"name": "DefendUp", "length": 0.3, "events": [{"time": 0, "function": "DefenderDefend"}],
       "transitions": [{"to": "Guard", "exitTime": 1}]},
      {"name": "Guard", "loop": true}
    ],
    "anyStateTransitions": [
      {"to": "EnterDefendUp", "conditions": [{"parameter": "enter_defend_up", "mode": "If"}]},
      {"to": "DefendUp", "canTransitionToSelf": true,
       "conditions": [{"parameter": "defend_up", "mode": "If"}]}
    ]
  }]
})";

// The pet presses the button on "fire".
constexpr const char* kPetController = R"({
  "parameters": [{"name": "fire", "type": "Trigger"}],
  "layers": [{
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "loop": true},
      {"name": "Push", "length": 0.3, "events": [{"time": 0, "function": "PetPush"}],
       "transitions": [{"to": "Idle", "exitTime": 1}]}
    ],
    "anyStateTransitions": [
      {"to": "Push", "canTransitionToSelf": true, "conditions": [{"parameter": "fire", "mode": "If"}]}
    ]
  }]
})";

// A picture of the art script, or a plain shape of `fallback` when the picture is missing.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, const char* art, Color fallback,
               Vec2 at = Vec2()) {
    // A loaded sprite is tinted white so that its own colours show unchanged; the fallback colour
    // applies only when the sprite is null, and then it also brings its own alpha.
    std::shared_ptr<Engine::Sprite> sprite = PackSprites::LoadBuiltIn(art);
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    image->rectTransform()->set_anchoredPosition(at);
    // The attack's pictures are decoration and must not catch touches meant for what lies beneath
    // them.
    image->set_raycastTarget(false);
    return image;
}

// The controller text must contain the triggers and event names its user relies on. Handlers are
// not part of that text: the caller registers them on the returned animator.
Animator* AddAnimator(GameObject* object, const char* controller) {
    auto* animator = object->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(controller));
    return animator;
}

// Reads the colour first and replaces only its alpha, so a fallback tint survives being hidden and
// shown again.
void SetAlpha(Image* image, float alpha) {
    Color c = image->color();
    c.a = alpha;
    image->set_color(c);
}

// Fades a picture that may be gone by the time the tween runs.
Engine::Tween FadeTo(Ref<Image> image, float alpha, float duration) {
    // The tween starts from whatever alpha the picture has when it begins, so callers that need a
    // full fade set the alpha beforehand. Once the image is gone the getter gives a default colour
    // and the setter does nothing. The target is the Image itself, which is why a fade is stopped
    // by passing the Image, not its transform, to Tweens::Kill.
    return Engine::Tweens::ToAlpha([image] { return image ? image->color() : Color(); },
                                   [image](Color c) {
                                       if (image) {
                                           image->set_color(c);
                                       }
                                   },
                                   alpha, duration)
        .SetTarget(image.Get());
}

std::shared_ptr<UI::ScreenShakeEffect> ShakeEffect(float amount, float duration, int vibrato,
                                                   int randomness) {
    auto effect = std::make_shared<UI::ScreenShakeEffect>();
    effect->amount = amount;
    effect->duration = duration;
    effect->vibrato = vibrato;
    effect->randomness = randomness;
    // The zero keeps depth out of the shake: it works on x and y alone.
    effect->vector = Vec3(1, 1, 0);
    // Called after the last field is set, so that it sees the finished values and not the
    // defaults.
    effect->OnValidate();
    return effect;
}

// The spark is a child of the bomb, so it travels with it and goes when the bomb goes. The build
// scope stays open until the return, which puts the whole tree and the flicker's settings inside
// it.
GameObject* BuildBomb(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    Image* bomb = Picture("Bomb", parent, Vec2(84, 84), AttackArt::Bomb, Color(0.16f, 0.16f, 0.22f, 1));
    // The lit fuse flickers all the way.
    Image* spark = Picture("Spark", bomb->transform(), Vec2(30, 30), AttackArt::FuseSpark,
                           Color(1, 0.8f, 0.2f, 1), Vec2(30, 36));
    auto* flicker = spark->gameObject()->AddComponent<Engine::TweenAnimation>();
    flicker->property = Engine::TweenProperty::LocalScale;
    flicker->from = Vec3(0.7f, 0.7f, 1);
    // Makes the flicker start at 0.7 instead of at the spark's present scale.
    flicker->useFrom = true;
    flicker->to = Vec3(1.25f, 1.25f, 1);
    flicker->duration = 0.12f;
    // Minus one repeats without end. With the yoyo each leg takes 0.12 s, so the spark goes from
    // 0.7 to 1.25 and back in 0.24 s.
    flicker->loops = -1;
    flicker->loopType = Engine::LoopType::Yoyo;
    flicker->ease = Engine::Ease::InOutSine;
    return bomb->gameObject();
}

// The animator sits on the root and the picture on a child, so the burst can scale and fade while
// the root keeps its size. The object needs no owner to remove it: its default state starts the
// burst at once and its last event destroys the root.
GameObject* BuildBoom(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("Boom", parent);
    root->rectTransform()->set_sizeDelta(Vec2(240, 240));
    Image* burst =
        Picture("Burst", root->transform(), Vec2(240, 240), AttackArt::Boom, Color(1, 0.55f, 0.1f, 1));
    Animator* animator = AddAnimator(root, kBoomController);
    const Ref<Image> burstRef(burst);
    const Ref<GameObject> rootRef(root);
    animator->RegisterEventHandler("BoomBurst", [burstRef](const Engine::AnimationEvent&) {
        if (!burstRef) {
            return;
        }
        Transform* t = burstRef->transform();
        // Starts at a quarter size; OutBack shoots a little past 1.1 before settling there, which
        // gives the burst its punch.
        t->set_localScale(Vec3(0.25f, 0.25f, 1));
        Engine::TransformTweens::Scale(t, 1.1f, 0.28f).SetEase(Engine::Ease::OutBack);
        SetAlpha(burstRef.Get(), 1);
        // The burst is at full size after 0.28 s and holds until 0.35 s, then fades until 0.35 +
        // 0.4 = 0.75 s. That leaves 0.05 s before BoomDone at 0.8 s; a longer delay or fade would
        // be cut off by the destruction.
        FadeTo(burstRef, 0, 0.4f).SetDelay(0.35f).SetEase(Engine::Ease::InQuad);
    });
    animator->RegisterEventHandler(
        "BoomDone", [rootRef](const Engine::AnimationEvent&) { Engine::Destroy(rootRef.Get()); });
    return root;
}

// Whole and cracked bubble are two pictures in the same place, and breaking swaps one for the
// other. AttackShield and the animator share the root, so destroying the root in ShieldDone
// removes the complete shield.
GameObject* BuildShield(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("Shield", parent);
    root->rectTransform()->set_sizeDelta(Vec2(280, 280));
    Image* bubble =
        Picture("Bubble", root->transform(), Vec2(280, 280), AttackArt::Shield, Color(0.45f, 0.8f, 1, 0.55f));
    Image* broken = Picture("Broken", root->transform(), Vec2(280, 280), AttackArt::ShieldBroken,
                            Color(0.45f, 0.8f, 1, 0.35f));
    // Stays inactive until ShieldBreak turns it on; otherwise the cracks would show through the
    // whole bubble from the start.
    broken->gameObject()->SetActive(false);
    auto* shield = root->AddComponent<AttackShield>();
    Animator* animator = AddAnimator(root, kShieldController);
    // Gives the shield component the animator that knows the "break" trigger.
    shield->animator = animator;
    const Ref<Image> bubbleRef(bubble);
    const Ref<Image> brokenRef(broken);
    const Ref<GameObject> rootRef(root);
    animator->RegisterEventHandler("ShieldAppear", [bubbleRef](const Engine::AnimationEvent&) {
        if (bubbleRef) {
            bubbleRef->transform()->set_localScale(Vec3(0.2f, 0.2f, 1));
            // Takes 0.3 s, the length of the "Appear" state, so the bubble has its full size when
            // "Idle" begins.
            Engine::TransformTweens::Scale(bubbleRef->transform(), 1, 0.3f).SetEase(Engine::Ease::OutBack);
        }
    });
    animator->RegisterEventHandler("ShieldBreak", [bubbleRef, brokenRef](const Engine::AnimationEvent&) {
        if (bubbleRef) {
            // "Break" can be entered from any state, even while the bubble is still popping up, so
            // the growing tween is ended before its picture is switched off.
            Engine::Tweens::Kill(bubbleRef->transform());
            bubbleRef->gameObject()->SetActive(false);
        }
        if (brokenRef) {
            brokenRef->gameObject()->SetActive(true);
            // Growth and fade both last 0.6 s, the moment at which ShieldDone destroys the root.
            // Lengthen either one and the state's length and event time have to follow, or the
            // pieces vanish halfway.
            Engine::TransformTweens::Scale(brokenRef->transform(), 1.25f, 0.6f)
                .SetEase(Engine::Ease::OutQuad);
            FadeTo(brokenRef, 0, 0.6f).SetEase(Engine::Ease::InQuad);
        }
    });
    animator->RegisterEventHandler(
        "ShieldDone", [rootRef](const Engine::AnimationEvent&) { Engine::Destroy(rootRef.Get()); });
    return root;
}

// The figure is hidden through its alpha and stays active. It is built visible, and the event at
// time 0 of the default "Hidden" state makes it transparent.
GameObject* BuildDefender(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("Defender", parent);
    root->rectTransform()->set_sizeDelta(Vec2(240, 260));
    Image* figure = Picture("Figure", root->transform(), Vec2(240, 260), AttackArt::Defender,
                            Color(0.55f, 0.38f, 0.22f, 1));
    Animator* animator = AddAnimator(root, kDefenderController);
    const Ref<Image> figureRef(figure);
    animator->RegisterEventHandler("DefenderHide", [figureRef](const Engine::AnimationEvent&) {
        if (figureRef) {
            SetAlpha(figureRef.Get(), 0);
        }
    });
    animator->RegisterEventHandler("DefenderEnter", [figureRef](const Engine::AnimationEvent&) {
        if (!figureRef) {
            return;
        }
        auto* rect = figureRef->rectTransform();
        // Starts 220 below its place, rises in 0.6 s and is opaque after 0.25 s. Both end within
        // the 0.833 s of "EnterDefendUp", so the bear stands still when "Guard" begins.
        rect->set_anchoredPosition(Vec2(0, -220));
        Engine::TransformTweens::AnchorPosY(rect, 0, 0.6f).SetEase(Engine::Ease::OutBack);
        FadeTo(figureRef, 1, 0.25f);
    });
    // Changes only the scale, not the alpha or the position, so the defender has to have entered
    // first: "defend_up" on its own would leave it transparent. The state may restart itself, and
    // setting the scale to 1.12 first gives each further block the same full jolt.
    animator->RegisterEventHandler("DefenderDefend", [figureRef](const Engine::AnimationEvent&) {
        if (!figureRef) {
            return;
        }
        Transform* t = figureRef->transform();
        t->set_localScale(Vec3(1.12f, 1.12f, 1));
        Engine::TransformTweens::Scale(t, 1, 0.3f).SetEase(Engine::Ease::OutBack);
    });
    return root;
}

// The cannon at the bottom centre: wheels, a barrel that recoils on every shot with a flash at its mouth, and
// the point the bombs leave from.
RectTransform* BuildCannon(Transform* parent) {
    // The centre lies at y = -360 and the rect is 190 high, so its lower edge is at -360 - 95 =
    // -455, just inside the bottom edge at -480.
    RectTransform* cannon =
        UiFactory::CreateRect("Cannon", parent, Vec2(200, 190), Vec2(0, -kHalfHeight + 120));
    Image* barrel = Picture("Barrel", cannon, Vec2(120, 170), AttackArt::CannonBarrel,
                            Color(0.25f, 0.27f, 0.34f, 1), Vec2(0, 20));
    Picture("Wheels", cannon, Vec2(200, 100), AttackArt::CannonWheels, Color(0.45f, 0.28f, 0.14f, 1),
            Vec2(0, -45));
    Image* flash = Picture("Flash", cannon, Vec2(150, 150), AttackArt::MuzzleFlash, Color(1, 0.85f, 0.3f, 1),
                           Vec2(0, 110));
    // The flash is seen only during a shot; CannonRecoil sets its alpha to 1 and fades it out
    // again.
    SetAlpha(flash, 0);
    // BuildAttackingLayout finds this point by its name, so the two strings must stay equal. As a
    // child of the cannon it moves along with it.
    UiFactory::CreateRect("SpawnPoint", cannon, Vec2(10, 10), Vec2(0, 100));
    Animator* animator = AddAnimator(cannon->gameObject(), kCannonController);
    const Ref<Image> barrelRef(barrel);
    const Ref<Image> flashRef(flash);
    const Ref<RectTransform> cannonRef(cannon);
    animator->RegisterEventHandler("CannonRecoil", [barrelRef, flashRef](const Engine::AnimationEvent&) {
        if (barrelRef) {
            auto* rect = barrelRef->rectTransform();
            // Shots can follow each other faster than the barrel returns. The earlier slide is
            // ended before the barrel is placed, so that it does not pull against the new one.
            Engine::Tweens::Kill(static_cast<Transform*>(rect));
            rect->set_anchoredPosition(Vec2(0, 2));
            // The barrel drops from 20 to 2 and slides back in 0.3 s, within the 0.35 s of "Fire".
            // The 20 is the height the barrel was built at; change one without the other and the
            // barrel rests at a different height after the first shot.
            Engine::TransformTweens::AnchorPosY(rect, 20, 0.3f).SetEase(Engine::Ease::OutBack);
        }
        if (flashRef) {
            // Ends the fade of the previous shot, which would otherwise go on lowering the alpha
            // that is set to 1 next.
            Engine::Tweens::Kill(flashRef.Get());
            SetAlpha(flashRef.Get(), 1);
            flashRef->transform()->set_localScale(Vec3(0.5f, 0.5f, 1));
            Engine::TransformTweens::Scale(flashRef->transform(), 1.2f, 0.2f);
            FadeTo(flashRef, 0, 0.25f).SetEase(Engine::Ease::InQuad);
        }
    });
    animator->RegisterEventHandler("CannonExit", [cannonRef](const Engine::AnimationEvent&) {
        if (cannonRef) {
            // Ends at y = -480 - 160 = -640, where the upper edge of the 190 high rect is at -545
            // and so below the frame. InBack lifts the cannon slightly before it drops. The 0.5 s
            // match the "Exit" state, after which "Gone" holds.
            Engine::TransformTweens::AnchorPosY(cannonRef.Get(), -kHalfHeight - 160, 0.5f)
                .SetEase(Engine::Ease::InBack);
        }
    });
    return cannon;
}

// The attacker's pet beside the cannon, on a holder that Hide hides.
SuperAttackPet* BuildPet(Transform* parent, const AttackingLayoutWiring& wiring) {
    // The holder's right edge is at 165 + 75 = 240, inside the half width of 270.
    RectTransform* holder =
        UiFactory::CreateRect("PetHolder", parent, Vec2(150, 150), Vec2(165, -kHalfHeight + 110));
    Image* pet =
        Picture("SuperAttackPet", holder, Vec2(130, 130), AttackArt::Pet, Color(0.9f, 0.3f, 0.3f, 1));
    auto* component = pet->gameObject()->AddComponent<SuperAttackPet>();
    // The component gets an animator whose only trigger is "fire"; it is added to the picture's
    // own object, not to the holder.
    component->animator = AddAnimator(pet->gameObject(), kPetController);
    component->soundService = wiring.soundService;
    const Ref<Image> petRef(pet);
    component->animator->RegisterEventHandler("PetPush", [petRef](const Engine::AnimationEvent&) {
        if (petRef) {
            Transform* t = petRef->transform();
            // Squashes the pet, wider and lower, and lets it spring back in 0.3 s, the length of
            // "Push". A repeated "fire" restarts the state and starts again from the same squash.
            t->set_localScale(Vec3(1.15f, 0.85f, 1));
            Engine::TransformTweens::Scale(t, 1, 0.3f).SetEase(Engine::Ease::OutBack);
        }
    });
    return component;
}

}  // namespace

// Hands over the build functions themselves, so nothing is built here; a function runs when its
// template is asked for, with the parent it is to build under.
void RegisterAttackingTemplates(Engine::TemplateRegistry& registry) {
    registry.Register(AttackingLayoutTemplates::Bomb, BuildBomb);
    registry.Register(AttackingLayoutTemplates::Boom, BuildBoom);
    registry.Register(AttackingLayoutTemplates::Shield, BuildShield);
    registry.Register(AttackingLayoutTemplates::Defender, BuildDefender);
}

AttackingLayout* BuildAttackingLayout(Transform* parent, const AttackingLayoutWiring& wiring) {
    Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared();
    // One missing template is enough to register all four again. If only the explosion is absent,
    // the bomb, shield and defender already registered are replaced as well, so a custom set is
    // kept only when it is complete.
    if (!registry.Has(AttackingLayoutTemplates::Bomb) || !registry.Has(AttackingLayoutTemplates::Boom) ||
        !registry.Has(AttackingLayoutTemplates::Shield) ||
        !registry.Has(AttackingLayoutTemplates::Defender)) {
        RegisterAttackingTemplates(registry);
    }
    // Stays open until the return, so the cannon, the pet and the layout's fields are all set up
    // inside it; BuildCannon and BuildPet open no scope of their own.
    Engine::SceneManager::BuildScope build;
    RectTransform* root =
        UiFactory::CreateRect("AttackingLayout", parent, Vec2(2 * kHalfWidth, 2 * kHalfHeight));
    // The root is created at 540 x 960 and then stretched to its parent; the parts below keep
    // offsets measured in the design size.
    UiFactory::Stretch(*root);
    auto* layout = root->gameObject()->AddComponent<AttackingLayout>();

    // The defender stands in the middle of the screen; the bombs it stops land just above its shield.
    RectTransform* defenderHolder =
        UiFactory::CreateRect("DefenderHolder", root, Vec2(240, 260), Vec2(0, -40));
    // The defender's holder reaches up to -40 + 130 = 90, so this point at 110 lies 20 above it.
    // Moving or resizing the holder means moving this point too.
    RectTransform* superDefenseTarget =
        UiFactory::CreateRect("SuperDefenseBombTarget", root, Vec2(10, 10), Vec2(0, 110));
    RectTransform* cannon = BuildCannon(root);
    // Well above the top edge, so the bombs leave the frame before they come down.
    RectTransform* upTarget =
        UiFactory::CreateRect("UpBombTarget", root, Vec2(10, 10), Vec2(0, kHalfHeight + 160));
    // The returned component is not kept: the layout has no field for the pet, which lives on as
    // part of the tree under the root.
    if (wiring.super) {
        BuildPet(root, wiring);
    }

    layout->cannon = static_cast<Transform*>(cannon);
    layout->cannonSpawnPoint = cannon->Find("SpawnPoint");
    // At y = 640 a bomb 84 high has its lower edge at 640 - 42 = 598, well clear of the top edge
    // at 480, so the wait between rise and fall happens out of sight.
    layout->upBombTarget = static_cast<Transform*>(upTarget);
    layout->defenderHolder = static_cast<Transform*>(defenderHolder);
    layout->superDefenseBombTarget = static_cast<Transform*>(superDefenseTarget);
    layout->bombTemplate = AttackingLayoutTemplates::Bomb;
    layout->boomTemplate = AttackingLayoutTemplates::Boom;
    layout->shieldTemplate = AttackingLayoutTemplates::Shield;
    layout->defenderTemplate = AttackingLayoutTemplates::Defender;
    // Each layout gets its own data object, so the easing set next touches no other layout. The
    // remaining values stay at the type's defaults.
    layout->bombAnimationData = std::make_shared<BombAnimationData>();
    // OutQuad slows the bomb towards the top of its climb and InQuad speeds it up on the way down,
    // like a thrown object under gravity.
    layout->bombAnimationData->upMoveData.ease = Engine::Ease::OutQuad;
    layout->bombAnimationData->downMoveData.ease = Engine::Ease::InQuad;
    // May be null, in which case the two shake effects below have no event to carry them and the
    // screen stays still.
    layout->screenShakeEvent = wiring.screenShakeEvent;
    layout->bombHitShakeEffect = ShakeEffect(18, 0.45f, 10, 10);
    // The last bomb shakes with twice the amount of the others, 36 against 18, and for 0.8 s
    // instead of 0.45 s, so the end of the attack stands out.
    layout->lastBombHitShakeEffect = ShakeEffect(36, 0.8f, 12, 20);
    layout->soundService = wiring.soundService;
    layout->hapticsService = wiring.hapticsService;
    return layout;
}

}  // namespace Tovu::Covel

/*
 * Builds the fly effects in code and registers each as a template under the path of its collect
 * type. Registration prepares what instances share, namely the flight records, colours and the
 * spins animator controller, and stores it in closures; the objects themselves are built each time
 * a template is instantiated. Icon effects differ only in their Look and fly to a target, while
 * the spins effect plays in place and is timed by its animator.
 */
#include "slot/gfx/FlyEffectTemplates.h"

#include <utility>
#include <vector>

#include "core/animation/AnimationStateNotifier.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "slot/gfx/AnimationData.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/FlyEffectLabel.h"
#include "slot/gfx/IconArt.h"
#include "slot/gfx/SpinsAnimatedView.h"

namespace Tovu::GFX {

using Engine::Color;
using Engine::GameObject;
using Engine::ParticleSystem;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr Vec2 kIconSize(72, 72);
constexpr Vec2 kSpinsSize(180, 80);

// The spins effect's animator: "show" lasts as long as the pop, then "done" (which announces its entry).
constexpr const char* kSpinsController = R"({
  "layers": [{
    "defaultState": "show",
    "states": [
      {"name": "show", "length": 0.8, "transitions": [{"to": "done", "exitTime": 1}]},
      {"name": "done", "loop": true}
    ]
  }]
})";

// What sets one icon flight apart from another. Copies of a Look share the same `flight` record,
// so changing it would affect every effect that uses it.
struct Look {
    const char* icon;
    Color plain;  // the icon's colour while its picture is missing
    Color sparkle;
    std::shared_ptr<AnimationData> flight;
};

// Makes a tween flight: attractors are disabled on the record, so the view moves the whole object.
// `endScale` is the scale on landing, for example 0.6 for the bars.
std::shared_ptr<AnimationData> Flight(float duration, float endScale) {
    auto data = std::make_shared<AnimationData>();
    data->duration = duration;
    // A curved path: across first, then into the target.
    data->easeX = Engine::Ease::OutCubic;
    data->easeY = Engine::Ease::InOutSine;
    data->updateScale = true;
    data->scaleCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    data->endScaleValue = endScale;
    data->disableAttractorParams = true;
    return data;
}

// A loaded picture is tinted white so that it keeps its own colours; without one the image gets a
// null sprite and `plain`. Loading happens on each build, so a picture that arrives later shows in
// the next effect made.
Engine::Image* Icon(Transform* parent, const char* path, Color plain, Vec2 size, Vec2 at = Vec2()) {
    std::shared_ptr<Engine::Sprite> sprite = IconArt::Load(path);
    Engine::Image* image = Engine::UiFactory::CreateImage("Icon", parent, size,
                                                          sprite != nullptr ? Color::White() : plain, sprite);
    image->rectTransform()->set_anchoredPosition(at);
    image->set_preserveAspect(true);
    // The icon passes over the interface and must not take touches from what lies below it.
    image->set_raycastTarget(false);
    return image;
}

// Sparkles left behind where the effect passes: emitted by distance, so nothing is made while it stands.
void Trail(Transform* parent, Color color) {
    GameObject* object = GameObject::CreateUI("Trail", parent);
    auto* trail = object->AddComponent<ParticleSystem>();
    trail->main.duration = 1;
    trail->main.loop = true;
    trail->main.startLifetime = Engine::MinMaxFloat(0.25f, 0.45f);
    trail->main.startSpeed = Engine::MinMaxFloat(15, 50);
    trail->main.startSize = Engine::MinMaxFloat(6, 12);
    trail->main.startColor = color;
    // World space leaves the sparkles where they were emitted; in local space they would travel
    // along with the effect.
    trail->main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    trail->main.maxParticles = 150;
    trail->emission.rateOverTime = 0;
    // At 0.12 per unit a path of 500 units makes about 60 sparkles, well below the limit of 150.
    trail->emission.rateOverDistance = 0.12f;
    trail->shape.shapeType = Engine::ParticleSystemShapeType::Circle;
    trail->shape.radius = 12;
}

// A short burst of sparkles around a pop.
void Burst(Transform* parent, Color color) {
    GameObject* object = GameObject::CreateUI("Sparkles", parent);
    auto* burst = object->AddComponent<ParticleSystem>();
    burst->main.duration = 0.3f;
    burst->main.loop = false;
    burst->main.startLifetime = Engine::MinMaxFloat(0.35f, 0.6f);
    burst->main.startSpeed = Engine::MinMaxFloat(80, 170);
    burst->main.startSize = Engine::MinMaxFloat(7, 13);
    burst->main.startColor = color;
    burst->main.maxParticles = 40;
    // With no emission over time, the one burst in the list is the only source. Its sparkles live
    // 0.6 s at most, so they are gone before the effect's 0.8 s are up.
    burst->emission.rateOverTime = 0;
    burst->emission.bursts = {ParticleSystem::Burst{0, 16}};
    burst->shape.shapeType = Engine::ParticleSystemShapeType::Circle;
    burst->shape.radius = 24;
}

// Builds one flying icon: the root moves and scales, and the trail and the icon follow as its
// children.
GameObject* BuildIconFlight(Transform* parent, const std::string& collectType, const Look& look) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("Fly" + collectType, parent);
    root->rectTransform()->set_sizeDelta(kIconSize);
    Trail(root->transform(), look.sparkle);
    Icon(root->transform(), look.icon, look.plain, kIconSize);
    auto* view = root->AddComponent<CollectAnimationView>();
    view->animData = look.flight;
    view->continueRunningParticlesAfterComplete = true;
    // The trail outlives the effect by 0.5 s, just over the longest sparkle life of 0.45 s, so the
    // last sparkles can fade before it is removed.
    view->particlesAfterReachTargetLifetime = 0.5f;
    return root;
}

// Builds the spins effect. Each instance has its own tweens and animator, but the data,
// controller, config and event are those captured at registration.
GameObject* BuildSpins(Transform* parent, const std::shared_ptr<AnimationData>& data,
                       const std::shared_ptr<Engine::AnimatorController>& controller,
                       const std::shared_ptr<User::SpinConfig>& spinConfig,
                       const std::shared_ptr<Core::Events::GameEventArg>& extraSpinsEvent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("FlySpins", parent);
    root->rectTransform()->set_sizeDelta(kSpinsSize);
    Burst(root->transform(), Color(0.75f, 0.9f, 1, 1));
    // Measured from their centres, the icon ends at -50 + 32 = -18 and the label begins at 40 - 55
    // = -15, so the two stand side by side without overlapping.
    Icon(root->transform(), IconArt::Spin, Color(0.3f, 0.7f, 1, 1), Vec2(64, 64), Vec2(-50, 0));
    Engine::Text* label = Engine::UiFactory::CreateText("Label", root->transform(), "", 44, Vec2(110, 70));
    label->rectTransform()->set_anchoredPosition(Vec2(40, 0));
    label->set_alignment(Engine::TextAnchor::MiddleLeft);

    // Two tweens run together on different properties. The pop grows from 0.4 to 1 in 0.25 s, and
    // OutBack carries it slightly past 1 before it settles.
    auto* pop = root->AddComponent<Engine::TweenAnimation>();
    pop->property = Engine::TweenProperty::LocalScale;
    pop->useFrom = true;
    pop->from = Vec3(0.4f, 0.4f, 1);
    pop->to = Vec3(1, 1, 1);
    pop->duration = 0.25f;
    pop->ease = Engine::Ease::OutBack;
    auto* rise = root->AddComponent<Engine::TweenAnimation>();
    rise->property = Engine::TweenProperty::AnchoredPosition;
    // Relative, so the effect rises 70 units from wherever it was placed, not to a fixed position.
    rise->relative = true;
    rise->to = Vec3(0, 70, 0);
    rise->duration = 0.8f;
    rise->ease = Engine::Ease::OutCubic;

    // The "show" state lasts 0.8 s, as do the rise and the duration in the shared data. Change
    // them together, or the effect ends before or after its motion.
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(controller);
    // The notifier is attached by state name, so the controller holding "done" is set first.
    animator->AddStateBehaviour<Core::Animations::AnimationStateNotifier>("done");

    auto* view = root->AddComponent<SpinsAnimatedView>();
    view->animData = data;
    view->animator = animator;
    view->spinConfig = spinConfig;
    view->extraSpinsEvent = extraSpinsEvent;
    // The label starts empty and is filled from the view's record when this component starts,
    // which needs both references set.
    auto* text = root->AddComponent<FlyEffectLabel>();
    text->view = view;
    text->label = label;
    return root;
}

}  // namespace

void RegisterFlyEffectTemplates(std::shared_ptr<User::SpinConfig> spinConfig,
                                std::shared_ptr<Core::Events::GameEventArg> extraSpinsEvent,
                                Engine::TemplateRegistry& registry) {
    const Color gold(1, 0.84f, 0.25f, 1);
    const Color blue(0.3f, 0.7f, 1, 1);
    const Color steel(0.55f, 0.75f, 0.95f, 1);
    const Color red(0.95f, 0.35f, 0.3f, 1);
    const Color green(0.45f, 0.85f, 0.4f, 1);
    const Color spark(1, 0.95f, 0.7f, 1);

    // One record serves several types, for example `bars` for the attacker, looter and defender
    // bars, so tuning it changes all of them.
    const auto bars = Flight(0.7f, 0.6f);
    const auto shields = Flight(0.8f, 0.7f);
    const auto coins = Flight(0.6f, 0.5f);
    const auto spins = Flight(0.65f, 0.55f);
    // Types not in this list, such as TopBarXp and Packs, get no icon flight.
    const std::vector<std::pair<const char*, Look>> flights = {
        {CollectType::AttackerBar, {IconArt::Attack, red, spark, bars}},
        {CollectType::LooterBar, {IconArt::Loot, green, spark, bars}},
        {CollectType::DefenderBar, {IconArt::Shield, steel, spark, bars}},
        {CollectType::Shield1, {IconArt::Shield, steel, spark, shields}},
        {CollectType::Shield2, {IconArt::Shield, steel, spark, shields}},
        {CollectType::Shield3, {IconArt::Shield, steel, spark, shields}},
        {CollectType::Shields, {IconArt::Shield, steel, spark, shields}},
        {CollectType::TopBarGold, {IconArt::Coin, gold, spark, coins}},
        {CollectType::SpinsBar, {IconArt::Spin, blue, spark, spins}},
        {CollectType::TopBarSpins, {IconArt::Spin, blue, spark, spins}},
    };
    for (const auto& [type, look] : flights) {
        // The closure outlives `flights`, so it takes copies of the type and the look; the copied
        // pointer keeps the flight record alive.
        registry.Register(FlyEffectPaths::Of(type), [type = std::string(type), look](Transform* parent) {
            return BuildIconFlight(parent, type, look);
        });
    }

    auto spinsData = std::make_shared<AnimationData>();
    spinsData->duration = 0.8f;
    spinsData->disableAttractorParams = true;
    // Parsed once here and shared by every spins effect, instead of being read again for each
    // instance.
    auto controller = Engine::AnimatorController::FromJsonText(kSpinsController);
    registry.Register(FlyEffectPaths::Of(CollectType::Spins),
                      [spinsData, controller, spinConfig = std::move(spinConfig),
                       extraSpinsEvent = std::move(extraSpinsEvent)](Transform* parent) {
                          return BuildSpins(parent, spinsData, controller, spinConfig, extraSpinsEvent);
                      });
}

}  // namespace Tovu::GFX

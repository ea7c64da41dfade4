/*
 * Builds three small effects and widgets entirely in code: smoke, the construction effect and the
 * attacker's portrait. RegisterCovelViewTemplates enters the builder functions in a registry under
 * their resource names, and instantiating such a name runs the builder. Both particle effects loop
 * without end by themselves. The construction effect also carries the components that let its user
 * fade it, stop its loop and have it removed.
 */
#include "covel/views/CovelViewTemplates.h"

#include <memory>
#include <string>

#include "covel/views/AttackerView.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticlesAutoDestroy.h"
#include "engine/fx/ParticlesController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

using Engine::Color;
using Engine::GameObject;
using Engine::MinMaxFloat;
using Engine::ParticleSystem;
using Engine::Transform;
using Engine::Vec2;

namespace {

// The construction effect plays until its "fade" trigger, then fades for a moment and stays faded while
// its particles run out.
constexpr const char* kBuildAnimatorJson = R"({
  "parameters": [{"name": "fade", "type": "Trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "building", "states": [
    {"name": "building", "length": 1, "loop": true,
     "transitions": [{"to": "fading", "conditions": [{"parameter": "fade", "mode": "If"}]}]},
    {"name": "fading", "length": 0.4, "transitions": [{"to": "faded", "exitTime": 1}]},
    {"name": "faded", "loop": true}
  ]}]
})";

// Parsed on the first call and then shared by every construction effect, so a change made to the
// controller through one effect would reach the others.
const std::shared_ptr<Engine::AnimatorController>& BuildAnimator() {
    static const auto controller = Engine::AnimatorController::FromJsonText(kBuildAnimatorJson);
    return controller;
}

// The offset is from the parent's centre, y upwards; the caller sets up the emission, shape and
// looks afterwards.
ParticleSystem* Particles(const std::string& name, Transform* parent, Vec2 at) {
    GameObject* object = GameObject::CreateUI(name, parent);
    object->rectTransform()->set_anchoredPosition(at);
    return object->AddComponent<ParticleSystem>();
}

// Grey puffs that rise slowly from a damaged building and fade as they go.
GameObject* BuildSmoke(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(CovelViewResources::Smoke, parent);
    root->rectTransform()->set_sizeDelta(Vec2(80, 80));
    ParticleSystem* puffs = Particles("Puffs", root->transform(), Vec2(0, 20));
    puffs->main.duration = 2;
    puffs->main.loop = true;
    // At 6 puffs a second living at most 2.4 s, about 15 are alive at once, well under the limit
    // of 40. Raising the rate or lifetime far enough would make that limit cut puffs off.
    puffs->main.startLifetime = MinMaxFloat(1.6f, 2.4f);
    puffs->main.startSpeed = MinMaxFloat(18, 34);
    puffs->main.startSize = MinMaxFloat(14, 26);
    puffs->main.startColor = Color(0.42f, 0.42f, 0.46f, 0.55f);
    // Negative, so the puffs are lifted instead of falling.
    puffs->main.gravityModifier = -0.5f;
    puffs->main.maxParticles = 40;
    puffs->emission.rateOverTime = 6;
    puffs->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
    puffs->shape.angle = 15;
    puffs->shape.radius = 18;
    return root;
}

// Dust rolling round the building's foot and sparks flying off the work, until faded.
GameObject* BuildConstruction(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(CovelViewResources::BuildAnimation, parent);
    // Fills its parent, so the emitters' offsets count from the centre of whatever the effect is
    // placed in.
    Engine::UiFactory::Stretch(*root->rectTransform());

    // Sits low and throws wide: 40 units below the centre, with a 70 degree cone, the dust spreads
    // sideways along the foot of the building.
    ParticleSystem* dust = Particles("Dust", root->transform(), Vec2(0, -40));
    dust->main.duration = 1;
    dust->main.loop = true;
    dust->main.startLifetime = MinMaxFloat(0.6f, 1.0f);
    dust->main.startSpeed = MinMaxFloat(20, 60);
    dust->main.startSize = MinMaxFloat(12, 24);
    dust->main.startColor = Color(0.86f, 0.74f, 0.55f, 0.8f);
    // Room to spare: 24 a second living at most 1 s gives about 24 at once.
    dust->main.maxParticles = 60;
    dust->emission.rateOverTime = 24;
    dust->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
    dust->shape.angle = 70;
    dust->shape.radius = 50;

    ParticleSystem* sparks = Particles("Sparks", root->transform(), Vec2(0, 10));
    sparks->main.duration = 0.5f;
    sparks->main.loop = true;
    sparks->main.startLifetime = MinMaxFloat(0.3f, 0.6f);
    sparks->main.startSpeed = MinMaxFloat(90, 160);
    sparks->main.startSize = MinMaxFloat(4, 8);
    sparks->main.startColor = Color(1, 0.86f, 0.3f, 1);
    // Positive, against the smoke's negative value: the sparks shoot up fast and are pulled back
    // down.
    sparks->main.gravityModifier = 40;
    sparks->main.maxParticles = 40;
    // No steady stream; the sparks come from the bursts alone.
    sparks->emission.rateOverTime = 0;
    // Each pair is a time in the cycle and a count: 6 sparks at the start and 4 after 0.25 s. As
    // the cycle lasts 0.5 s, that makes 10 per cycle or 20 a second.
    sparks->emission.bursts = {{0, 6}, {0.25f, 4}};
    sparks->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
    sparks->shape.angle = 35;
    sparks->shape.radius = 30;

    auto* animator = root->AddComponent<Engine::Animator>();
    // Starts in "building" and stays there until the trigger. "fading" is left after one full
    // pass, so "faded" follows about 0.4 s after the fade began.
    animator->set_runtimeAnimatorController(BuildAnimator());
    // Stopping the loop is this controller's part and separate from the "fade" trigger. Once the
    // loop is stopped and the last particles have died, the auto-destroy removes the whole effect;
    // while the loop runs, that moment does not come.
    root->AddComponent<Engine::ParticlesController>();
    root->AddComponent<Engine::ParticlesAutoDestroy>();
    return root;
}

// A round portrait with a red ring: whoever damaged the building.
GameObject* BuildAttackerPortrait(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(CovelViewResources::AttackerPortrait, parent);
    root->rectTransform()->set_sizeDelta(Vec2(64, 64));
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    // Touches go through the portrait to what it covers, such as the building or its buttons.
    group->set_blocksRaycasts(false);
    // Made before the picture so that it lies beneath it. The picture is 56 wide in a ring of 64,
    // which leaves a rim of (64 - 56) / 2 = 4 units showing all round.
    Engine::Image* ring =
        Engine::UiFactory::CreateImage("Ring", root->transform(), Vec2(64, 64), Color(0.86f, 0.2f, 0.24f, 1));
    ring->set_raycastTarget(false);
    Engine::Image* picture =
        Engine::UiFactory::CreateImage("ProfilePic", root->transform(), Vec2(56, 56), Color::White());
    picture->set_raycastTarget(false);
    picture->set_preserveAspect(true);
    // AttackerView gets its picture and canvas group from here, so whoever adds parts to the
    // portrait has to hand them over in the same way.
    auto* view = root->AddComponent<AttackerView>();
    view->profilePic = picture;
    view->cg = group;
    return root;
}

}  // namespace

// Only the functions are stored here; nothing is built until a template is instantiated, and each
// time makes a new object.
void RegisterCovelViewTemplates(Engine::TemplateRegistry& registry) {
    registry.Register(CovelViewResources::Smoke, BuildSmoke);
    registry.Register(CovelViewResources::BuildAnimation, BuildConstruction);
    registry.Register(CovelViewResources::AttackerPortrait, BuildAttackerPortrait);
}

}  // namespace Tovu::Covel

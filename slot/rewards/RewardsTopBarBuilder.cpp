/*
 * Assembles the rewards layer: the canvas first, then the mask as its child, then the
 * RewardsTopBar, which receives the entries, the mask and its fade. BuildMask returns the fade and
 * hands the mask out through its reference argument, so that both can be wired into the bar. The
 * fade drives the alpha of a CanvasGroup through callbacks, and its completion handler restores
 * that alpha before hiding the mask.
 */
#include "slot/rewards/RewardsTopBarBuilder.h"

#include <utility>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Rewards {

using Engine::Color;
using Engine::UiFactory;
using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr float kMaskFade = 0.35f;
const Color kMaskColour(0, 0, 0, 0.65f);

Engine::TweenAnimation* BuildMask(Engine::Transform* layer, Engine::GameObject*& mask) {
    Engine::Image* dim = UiFactory::CreateImage("CollectMask", layer, Vec2(), kMaskColour);
    UiFactory::Stretch(*dim->rectTransform());
    mask = dim->gameObject();
    auto* group = mask->AddComponent<Engine::CanvasGroup>();
    // The callbacks capture Refs instead of raw pointers, so they can test whether the object
    // still exists when the tween calls them.
    const Engine::Ref<Engine::CanvasGroup> groupRef(group);
    auto* fade = mask->AddComponent<Engine::TweenAnimation>();
    fade->property = Engine::TweenProperty::Value;
    fade->useFrom = true;
    // The alpha travels in the x component alone. Being linear over 0.35 s, the fade passes 0.5 at
    // about 0.175 s.
    fade->from = Vec3(1, 0, 0);
    fade->to = Vec3(0, 0, 0);
    fade->duration = kMaskFade;
    fade->ease = Engine::Ease::Linear;
    // The fade waits for FadeMask; activating the mask must not start it.
    fade->autoPlay = false;
    fade->id = "Fade_CollectMask";
    fade->valueGetter = [groupRef] { return groupRef ? groupRef->alpha() : 0.f; };
    fade->valueSetter = [groupRef](float alpha) {
        if (groupRef) {
            groupRef->set_alpha(alpha);
        }
    };
    // Faded out, the mask goes, so it no longer takes touches; it is dark again when next switched on.
    const Engine::Ref<Engine::GameObject> maskRef(mask);
    fade->onComplete.Add([maskRef, groupRef] {
        if (groupRef) {
            groupRef->set_alpha(1);
        }
        if (maskRef) {
            maskRef->SetActive(false);
        }
    });
    mask->SetActive(false);
    return fade;
}

}  // namespace

RewardsTopBar* BuildRewardsTopBar(Engine::Transform* parent,
                                  std::vector<CollectTypeToToggledTarget> entries) {
    Engine::SceneManager::BuildScope build;
    Engine::Canvas* canvas = UiFactory::CreateCanvas("RewardsTopBar", RewardsTopBarSorting::kLayer,
                                                     RewardsTopBarSorting::kOrder, parent, true);
    // Without a parent there is no rectangle to fill, so the canvas keeps the rect it was created
    // with.
    if (auto* rect = canvas->gameObject()->rectTransform(); rect != nullptr && parent != nullptr) {
        UiFactory::Stretch(*rect);
    }
    Engine::GameObject* mask = nullptr;
    Engine::TweenAnimation* fade = BuildMask(canvas->transform(), mask);
    auto* bar = canvas->gameObject()->AddComponent<RewardsTopBar>();
    bar->list = std::move(entries);
    bar->collectMask = mask;
    bar->fadeAnimation = fade;
    return bar;
}

}  // namespace Tovu::Rewards

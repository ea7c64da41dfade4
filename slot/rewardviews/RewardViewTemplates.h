#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "slot/rewardviews/GenericRewardsView.h"
#include "slot/rewardviews/RewardLayoutType.h"

namespace Tovu::UI {

// Where the reward view templates are registered; the rewards service's template table
// (resources/RewardsService.json, "map") names them by template kind.
struct RewardViewPaths {
    static constexpr const char* Gold = "Rewards/Gold";
    static constexpr const char* Spin = "Rewards/Spin";
    static constexpr const char* Token = "Rewards/Token";
    static constexpr const char* CardPackLarge = "Rewards/CardPackLarge";
    static constexpr const char* CardPackMedium = "Rewards/CardPackMedium";
    static constexpr const char* CardPackSmall = "Rewards/CardPackSmall";
    static constexpr const char* MultiPack = "Rewards/MultiPack";
};

// Registers the reward view templates:
//  - "Rewards/Gold", "Rewards/Spin", "Rewards/Token": a TextRewardView with its icon (the coin and the spin
//    arrows of IconArt; the letter token a plain violet box), the quantity under the icon (horizontal rows)
//    or beside it (vertical rows), three effect objects (a glow, rays, sparkles: the row's three effect
//    flags), and the opening animator ("open" pops the view in, "open_rays" settles it, "close" shrinks it;
//    the view is hidden until it opens);
//  - "Rewards/CardPackLarge", "...Medium", "...Small": a PackRewardView of one pack (platinum, gold and
//    silver placeholder pictures over the pack's plain colour) that flies as a CollectAnimationView;
//  - "Rewards/MultiPack": a DynamicPacksView with one, two and three pack slots, the same effects and
//    animator, and a GFX::MultiPackAnimationView that flies its packs to the "Packs" target 0.2 s apart.
// While a picture is missing its image draws as a plain box of its colour.
void RegisterRewardViewTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

// Makes a reward row under `parent`: an object of `size` whose views are laid out side by side (vertical
// layout: one under the other), centred, with the row's fly-in data set. Call it inside a template's or a
// scene's build scope; the row finds the rewards service when it wakes.
GenericRewardsView* CreateRewardsRow(const std::string& name, Engine::Transform* parent, Engine::Vec2 size,
                                     RewardLayoutType layout = RewardLayoutType::Horizontal);

}  // namespace Tovu::UI

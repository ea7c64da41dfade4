#pragma once

#include "engine/data/TemplateRegistry.h"

namespace Tovu::Rewards {

// The template paths of the collect popups, as the popup table (resources/PopupsTypeToResource.json) lists
// them, and of the ribbon the tap-to-collect popups make for a ribbon subtitle.
struct CollectPopupPaths {
    static constexpr const char* TapToCollectPopup = "Popups/TapToCollectPopup";
    static constexpr const char* SuperNewCovelRewards = "Popups/SuperNewCovelRewards";
    static constexpr const char* ClaimableRewardsPopup = "Popups/ClaimableRewardsPopup";
    static constexpr const char* EconomyChangePopup = "Popups/EconomyChangePopup";
    static constexpr const char* CovelRibbon = "covelRibbon";
};

// The names of the objects that scripted presses and tests look for in the collect popups.
struct CollectPopupNames {
    // The full-popup tap area of the tap-to-collect popups.
    static constexpr const char* TapToCollectButton = "TapToCollectButton";
    // The "TAP TO COLLECT" hint, which says so when a claim failed.
    static constexpr const char* TapToCollectHint = "TapToCollectHint";
    // The claim button of the claimable-rewards and economy-change popups.
    static constexpr const char* ClaimButton = "ClaimButton";
    // Shown only once a claim has failed.
    static constexpr const char* CloseButton = "CloseButton";
};

// The pictures the collect popups use; until they exist their images draw as plain boxes of their colour.
struct CollectPopupArt {
    static constexpr const char* Panel = "Art/Popups/CollectPanel";
    static constexpr const char* Glow = "Art/Popups/CollectGlow";
    static constexpr const char* Ribbon = "Art/Popups/Ribbon";
    static constexpr const char* Button = "Art/Popups/Button";
};

// Registers the builders of the tap-to-collect popup, its super-covel variant, the claimable-rewards popup,
// the economy-change popup and the ribbon. Each popup builds, under the parent it is given, a root that
// fills the parent and blocks the pointer, its own dark tint, and a content that pops in and shrinks away on
// the popup's "close" trigger (its animator ends in "closed"): a soft glow behind a framed panel, the title
// over its shadow copy, the subtitle, and a reward row (made from the reward view templates,
// UI::RegisterRewardViewTemplates, through the registered rewards service). The tap-to-collect popups add
// confetti and a pulsing "TAP TO COLLECT" hint over a tap area that covers the whole popup; the other two a
// claim button. Every popup has a close button in its panel's corner, which the popup shows only after a
// failed claim.
void RegisterCollectPopupTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Rewards

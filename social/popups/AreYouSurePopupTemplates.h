#pragma once

#include <memory>

#include "core/variables/VarType.h"
#include "engine/data/TemplateRegistry.h"
#include "server/data/RewardItem.h"

namespace Tovu::Social {

// The template paths of the sign-in prompts, as the popup table (resources/PopupsTypeToResource.json) lists
// them.
struct AreYouSurePopupPaths {
    static constexpr const char* FbAreYouSurePopup = "Popups/FbAreYouSurePopup";
    static constexpr const char* FbAreYouSureWithApplePopup = "Popups/FbAreYouSureWithApplePopup";
    static constexpr const char* AreYouSureFacebookOnlyPopup = "Popups/AreYouSureFacebookOnlyPopup";
};

// Registers the builders of the three sign-in prompts under their paths. Each builds, under the parent it is
// given, a root that fills the parent and blocks the pointer, a centred panel with placeholder art, its
// labels and the buttons "FacebookButton", "GuestButton", "AppleButton" and "CloseButton" as the prompt has
// them, and the popup component with its fields set before it wakes. The Facebook-only prompt reads the
// promised spins from `fbConnectRewardsModel` (none shown as "+0" when it is unset).
void RegisterAreYouSurePopupTemplates(
    std::shared_ptr<Core::VarType<Rewards::RewardItemList>> fbConnectRewardsModel = nullptr,
    Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Social

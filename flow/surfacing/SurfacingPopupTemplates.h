#pragma once

#include <memory>

#include "engine/data/TemplateRegistry.h"
#include "server/models/UserModel.h"

namespace Tovu::Surfacing {

// The template paths of the surfaced message popups, as the popup table (resources/PopupsTypeToResource.json)
// lists them.
struct SurfacingPopupPaths {
    static constexpr const char* GeneralMessagePopup = "Popups/GeneralMessagePopup";
    static constexpr const char* AfterPartyPopup = "Popups/AfterPartyPopup";
    static constexpr const char* PiggySafeMessagePopup = "Popups/PiggySafeMessagePopup";
    static constexpr const char* ConnectionLostPopup = "Popups/ConnectionLostPopup";
    static constexpr const char* ForceUpdatePopup = "Popups/ForceUpdatePopup";
    static constexpr const char* SoftUpdatePopup = "Popups/SoftUpdatePopup";
    static constexpr const char* GenericBonusRewardPopup = "Popups/GenericBonusRewardPopup";
};

// Registers the builders of the surfaced message popups under their paths. Each builds, under the parent it
// is given, a root that fills the parent and blocks the pointer, a centred panel with flat placeholder art,
// its labels and buttons, and the popup component with its fields set before it wakes. The after-party
// popup is given `userModel`, the player whose name its brag shares. The generic bonus popup holds a reward
// row, whose views come from the reward view templates (UI::RegisterRewardViewTemplates) through the
// registered rewards service.
void RegisterSurfacingPopupTemplates(std::shared_ptr<User::UserModel> userModel,
                                     Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Surfacing

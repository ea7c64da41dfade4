/*
 * Keeps one upgrade button per building type, made on demand under the layout and reused. The list
 * form of SetData creates, places, fills and shows or hides the buttons; the single-building form
 * only refills one that exists. Build start and completion switch a button's own active flag,
 * while the button itself makes sure that a building at its maximum stays without one.
 */
#include "covel/buildmenus/UpgradeButtonsLayout.h"

#include "core/logger/TovuLogger.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

UpgradeButton* UpgradeButtonsLayout::GetButtonByType(const std::string& type) const {
    auto it = buttons_.find(type);
    return it != buttons_.end() ? it->second.Get() : nullptr;
}

UpgradeButton::Sprites UpgradeButtonsLayout::SpritesFor(const Data::BuildingData& building) const {
    // Without the picture asset the button gets two null sprites and still works with its data.
    return buttonSprites ? buttonSprites->GetSprites(building.isDamaged) : UpgradeButton::Sprites();
}

UpgradeButton* UpgradeButtonsLayout::GetOrCreate(const std::string& type) {
    if (UpgradeButton* button = GetButtonByType(type)) {
        return button;
    }
    Engine::GameObject* root =
        Engine::TemplateRegistry::Shared().Instantiate(upgradeButtonTemplate, transform());
    UpgradeButton* button = root != nullptr ? root->GetComponent<UpgradeButton>() : nullptr;
    if (button == nullptr) {
        TovuLogger::Error("UpgradeButtonsLayout: the template " + upgradeButtonTemplate +
                          " makes no upgrade button");
        return nullptr;
    }
    // Recorded only on success, so a type whose template failed is tried again next time.
    buttons_[type] = button;
    return button;
}

void UpgradeButtonsLayout::SetData(const std::vector<BuildItemView*>& views) {
    for (BuildItemView* view : views) {
        if (view == nullptr) {
            continue;
        }
        const Data::BuildingData& building = view->Data;
        UpgradeButton* button = GetOrCreate(building.type);
        if (button == nullptr) {
            continue;
        }
        if (Engine::Transform* anchor = view->upgradeButtonContainer.Get()) {
            button->transform()->set_position(anchor->position());
        }
        button->SetData(building, SpritesFor(building));
        // Needed because SetData can hide a button but not show it. It has to come after SetData:
        // activating first would refresh with the old data, and a button last set to 4 of 4 would
        // hide again.
        button->gameObject()->SetActive(building.progress < building.maxProgress);
    }
}

// A button hidden for a running build stays hidden through this refill, and a type without a
// button is ignored.
void UpgradeButtonsLayout::SetData(const Data::BuildingData& building) {
    if (UpgradeButton* button = GetButtonByType(building.type)) {
        button->SetData(building, SpritesFor(building));
    }
}

void UpgradeButtonsLayout::Toggle(bool on) {
    // The buttons are children of this object and keep their own flags, so one hidden by a build
    // is still hidden when the layout returns.
    gameObject()->SetActive(on);
}

void UpgradeButtonsLayout::HandleBuildStarted(const std::string& type) {
    if (UpgradeButton* button = GetButtonByType(type)) {
        button->gameObject()->SetActive(false);
    }
}

void UpgradeButtonsLayout::HandleBuildComplete(const std::string& type) {
    if (UpgradeButton* button = GetButtonByType(type)) {
        // Shown without a level check, as OnEnable hides it again at the maximum. If the final
        // data arrives only afterwards, the refresh in SetData does the same.
        button->gameObject()->SetActive(true);
    }
}

}  // namespace Tovu::Covel

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "covel/buildmenus/UpgradeButton.h"
#include "covel/buildmenus/UpgradeButtonAssets.h"
#include "covel/views/BuildItemView.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

// The build screen's Upgrade layout: one upgrade button per building type, made from a template the first
// time the layout is given the building views and reused afterwards (moved to the view's upgrade-button
// anchor and refreshed).
class UpgradeButtonsLayout : public Engine::Behaviour {
public:
    // The pictures of the buttons, by damage state.
    std::shared_ptr<UpgradeButtonAssets> buttonSprites;
    // The template path of one button.
    std::string upgradeButtonTemplate = "UpgradeButtonPrefab";

    // For each building view: its type's button (made under the layout the first time), moved to the view's
    // upgrade-button anchor, given the view's data and pictures, and shown exactly while the building is
    // below its maximum level.
    void SetData(const std::vector<BuildItemView*>& views);
    // Gives the button of the building's type, when there is one, the new data and pictures.
    void SetData(const Data::BuildingData& building);
    // Shows or hides the layout.
    void Toggle(bool on);
    // The button of a building type; null when there is none.
    UpgradeButton* GetButtonByType(const std::string& type) const;
    // A building's button is hidden from the start of its build until the build is done; shown again then
    // (a building that reached its maximum level hides its button itself).
    void HandleBuildStarted(const std::string& type);
    void HandleBuildComplete(const std::string& type);

    const std::map<std::string, Engine::Ref<UpgradeButton>>& buttons() const { return buttons_; }

private:
    UpgradeButton* GetOrCreate(const std::string& type);
    UpgradeButton::Sprites SpritesFor(const Data::BuildingData& building) const;

    std::map<std::string, Engine::Ref<UpgradeButton>> buttons_;
};

}  // namespace Tovu::Covel

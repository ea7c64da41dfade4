#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

// One upgrade (or, for a damaged building, repair) button at a building's anchor: one press starts the
// build. A building at its maximum level has none: the button hides itself whenever it is refreshed or
// enabled with such a building.
class UpgradeButton : public Engine::Behaviour {
public:
    // The normal and the pressed picture.
    using Sprites = std::pair<std::shared_ptr<Engine::Sprite>, std::shared_ptr<Engine::Sprite>>;

    // Raised with the building type when the button is clicked. The build screen holds the subscription
    // (Engine::Subscription), so its handler goes with it.
    Engine::Event<const std::string&> upgradeEvent{Engine::RaisePolicy::Guarded,
                                                   "UpgradeButton.upgradeEvent"};

    // ---- Set by the template.
    Engine::Ref<Engine::Button> button;
    // The picture the button shows; the button's target graphic.
    Engine::Ref<Engine::Image> icon;

    // ---- Run-time state.
    Data::BuildingData data;
    std::shared_ptr<Engine::Sprite> normalSprite;
    std::shared_ptr<Engine::Sprite> pressedSprite;

    // Stores the data and the pictures, names the button "UpgradeButton_<type>", then Refresh.
    void SetData(const Data::BuildingData& buildingData, const Sprites& sprites);
    // Hides the button of a building at its maximum level (never shows it); the icon shows the normal
    // picture and the button's pressed look becomes the pressed picture.
    void Refresh();

    bool HasData() const { return hasData_; }
    // The picture the icon takes while the button is held down; null until Refresh.
    const std::shared_ptr<Engine::Sprite>& pressedStateSprite() const { return pressedStateSprite_; }

    static std::string ObjectName(const std::string& type) { return "UpgradeButton_" + type; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void HandleClick();

    Engine::Subscriptions subscriptions_;
    std::shared_ptr<Engine::Sprite> pressedStateSprite_;
    bool hasData_ = false;
};

}  // namespace Tovu::Covel

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/text/TextSprite.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

// One build menu on a building: a card with the picture of the building's next level, what the next build
// costs, one pip per level reached, and the build button (or the fix button while the building is damaged),
// or the done mark once the building is complete.
class BuildMenuView : public Engine::Behaviour {
public:
    static constexpr const char* kProgressMaxWhileDamaged =
        "progress is max while damaged, please check data consistency";

    // Raised with the building type by the build and the fix button. The build screen holds the
    // subscription (Engine::Subscription), so its handler goes with it.
    Engine::Event<const std::string&> clicked{Engine::RaisePolicy::Guarded, "BuildMenuView.clicked"};
    // Invoked by the build button only, after `clicked`; nothing listens by default. The tutorial adds its
    // handler here to hear its own build step.
    Engine::Event<> clickedEvent{Engine::RaisePolicy::Guarded, "BuildMenuView.clickedEvent"};

    // ---- Set by the template.
    // The cost; its parent object is the cost box, hidden with it for a complete building.
    Engine::Ref<Core::TextSprite> costTxt;
    // The picture of the next level, and (optional) its outline drawn with the same picture.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> iconOutline;
    Engine::Ref<Engine::Button> buildButton;
    Engine::Ref<Engine::Button> fixButton;
    // One pip per level.
    std::vector<Engine::Ref<Engine::Image>> upgradeStatusImages;
    // Shown when the building is complete.
    Engine::Ref<Engine::GameObject> doneView;
    // The look of a reached level's pip.
    std::shared_ptr<Engine::Sprite> upgradeSprite;

    // ---- Run-time state.
    // The building shown; empty type until Set.
    Data::BuildingData Data;

    // Stores the data, shows the picture in the icon (and its outline), then Refresh.
    void Set(const Data::BuildingData& data, std::shared_ptr<Engine::Sprite> iconSprite);
    // Buttons interactable, the cost ("N0"), the pips and the views of the building's state.
    void Refresh();
    // Names the menu's root "BuildMenu_<type>" and its buttons "BuildMenuBuildButton_<type>" and
    // "BuildMenuFixButton_<type>", the names scripted runs press them by.
    void ApplyNames(const std::string& type);

    Engine::Button* BuildButton() const { return buildButton.Get(); }

    static std::string RootName(const std::string& type) { return "BuildMenu_" + type; }
    static std::string BuildButtonName(const std::string& type) { return "BuildMenuBuildButton_" + type; }
    static std::string FixButtonName(const std::string& type) { return "BuildMenuFixButton_" + type; }

protected:
    void Awake() override;

private:
    void HandleBuildPressed();
    void HandleFixPressed();
    void RefreshPips();
    void RefreshViews();

    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Covel

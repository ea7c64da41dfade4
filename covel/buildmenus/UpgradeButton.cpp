#include "covel/buildmenus/UpgradeButton.h"

#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

void UpgradeButton::Awake() {
    if (Engine::Button* b = button.Get()) {
        subscriptions_.Add(b->onClick, this, &UpgradeButton::HandleClick);
    }
}

void UpgradeButton::OnEnable() {
    // Whoever shows the button (the layout after a build, the turbo-build tip) cannot know whether the
    // building has reached its maximum; the refresh hides it again then.
    if (hasData_) {
        Refresh();
    }
}

void UpgradeButton::HandleClick() {
    upgradeEvent.Raise(data.type);
}

void UpgradeButton::SetData(const Data::BuildingData& buildingData, const Sprites& sprites) {
    data = buildingData;
    hasData_ = true;
    normalSprite = sprites.first;
    pressedSprite = sprites.second;
    gameObject()->set_name(ObjectName(data.type));
    Refresh();
}

void UpgradeButton::Refresh() {
    if (data.progress >= data.maxProgress) {
        gameObject()->SetActive(false);
    }
    if (Engine::Image* picture = icon.Get()) {
        picture->set_sprite(normalSprite);
    }
    pressedStateSprite_ = pressedSprite;
}

void UpgradeButton::Update() {
    // The button's pressed look: the icon shows the pressed picture while the button is held down.
    Engine::Button* b = button.Get();
    Engine::Image* picture = icon.Get();
    if (b == nullptr || picture == nullptr || !pressedStateSprite_) {
        return;
    }
    const bool held = b->currentSelectionState() == Engine::Selectable::SelectionState::Pressed;
    const std::shared_ptr<Engine::Sprite>& wanted = held ? pressedStateSprite_ : normalSprite;
    if (picture->sprite() != wanted) {
        picture->set_sprite(wanted);
    }
}

}  // namespace Tovu::Covel

/*
 * Turns one building's data into the state of its menu and passes button presses on as events.
 * Awake wires the buttons once; Set then stores the data, names the controls, places the picture
 * and calls Refresh, which derives the cost, pips and visible parts from the stored data. Refresh
 * can run again on its own, for instance after the number format changes. Parts that aren't set
 * are skipped.
 */
#include "covel/buildmenus/BuildMenuView.h"

#include <cstddef>
#include <utility>

#include "engine/device/Console.h"
#include "engine/device/Culture.h"
#include "engine/scene/Transform.h"

namespace Tovu::Covel {

namespace {

void SetActive(Engine::GameObject* object, bool on) {
    if (object != nullptr) {
        object->SetActive(on);
    }
}

template <class C>
void SetActive(const Engine::Ref<C>& component, bool on) {
    if (C* c = component.Get()) {
        c->gameObject()->SetActive(on);
    }
}

void ShowPip(Engine::Image& pip, const std::shared_ptr<Engine::Sprite>& sprite) {
    pip.set_sprite(sprite);
    pip.gameObject()->SetActive(true);
}

}  // namespace

// Looks at the buttons only once, so they must be set before the menu wakes. Later calls of Set
// rename them but keep these subscriptions.
void BuildMenuView::Awake() {
    if (Engine::Button* build = buildButton.Get()) {
        subscriptions_.Add(build->onClick, this, &BuildMenuView::HandleBuildPressed);
    }
    if (Engine::Button* fix = fixButton.Get()) {
        subscriptions_.Add(fix->onClick, this, &BuildMenuView::HandleFixPressed);
    }
}

// The order matters to listeners: `clicked` handlers have run by the time `clickedEvent` is
// raised.
void BuildMenuView::HandleBuildPressed() {
    clicked.Raise(Data.type);
    clickedEvent.Raise();
}

void BuildMenuView::HandleFixPressed() {
    clicked.Raise(Data.type);
}

void BuildMenuView::Set(const Data::BuildingData& data, std::shared_ptr<Engine::Sprite> iconSprite) {
    Data = data;
    ApplyNames(data.type);
    if (Engine::Image* outline = iconOutline.Get()) {
        // The outline copies the pointer first, because the icon's line moves it away.
        outline->set_sprite(iconSprite);
    }
    if (Engine::Image* picture = icon.Get()) {
        picture->set_sprite(std::move(iconSprite));
    }
    Refresh();
}

void BuildMenuView::ApplyNames(const std::string& type) {
    gameObject()->set_name(RootName(type));
    if (Engine::Button* build = buildButton.Get()) {
        build->gameObject()->set_name(BuildButtonName(type));
    }
    if (Engine::Button* fix = fixButton.Get()) {
        fix->gameObject()->set_name(FixButtonName(type));
    }
}

void BuildMenuView::Refresh() {
    for (Engine::Button* button : {buildButton.Get(), fixButton.Get()}) {
        if (button != nullptr) {
            button->set_interactable(true);
        }
    }
    if (Core::TextSprite* cost = costTxt.Get()) {
        cost->SetText(Engine::Culture::Current().FormatN0(Data.BuildCost()));
    }
    RefreshPips();
    RefreshViews();
}

void BuildMenuView::RefreshPips() {
    const std::size_t count = upgradeStatusImages.size();
    // A negative progress becomes 0 before the conversion; as an unsigned number it would turn
    // huge and light every pip.
    const std::size_t reached = Data.progress > 0 ? static_cast<std::size_t>(Data.progress) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        Engine::Image* pip = upgradeStatusImages[i].Get();
        if (pip == nullptr) {
            continue;
        }
        if (i < reached) {
            ShowPip(*pip, upgradeSprite);
        } else {
            pip->gameObject()->SetActive(false);
        }
    }
    // With progress 1 the loop lights pip 0, and the code below adds pip 1 while the building is
    // damaged.
    if (!Data.isDamaged) {
        return;
    }
    // A damaged building also shows the level that the repair gives back.
    if (reached < count) {
        if (Engine::Image* pip = upgradeStatusImages[reached].Get()) {
            ShowPip(*pip, upgradeSprite);
        }
    } else {
        // Progress has used up the pips, so there is none left for the repair's level; the pips
        // stay fully lit and the mismatch is logged.
        Engine::Console::Error(kProgressMaxWhileDamaged);
    }
}

void BuildMenuView::RefreshViews() {
    // Being complete wins over being damaged: at the maximum even the fix button is hidden.
    const bool atMax = Data.progress == Data.maxProgress;
    SetActive(doneView.Get(), atMax);
    Core::TextSprite* cost = costTxt.Get();
    Engine::GameObject* costBox = nullptr;
    // The box has no field of its own and is reached through the cost's parent.
    if (cost != nullptr && cost->transform()->parent() != nullptr) {
        costBox = cost->transform()->parent()->gameObject();
    }
    if (atMax) {
        SetActive(buildButton, false);
        SetActive(fixButton, false);
        SetActive(costBox, false);
        return;
    }
    SetActive(buildButton, !Data.isDamaged);
    SetActive(fixButton, Data.isDamaged);
    // The box comes back too: a menu that showed a complete building is reused for the next covel's.
    SetActive(costBox, true);
    SetActive(costTxt, true);
}

}  // namespace Tovu::Covel

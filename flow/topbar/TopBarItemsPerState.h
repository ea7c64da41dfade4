#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

// The top bar objects one screen shows. `screenName` is a screen-state name ("slot", "build", "map",
// "attack", "loot", "store", "collectibles_lobby"); `items` are the objects shown there. Scene data: one
// entry per screen, and an object may be listed for several screens.
//
// The show-or-hide rule for one object: showing an object that carries a UIAnimatedItem calls its Show
// (which plays the show tween unless the item is visible already); hiding it only deactivates it, without
// the hide tween, so a bar that switches screens never waits for one. Any other object is simply activated
// or deactivated. Objects that have gone are skipped. Main thread only.
struct TopBarItemsPerState {
    using Items = std::vector<Engine::Ref<Engine::GameObject>>;

    std::string screenName;
    Items items;

    // The rule applied to every object of `items`.
    void Toggle(bool toggle) const;
    // The rule applied to every object of `otherItems`.
    static void Toggle(const Items& otherItems, bool toggle);
    // The rule for one object; nothing for null.
    static void Toggle(Engine::GameObject* item, bool toggle);

    // Whether `items` lists this object.
    bool Holds(const Engine::GameObject* item) const;
};

}  // namespace Tovu::UI

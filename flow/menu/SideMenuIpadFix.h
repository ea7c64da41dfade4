#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::SideMenu {

// On the side menu's panel: on a screen wider than 9:16 the panel is pinned to the top right corner at a
// fixed height of kWideHeight; otherwise it stretches with the anchors the scene gave it. The anchors are
// remembered when the panel wakes and the choice is made each time it is enabled.
class SideMenuIpadFix : public Engine::Behaviour {
public:
    static constexpr float kWideHeight = 2668;

    Engine::Vec2 originalAnchorMax;
    Engine::Vec2 originalAnchorMin;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Tovu::SideMenu

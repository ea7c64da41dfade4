/*
 * Chooses the menu panel's anchors and height from what UIScaleRatioFix::IsActive reports, using
 * the anchors saved in Awake as the way back to the stretched layout.
 */
#include "flow/menu/SideMenuIpadFix.h"

#include "core/widgets/UIScaleRatioFix.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::SideMenu {

void SideMenuIpadFix::Awake() {
    if (Engine::RectTransform* rect = gameObject()->rectTransform()) {
        originalAnchorMax = rect->anchorMax();
        originalAnchorMin = rect->anchorMin();
    }
}

void SideMenuIpadFix::OnEnable() {
    Engine::RectTransform* rect = gameObject()->rectTransform();
    if (rect == nullptr) {
        return;
    }
    Engine::Vec2 size = rect->sizeDelta();
    if (Core::UI::UIScaleRatioFix::IsActive()) {
        rect->set_anchorMax(Engine::Vec2(1, 1));
        rect->set_anchorMin(Engine::Vec2(1, 1));
        size.y = kWideHeight;
    } else {
        rect->set_anchorMax(originalAnchorMax);
        rect->set_anchorMin(originalAnchorMin);
        // The height is relative to the anchors, so 0 gives exactly their span; the width read
        // above is written back unchanged in both cases.
        size.y = 0;
    }
    rect->set_sizeDelta(size);
}

}  // namespace Tovu::SideMenu

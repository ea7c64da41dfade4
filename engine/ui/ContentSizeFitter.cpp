/*
 * Resizes its own rectangle, one axis at a time, to the minimum or preferred size that
 * LayoutUtility reports. It is registered with the UI system as a layout controller from enable to
 * disable.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

// Axis 0 is horizontal and any other value is vertical. An unconstrained axis returns early and
// keeps its size.
void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = rectTransform();
    const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (!rt || mode == FitMode::Unconstrained) {
        return;
    }
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->AddLayoutController(this);
    }
}

void ContentSizeFitter::OnDisable() {
    if (UiSystem* ui = UiSystem::Existing()) {
        ui->RemoveLayoutController(this);
    }
}

}  // namespace Tovu::Engine

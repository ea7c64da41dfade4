#pragma once

#include "engine/ui/ILayoutController.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine {

// Sizes its own rectangle to its layout size (from the layout group or label on the same object), so a
// scroll view's content grows with its rows.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontalFit_; }
    void set_horizontalFit(FitMode m) { horizontalFit_ = m; }
    FitMode verticalFit() const { return verticalFit_; }
    void set_verticalFit(FitMode m) { verticalFit_ = m; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace Tovu::Engine

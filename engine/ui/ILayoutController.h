#pragma once

namespace Tovu::Engine {

// Something that sets RectTransform sizes and positions during the layout step: top-down, widths first,
// then heights.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets its children's rectangles (layout groups). Objects below a layout group are laid out with it.
class ILayoutGroup : public ILayoutController {};

// Sets its own rectangle (size fitters); runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace Tovu::Engine

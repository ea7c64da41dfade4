#pragma once

namespace Tovu::Engine {

// Something with a size of its own that layout groups and size fitters read: minimum, preferred and
// flexible (a share of the space left over) sizes, -1 for "no opinion". Among the elements on one object,
// the highest priority with an opinion wins; equal priorities take the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes are read: first for widths, then (after widths were set) heights.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// An element that asks its layout group to leave it where it is.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace Tovu::Engine

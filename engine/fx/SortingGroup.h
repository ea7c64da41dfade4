#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Tovu::Engine {

// Names one sorting layer and order for everything drawn below its object, so that code moving a whole
// branch of the hierarchy to another layer (a highlight above a dark mask) has one place to say so beside
// the branch's canvases and particle renderers. The draw list does not read it: the renderers below it
// still draw at their own layer and order, so whoever moves the group moves those too.
class SortingGroup : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void set_sortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace Tovu::Engine

#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Tovu::Engine {

// How a ParticleSystem's particles are drawn: the sorting layer and the order within it that place them in
// the draw list. Every ParticleSystem has one on its object (it adds one when it wakes).
class ParticleSystemRenderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void set_sortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }

private:
    bool enabled_ = true;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace Tovu::Engine

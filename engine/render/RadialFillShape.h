#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/UiDrawItem.h"

namespace Tovu::Engine {

// The part of a unit square (0..1 both ways, y up) that a radial fill keeps, as a fan: the first point is
// the pivot, the others run along the outline of the slice in sweep order, so the triangles (pivot, p[i],
// p[i+1]) cover it. Angles are measured in the square's own space, so half a Radial360 fill is exactly half
// the picture whatever its proportions. An amount of 0 gives nothing; an amount of 1 (or no fill) gives the
// whole square.
class RadialFillShape {
public:
    static std::vector<Vec2> Fan(const RadialFill& fill);
};

}  // namespace Tovu::Engine

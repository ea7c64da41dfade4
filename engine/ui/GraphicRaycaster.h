#pragma once

#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

// Put on a canvas's object so that the graphics of that canvas (those whose nearest canvas it is) can be hit
// by the pointer. A canvas without one draws but neither takes nor blocks presses.
class GraphicRaycaster : public Behaviour {};

}  // namespace Tovu::Engine

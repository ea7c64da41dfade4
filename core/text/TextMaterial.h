#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Tovu::Core {

// The font material of the label on the same object, by name (an outlined or shadowed look of its font). The
// engine's label has no material of its own, so the name rides beside it on this component: text styles are
// applied to a label and captured from it whole, material included. No component means the font's own
// material ("").
class TextMaterial : public Engine::Component {
public:
    std::string materialName;
};

}  // namespace Tovu::Core

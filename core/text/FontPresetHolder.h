#pragma once

#include <memory>

#include "core/text/TextPreset.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core {

// Keeps a text style beside a label, for the authoring tools: push the style onto the label, or capture the
// label into the style under this object's name.
class FontPresetHolder : public Engine::Behaviour {
public:
    std::shared_ptr<TextPreset> preset;

    // With a preset and a label on this object: TextPresetExtensions::SetPreset.
    void LoadPresetToText();
    // With a preset and a label on this object: TextPresetExtensions::SetFromText, then the preset's id
    // becomes this object's name.
    void SetPresetFromText();
};

}  // namespace Tovu::Core

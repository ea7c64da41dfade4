/*
 * Copies a style between the preset and the label on the same object, in either direction. The
 * preset is shared, so a capture changes it for its other owners too.
 */
#include "core/text/FontPresetHolder.h"

#include "core/text/TextPresetExtensions.h"
#include "engine/ui/Text.h"

namespace Tovu::Core {

void FontPresetHolder::LoadPresetToText() {
    if (!preset) {
        return;
    }
    if (auto* text = GetComponent<Engine::Text>()) {
        TextPresetExtensions::SetPreset(*text, *preset);
    }
}

void FontPresetHolder::SetPresetFromText() {
    if (!preset) {
        return;
    }
    if (auto* text = GetComponent<Engine::Text>()) {
        TextPresetExtensions::SetFromText(*preset, *text);
        preset->id = gameObject()->name();
    }
}

}  // namespace Tovu::Core

/*
 * Copies the record's text into the label once, when the component starts.
 */
#include "slot/gfx/FlyEffectLabel.h"

#include <any>
#include <string>

namespace Tovu::GFX {

void FlyEffectLabel::Start() {
    if (!view || !label) {
        return;
    }
    // Given a pointer, any_cast returns null for another type or an empty value instead of
    // throwing.
    if (const auto* text = std::any_cast<std::string>(&view->gfxData.extraData)) {
        label->set_text(*text);
    }
}

}  // namespace Tovu::GFX

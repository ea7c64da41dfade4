/*
 * Fills in the label before it opens the bubble, so the text changes even when the bubble is
 * already showing.
 */
#include "core/widgets/TextTooltip.h"

namespace Tovu::UI {

Engine::Promise<> TextTooltip::Show(const std::vector<Core::FormatArgument>& values) {
    if (uiText && formatDictionaryText) {
        formatDictionaryText(*uiText, values);
    } else if (uiText) {
        uiText->set_text(Core::TryFormatComposite(format, values));
    }
    return infoBubble->Show();
}

void TextTooltip::Hide(float delay) {
    infoBubble->Hide(delay);
}

}  // namespace Tovu::UI

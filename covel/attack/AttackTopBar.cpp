/*
 * Fills the attack bar in one call. Each widget reference is checked by itself, so a bar without
 * some of them still shows the rest. The picture load is not waited for, and its failure ends in a
 * warning instead of reaching the caller.
 */
#include "covel/attack/AttackTopBar.h"

#include <exception>

#include "core/images/ImageExtensions.h"
#include "core/logger/TovuLogger.h"
#include "core/views/CompositeFormat.h"
#include "server/dictionary/DictionaryTextItem.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

void AttackTopBar::SetData(const std::string& profileUrl, const std::string& name, int multiplierValue) {
    if (Engine::Text* label = targetName.Get()) {
        const auto* item = label->gameObject()->GetComponent<Dictionary::DictionaryTextItem>();
        // Both a missing item and an item without a value fall back to the constant, where the
        // name Ann gives "ATTACK Ann!".
        const std::string format =
            item != nullptr ? item->Value().value_or(kTargetNameFormat) : kTargetNameFormat;
        // The table comes from remote configuration: a malformed value shows as it stands.
        label->set_text(Core::TryFormatComposite(format, {Core::FormatArgument::Of(name)}));
    }
    if (multiplier) {
        multiplier->set_text(std::to_string(multiplierValue));
    }
    if (multiplyLabel) {
        // At 1 the number is still written above, but its badge is hidden.
        multiplyLabel->SetActive(multiplierValue > 1);
    }
    if (profileImage && !profileUrl.empty()) {
        Extensions::ImageExtensions::Load(profileImage.Get(), profileUrl)
            .Catch([](const std::exception_ptr& e) {
                TovuLogger::Warn("The attack target's picture did not load", e);
            });
    }
}

}  // namespace Tovu::Covel

/*
 * Works on the DictionaryTextItem that sits on the same object as the text: one function formats
 * its table value into the text, the other changes which value it points at. Changing the key does
 * not redraw; the new value shows at the next format call or enable.
 */
#include "server/dictionary/DictionaryExtensions.h"

#include "core/logger/TovuLogger.h"
#include "server/dictionary/DictionaryTextItem.h"

namespace Tovu::Dictionary::DictionaryExtensions {

using Core::Logger::TovuLogger;

void FormatDictionaryTextWith(Engine::Text& text, const std::vector<Core::FormatArgument>& values) {
    auto* item = text.gameObject()->GetComponent<DictionaryTextItem>();
    if (item == nullptr) {
        TovuLogger::Error("FormatDictionaryText: Text component " + text.gameObject()->name() +
                          " doesn't include DictionaryTextItem behaviour");
        return;
    }
    const auto value = item->Value();
    if (!value) {
        TovuLogger::Error("Dictionary doesn't contain value for context: '" + item->contextId +
                          "' and key: '" + item->key + "'");
        return;
    }
    // With "You won {0}!" and the argument 500 the text becomes "You won 500!".
    text.set_text(Core::TryFormatComposite(*value, values));
}

void UpdateDictionaryKey(Engine::Text& text, const std::string& key, const std::string& contextId) {
    auto* item = text.gameObject()->GetComponent<DictionaryTextItem>();
    if (item == nullptr) {
        return;
    }
    item->key = key;
    // An empty context id means "keep the present one".
    if (!contextId.empty()) {
        item->contextId = contextId;
    }
}

}  // namespace Tovu::Dictionary::DictionaryExtensions

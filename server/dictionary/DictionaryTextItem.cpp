/*
 * Copies a table value into a text when the object is enabled, and offers tools to apply a key or
 * find one from the text shown. Value is the lookup behind the writing paths and reads the table
 * afresh, so a changed key or table counts from the next call.
 */
#include "server/dictionary/DictionaryTextItem.h"

#include "core/extensions/GeneralExtensions.h"
#include "core/logger/TovuLogger.h"

namespace Tovu::Dictionary {

using Core::Logger::TovuLogger;
namespace GE = Extensions::GeneralExtensions;

std::optional<std::string> DictionaryTextItem::Value() const {
    if (!config) {
        return std::nullopt;
    }
    return config->GetValue(contextId, key);
}

void DictionaryTextItem::OnEnable() {
    const auto value = Value();
    // "You won {0}!" is left for FormatDictionaryText to fill, so players don't see the raw
    // placeholder.
    if (!value || isDynamic || value->find("{0}") != std::string::npos) {
        return;
    }
    if (uiText) {
        uiText->set_text(*value);
    }
}

void DictionaryTextItem::ApplyTextKey() {
    const auto value = Value();
    // Stricter than OnEnable: an empty value, or no text set, is reported too.
    if (value && !value->empty() && uiText) {
        uiText->set_text(*value);
        return;
    }
    TovuLogger::Error(gameObject()->name() + " can't find value with context " + contextId + ", and key " +
                      key);
}

void DictionaryTextItem::SetContextAndKeyFromText() {
    if (!config || !uiText) {
        return;
    }
    const std::string wanted = GE::ToPascalCase(uiText->text());
    for (const auto& context : config->items) {
        for (const auto& item : context.items) {
            // The first match in table order wins; without one, context id and key stay as they
            // were.
            if (GE::ToPascalCase(item.value) == wanted) {
                contextId = context.id;
                key = item.key;
                return;
            }
        }
    }
}

void DictionaryTextItem::OnValidate() {
    if (!uiText) {
        uiText = gameObject()->GetComponent<Engine::Text>();
    }
}

}  // namespace Tovu::Dictionary

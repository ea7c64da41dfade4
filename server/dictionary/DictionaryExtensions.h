#pragma once

#include <string>
#include <vector>

#include "core/views/CompositeFormat.h"
#include "engine/ui/Text.h"

namespace Tovu::Dictionary::DictionaryExtensions {

// Sets the text to its DictionaryTextItem's value with the numbered placeholders replaced by the arguments.
// The value comes from outside (remote configuration): a malformed one, or a placeholder beyond the arguments
// given, shows the value as it stands instead of failing. Logs an error and leaves the text when the object
// has no DictionaryTextItem or the table has no such value.
void FormatDictionaryTextWith(Engine::Text& text, const std::vector<Core::FormatArgument>& values);

template <class... Values>
void FormatDictionaryText(Engine::Text& text, const Values&... values) {
    FormatDictionaryTextWith(text, {Core::FormatArgument::Of(values)...});
}

// Points the object's DictionaryTextItem at another key (and context, when one is given); nothing without
// one.
void UpdateDictionaryKey(Engine::Text& text, const std::string& key, const std::string& contextId = {});

}  // namespace Tovu::Dictionary::DictionaryExtensions

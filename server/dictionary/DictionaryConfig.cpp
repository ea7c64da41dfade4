/*
 * Looks texts up in two steps, context id and then key, and moves the table to and from JSON.
 * GetItem does both steps, and the two string getters copy out of its result.
 * InitFromStoredSettings feeds the saved text to LoadFromJson and turns its exceptions into false.
 * Saving and restoring meet on storedSettingsKey, so a table with its own key must have it set
 * before either call.
 */
#include "server/dictionary/DictionaryConfig.h"

#include <exception>

#include "core/logger/TovuLogger.h"
#include "engine/device/Prefs.h"

namespace Tovu::Dictionary {

using Core::Logger::TovuLogger;

const DictionaryItem* DictionaryConfig::GetItem(std::string_view contextId, std::string_view key) const {
    const DictionaryContext* context = (*this)[contextId];
    return context == nullptr ? nullptr : (*context)[key];
}

std::optional<std::string> DictionaryConfig::GetValue(std::string_view contextId,
                                                      std::string_view key) const {
    const DictionaryItem* item = GetItem(contextId, key);
    return item == nullptr ? std::nullopt : std::optional<std::string>(item->value);
}

std::optional<std::string> DictionaryConfig::GetItemDescription(std::string_view contextId,
                                                                std::string_view key) const {
    const DictionaryItem* item = GetItem(contextId, key);
    return item == nullptr ? std::nullopt : std::optional<std::string>(item->description);
}

std::vector<std::string> DictionaryConfig::GetContextIds() const {
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const auto& context : items) {
        ids.push_back(context.id);
    }
    return ids;
}

std::vector<std::string> DictionaryConfig::GetKeysForContext(std::string_view contextId) const {
    const DictionaryContext* context = (*this)[contextId];
    if (context == nullptr) {
        TovuLogger::Error("No context exists with id " + std::string(contextId));
        return {};
    }
    return context->GetKeys();
}

void DictionaryConfig::Add(DictionaryContext context) {
    // A second context with a known id is dropped whole; its items are not merged into the first.
    if ((*this)[context.id] != nullptr) {
        return;
    }
    items.push_back(std::move(context));
}

void DictionaryConfig::Add(const std::vector<std::string>& lines) {
    DictionaryContext context;
    context.SetFromTabSeparatedTextLines(lines);
    Add(std::move(context));
}

void DictionaryConfig::RegisterAssetType(Engine::AssetTypeRegistry& registry) {
    // Resource files give this name as their "$type", so the two must stay equal.
    registry.Register<DictionaryConfig>("DictionaryConfig");
}

bool DictionaryConfig::LoadFromJson(std::string_view json) {
    // Read into a copy first, so that text which does not fit leaves the table whole.
    DictionaryConfig copy;
    // The copy starts from the present values because the JSON may name just some of them:
    // {"dontOverrideFromRemote":true} must keep the contexts.
    copy.items = items;
    copy.dontOverrideFromRemote = dontOverrideFromRemote;
    Engine::FromJsonOverwrite(json, copy);
    items = std::move(copy.items);
    dontOverrideFromRemote = copy.dontOverrideFromRemote;
    // Tells what the table holds now: {"items":[]} empties it and gives false without an error.
    return !items.empty();
}

void DictionaryConfig::SaveToStoredSettings() const {
    Engine::Prefs::SetString(storedSettingsKey, Engine::ToJsonText(*this));
    Engine::Prefs::Save();
}

bool DictionaryConfig::InitFromStoredSettings() {
    const std::string text = Engine::Prefs::GetString(storedSettingsKey);
    if (text.empty()) {
        return false;
    }
    try {
        return LoadFromJson(text);
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "Cannot read the stored text table " + storedSettingsKey);
        return false;
    }
}

}  // namespace Tovu::Dictionary

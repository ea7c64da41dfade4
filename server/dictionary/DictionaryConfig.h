#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/ScriptableList.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/dictionary/DictionaryContext.h"

namespace Tovu::Dictionary {

// A text table: named contexts of keyed texts, read by context id and key. The game keeps two, the main texts
// (remote key "texts_dictionary") and the album texts ("cards_dictionary"); each is overwritten from remote
// configuration at start-up and keeps a saved copy in stored settings.
//
// JSON form: {"items": [{"title", "id", "items": [{"key", "value", "description"}]}],
// "dontOverrideFromRemote"}. Reading overwrites only what the JSON holds; "items" replaces the whole list of
// contexts.
class DictionaryConfig : public Core::ScriptableList<DictionaryContext> {
public:
    // The stored-settings key of the main table's saved copy (kept as it always was, so copies already on a
    // device stay readable).
    static constexpr const char* StoredSettingsKey = "dictionary_config";
    // The album table's own key: with one shared key the two tables overwrote each other's copy.
    static constexpr const char* CardsStoredSettingsKey = "cards_dictionary_config";

    bool dontOverrideFromRemote = false;
    // Where this table's copy is saved; not part of the JSON form.
    std::string storedSettingsKey = StoredSettingsKey;

    // The first context with that id, then in it the first item with that key (exact comparisons); null when
    // either is missing.
    const DictionaryItem* GetItem(std::string_view contextId, std::string_view key) const;
    // The item's value / description; nothing when it is missing.
    std::optional<std::string> GetValue(std::string_view contextId, std::string_view key) const;
    std::optional<std::string> GetItemDescription(std::string_view contextId, std::string_view key) const;
    std::vector<std::string> GetContextIds() const;
    // The keys of that context in order; an empty list and the error line "No context exists with id <id>"
    // when there is no such context.
    std::vector<std::string> GetKeysForContext(std::string_view contextId) const;

    // Appends the context unless one with the same id exists already.
    void Add(DictionaryContext context);
    // Builds a context from sheet lines (DictionaryContext::SetFromTabSeparatedTextLines) and adds it.
    void Add(const std::vector<std::string>& lines);
    void Clear() { items.clear(); }

    // Overwrites the table from its JSON form; true when it then holds at least one context. Text that is not
    // JSON, or does not fit the form, throws JsonParseError and leaves the table as it was.
    bool LoadFromJson(std::string_view json);
    // Stores the JSON form under storedSettingsKey and flushes the stored settings.
    void SaveToStoredSettings() const;
    // Reads the copy stored under storedSettingsKey: false when there is none; a copy that does not read
    // gives false with an error line and changes nothing.
    bool InitFromStoredSettings();

    // Makes the asset type "DictionaryConfig" known, so tables with built-in texts load from resources.
    static void RegisterAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

    TOVU_JSON_RECORD_DERIVED(DictionaryConfig, Core::ScriptableList<DictionaryContext>,
                             (dontOverrideFromRemote))
};

}  // namespace Tovu::Dictionary

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lists/IIdentifiable.h"
#include "server/dictionary/DictionaryItem.h"

namespace Tovu::Dictionary {

// A named section of a text table: a list of keyed texts.
class DictionaryContext : public Core::IIdentifiable {
public:
    std::string title;
    std::string id;
    std::vector<DictionaryItem> items;

    std::string Id() const override { return id; }

    // The first item with that key, or null.
    const DictionaryItem* operator[](std::string_view key) const;
    // The item at `index`; ArgumentOutOfRangeException outside [0, Count()).
    const DictionaryItem& operator[](int index) const;
    int Count() const { return static_cast<int>(items.size()); }
    std::vector<std::string> GetKeys() const;

    // Fills the context from a sheet export: line 0 is the title (its PascalCase form, trimmed, the id), line
    // 1 the header row (skipped), each further non-empty line "key<TAB>value[<TAB>description]". Hyphens in
    // keys become underscores; lines without a tab are skipped.
    void SetFromTabSeparatedTextLines(const std::vector<std::string>& lines);
    // Contexts are read as part of their table; on its own this does nothing.
    void SetFromJson(std::string_view /*json*/) {}

    TOVU_JSON_RECORD(DictionaryContext, (title), (id), (items))
};

}  // namespace Tovu::Dictionary

/*
 * Finds items in a context by key or index, and fills a context from the lines of a tab-separated
 * sheet. SetFromTabSeparatedTextLines takes title and id from the first line, cuts the later ones
 * with SplitAtTabs and appends an item for each usable one. Lookups scan in list order, so the
 * first of two equal keys wins.
 */
#include "server/dictionary/DictionaryContext.h"

#include <algorithm>

#include "core/extensions/GeneralExtensions.h"
#include "engine/base/Exception.h"

namespace Tovu::Dictionary {

namespace {

std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    // The emptiness test comes first because front() on an empty view is undefined; a text of
    // nothing but spaces ends up empty.
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Empty columns are kept so that later ones hold their place: "a\t\tb" gives "a", "" and "b". A
// line without a tab gives one part.
std::vector<std::string> SplitAtTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        if (tab == std::string::npos) {
            parts.push_back(line.substr(start));
            return parts;
        }
        parts.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

const DictionaryItem* DictionaryContext::operator[](std::string_view key) const {
    for (const auto& item : items) {
        if (item.key == key) {
            // Points into `items`, so adding or removing items can leave it dangling.
            return &item;
        }
    }
    return nullptr;
}

const DictionaryItem& DictionaryContext::operator[](int index) const {
    // Negatives must be refused before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= Count()) {
        throw Engine::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection. "
            "(Parameter 'index')");
    }
    return items[static_cast<std::size_t>(index)];
}

std::vector<std::string> DictionaryContext::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const auto& item : items) {
        keys.push_back(item.key);
    }
    return keys;
}

void DictionaryContext::SetFromTabSeparatedTextLines(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    title = lines[0];
    id = Trim(Extensions::GeneralExtensions::ToPascalCase(lines[0]));
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            continue;
        }
        const auto parts = SplitAtTabs(line);
        if (parts.size() < 2) {
            continue;
        }
        DictionaryItem item;
        item.key = parts[0];
        std::replace(item.key.begin(), item.key.end(), '-', '_');
        item.value = parts[1];
        // The description is optional: "btn-ok\tOK" has two parts and gets an empty one.
        item.description = parts.size() > 2 ? parts[2] : std::string();
        items.push_back(std::move(item));
    }
}

}  // namespace Tovu::Dictionary

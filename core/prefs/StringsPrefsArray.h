#pragma once

#include <string>
#include <vector>

namespace Tovu::Core::Data {

// A stored set of texts under one key, kept as an ArrayPrefs text array (the album keeps its new cards and
// new sets this way). Texts compare exactly. Nothing here flushes the stored settings. Main thread only.
class StringsPrefsArray {
public:
    StringsPrefsArray() = delete;

    // The stored texts; empty when missing or unreadable.
    static std::vector<std::string> Get(const std::string& key);
    static bool Has(const std::string& key, const std::string& item);
    // Stores `items` as they are; false when the store refused them.
    static bool Set(const std::string& key, const std::vector<std::string>& items);
    // Stores an empty array.
    static bool Clear(const std::string& key);
    // False, and nothing written, when `item` is already stored; otherwise appends it and returns the store's
    // result.
    static bool Add(const std::string& key, const std::string& item);
    // Appends, in their order, the given texts not yet stored, each once; stores the result; true.
    static bool Add(const std::string& key, const std::vector<std::string>& items);
    // Removes the first occurrence and stores the array in any case; whether something was removed.
    static bool Remove(const std::string& key, const std::string& item);
    // Stores the stored texts that are not among `items`, each once, in their stored order; true.
    static bool Remove(const std::string& key, const std::vector<std::string>& items);
};

}  // namespace Tovu::Core::Data

/*
 * Treats the array stored under a key as a set: a change reads the whole array, edits a local copy
 * and writes the copy back through Set. Nothing is kept between calls, so the store holds the only
 * state. An entry that reads as empty is therefore replaced outright by the next write.
 */
#include "core/prefs/StringsPrefsArray.h"

#include <algorithm>
#include <unordered_set>

#include "core/prefs/ArrayPrefs.h"

namespace Tovu::Core::Data {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::vector<std::string> StringsPrefsArray::Get(const std::string& key) {
    return ArrayPrefs::GetStringArray(key);
}

bool StringsPrefsArray::Has(const std::string& key, const std::string& item) {
    return Contains(Get(key), item);
}

bool StringsPrefsArray::Set(const std::string& key, const std::vector<std::string>& items) {
    return ArrayPrefs::SetStringArray(key, items);
}

bool StringsPrefsArray::Clear(const std::string& key) {
    return Set(key, {});
}

bool StringsPrefsArray::Add(const std::string& key, const std::string& item) {
    std::vector<std::string> stored = Get(key);
    if (Contains(stored, item)) {
        return false;
    }
    stored.push_back(item);
    return Set(key, stored);
}

bool StringsPrefsArray::Add(const std::string& key, const std::vector<std::string>& items) {
    std::vector<std::string> stored = Get(key);
    // Seeded with the stored texts, so insert succeeds only for a text seen for the first time.
    // Stored {a, b} with items {c, a, d, c} appends c and d.
    std::unordered_set<std::string> present(stored.begin(), stored.end());
    for (const auto& item : items) {
        if (present.insert(item).second) {
            stored.push_back(item);
        }
    }
    Set(key, stored);
    return true;
}

bool StringsPrefsArray::Remove(const std::string& key, const std::string& item) {
    std::vector<std::string> stored = Get(key);
    const auto it = std::find(stored.begin(), stored.end(), item);
    const bool removed = it != stored.end();
    // erase must not be given the end iterator, so a miss skips it.
    if (removed) {
        stored.erase(it);
    }
    Set(key, stored);
    return removed;
}

bool StringsPrefsArray::Remove(const std::string& key, const std::vector<std::string>& items) {
    const std::unordered_set<std::string> removed(items.begin(), items.end());
    // Drops repeats among the survivors: stored {a, b, a, c, c} without {b} leaves {a, c}.
    std::unordered_set<std::string> kept;
    std::vector<std::string> remaining;
    for (const auto& item : Get(key)) {
        if (!removed.contains(item) && kept.insert(item).second) {
            remaining.push_back(item);
        }
    }
    Set(key, remaining);
    return true;
}

}  // namespace Tovu::Core::Data

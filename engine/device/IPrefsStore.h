#pragma once

#include <string>
#include <variant>

namespace Tovu::Engine {

// One stored setting. The store keeps the type a value was written with: an int stays an int, and reading it
// as a float or a string gives the caller's default.
using PrefsValue = std::variant<int, float, std::string>;

// Where stored settings live. The game reaches the current store through Prefs; the app installs a
// SqlitePrefsStore, tests a MemoryPrefsStore. Main thread only.
class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;

    // The value under `key`, or null. The pointer is valid until the next change to the store.
    virtual const PrefsValue* Find(const std::string& key) const = 0;
    virtual void Set(const std::string& key, PrefsValue value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes unsaved changes to the device. Save, and the engine on pause and on quit, call it.
    virtual void Flush() = 0;

    bool HasKey(const std::string& key) const { return Find(key) != nullptr; }
    // A key that is missing or holds another type gives the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

    void SetInt(const std::string& key, int value) { Set(key, PrefsValue(std::in_place_type<int>, value)); }
    void SetFloat(const std::string& key, float value) {
        Set(key, PrefsValue(std::in_place_type<float>, value));
    }
    void SetString(const std::string& key, std::string value) {
        Set(key, PrefsValue(std::in_place_type<std::string>, std::move(value)));
    }
    void Save() { Flush(); }
};

}  // namespace Tovu::Engine

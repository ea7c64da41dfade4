#pragma once

#include <memory>
#include <string>

#include "engine/device/IPrefsStore.h"

namespace Tovu::Engine {

// The game's door to stored settings: static calls (Prefs::GetInt("ftue_state_step")) on the process-wide
// current store. Until someone installs a store, a MemoryPrefsStore serves, so code run outside the app
// (tools, unit tests) never touches the device. The app installs a SqlitePrefsStore at start; the test
// harness installs a fresh MemoryPrefsStore per test. The engine calls Flush on pause and on quit. Main
// thread only.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0.f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, std::string value) {
        Store().SetString(key, std::move(value));
    }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // Writes unsaved changes to the device now.
    static void Save() { Store().Flush(); }
    static void Flush() { Store().Flush(); }

    static IPrefsStore& Store();
    static std::shared_ptr<IPrefsStore> SharedStore();
    // Installs `store` as the current store; null installs a fresh MemoryPrefsStore. The previous store is
    // only released (a SqlitePrefsStore flushes when its last owner lets go).
    static void UseStore(std::shared_ptr<IPrefsStore> store);
    // A fresh, empty MemoryPrefsStore.
    static void Reset() { UseStore(nullptr); }
};

}  // namespace Tovu::Engine

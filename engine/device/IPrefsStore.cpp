/*
 * Implements the typed getters once, as a template over Find, so they work the same for every
 * store that implements Find.
 */
#include "engine/device/IPrefsStore.h"

namespace Tovu::Engine {

namespace {
template <class T>
T GetTyped(const IPrefsStore& store, const std::string& key, const T& defaultValue) {
    const PrefsValue* value = store.Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    // get_if gives null when the variant holds another type, so a stored int 5 read as a float
    // yields the default, not 5.0.
    const T* typed = std::get_if<T>(value);
    return typed != nullptr ? *typed : defaultValue;
}
}  // namespace

int IPrefsStore::GetInt(const std::string& key, int defaultValue) const {
    return GetTyped<int>(*this, key, defaultValue);
}

float IPrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    return GetTyped<float>(*this, key, defaultValue);
}

std::string IPrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return GetTyped<std::string>(*this, key, defaultValue);
}

}  // namespace Tovu::Engine

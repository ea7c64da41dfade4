/*
 * Keeps settings in an in-memory map; Find returns a pointer into it, and Set adds or overwrites.
 */
#include "engine/device/MemoryPrefsStore.h"

namespace Tovu::Engine {

const PrefsValue* MemoryPrefsStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::Set(const std::string& key, PrefsValue value) {
    values_[key] = std::move(value);
}

}  // namespace Tovu::Engine

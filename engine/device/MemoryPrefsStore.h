#pragma once

#include <string>
#include <unordered_map>

#include "engine/device/IPrefsStore.h"

namespace Tovu::Engine {

// Stored settings that live only as long as the object: the store of tests and the fallback when the device's
// database cannot be opened. Counts flushes so tests can tell that a save reached the store.
class MemoryPrefsStore final : public IPrefsStore {
public:
    const PrefsValue* Find(const std::string& key) const override;
    void Set(const std::string& key, PrefsValue value) override;
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    void Flush() override { ++flushCount_; }

    int flushCount() const { return flushCount_; }
    std::size_t size() const { return values_.size(); }

private:
    std::unordered_map<std::string, PrefsValue> values_;
    int flushCount_ = 0;
};

}  // namespace Tovu::Engine

#pragma once

// A remote-configuration service whose values and fetch outcomes a test scripts. Test code only.
#include <charconv>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "engine/async/Promise.h"
#include "server/config/IConfigService.h"

namespace Tovu::Testing {

class ScriptedConfigService final : public Services::IConfigService {
public:
    // The remote values by key, as text; booleans are "true" or "false", numbers decimal text.
    std::map<std::string, std::string> values;
    // Each fetch takes the next outcome: null resolves, anything else rejects with it. When none is left the
    // fetch resolves, or stays pending in `heldFetch` for the test to settle while `holdFetch` is set.
    std::deque<std::exception_ptr> fetchOutcomes;
    bool holdFetch = false;
    std::optional<Engine::Promise<>> heldFetch;
    // GetStringValue(key, default) gives `default` for a key with no value, as when no configuration stands
    // behind the service; otherwise a missing key reads as an empty text, as the real service gives it.
    bool defaultWhenMissing = false;
    int inits = 0;
    int fetches = 0;

    ScriptedConfigService() = default;
    ScriptedConfigService(std::initializer_list<std::pair<const std::string, std::string>> initial)
        : values(initial) {}

    Engine::Promise<> Init() override {
        ++inits;
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> FetchRemoteConfig() override {
        ++fetches;
        if (!fetchOutcomes.empty()) {
            std::exception_ptr outcome = fetchOutcomes.front();
            fetchOutcomes.pop_front();
            if (outcome) {
                return Engine::Promise<>::Rejected(outcome);
            }
            return Engine::Promise<>::Resolved();
        }
        if (holdFetch) {
            heldFetch = Engine::Promise<>();
            return *heldFetch;
        }
        return Engine::Promise<>::Resolved();
    }
    std::string GetStringValue(const std::string& key) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    std::string GetStringValue(const std::string& key, const std::string& defaultValue) const override {
        const auto it = values.find(key);
        if (it == values.end()) {
            return defaultWhenMissing ? defaultValue : std::string();
        }
        return it->second;
    }
    bool GetBooleanValue(const std::string& key) const override { return GetStringValue(key) == "true"; }
    // 0 for a missing key or a text that is not a whole decimal number.
    long long GetLongValue(const std::string& key) const override {
        const std::string text = GetStringValue(key);
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() ? value : 0;
    }
};

}  // namespace Tovu::Testing

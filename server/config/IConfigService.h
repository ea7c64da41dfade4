#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "engine/data/Json.h"

namespace Tovu::Services {

// Typed access to remote-configuration values by key. Reading never fails: a value that does not parse is
// logged and replaced by null or the caller's default, so remote configuration never stops the start.
class IConfigService : public Core::ServiceLocator::IGameService {
public:
    // Installs the defaults; always resolves.
    virtual Engine::Promise<> Init() = 0;
    // Fetches and activates the remote values; always resolves, never rejects.
    virtual Engine::Promise<> FetchRemoteConfig() = 0;
    // The key's current value as text; an empty text for a key with neither a remote nor a default value.
    virtual std::string GetStringValue(const std::string& key) const = 0;
    virtual bool GetBooleanValue(const std::string& key) const = 0;
    // GetStringValue(key), or defaultValue when there is no value at all (no configuration service behind
    // it). An empty text is returned as it is.
    virtual std::string GetStringValue(const std::string& key, const std::string& defaultValue) const = 0;
    virtual long long GetLongValue(const std::string& key) const = 0;

    // The key's text read as JSON into a new T (members matched by name, undeclared members ignored). Null
    // when the text is empty or JSON null, and when it does not parse into T: then the error
    // "Cannot parse remote config with key <key>" is logged, with the parser's failure inside.
    template <class T>
    std::optional<T> GetValue(const std::string& key) const {
        const std::string text = GetStringValue(key);
        if (text.empty()) {
            return std::nullopt;
        }
        try {
            const Engine::JsonValue json = Engine::ParseJsonText(text);
            if (json.is_null()) {
                return std::nullopt;
            }
            T value{};
            Engine::ReadJson(json, value);
            return value;
        } catch (...) {
            ReportUnparsable(key, std::current_exception());
            return std::nullopt;
        }
    }
    // GetValue<T>(key), with defaultValue in place of null.
    template <class T>
    T GetValue(const std::string& key, T defaultValue) const {
        std::optional<T> value = GetValue<T>(key);
        return value ? std::move(*value) : std::move(defaultValue);
    }

    static constexpr const char* kCannotParseMessage = "Cannot parse remote config with key ";

protected:
    // Logs the parse failure of a key's value.
    static void ReportUnparsable(const std::string& key, const std::exception_ptr& failure);
};
TOVU_SERVICE_NAME(IConfigService)

}  // namespace Tovu::Services

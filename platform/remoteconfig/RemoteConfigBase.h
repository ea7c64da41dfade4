#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/remoteconfig/IRemoteConfig.h"

namespace Tovu::Platform {

// What the remote-configuration implementations share: defaults, the fetched and the active values, the
// fetch status, and the active values kept in stored settings under `prefsKey`. Subclasses say where a
// fetch gets its document from: a JSON object whose values are texts (numbers and booleans are taken as
// their JSON text, objects and arrays as their JSON text, nulls are left out).
class RemoteConfigBase : public IRemoteConfig {
public:
    // Largest document accepted.
    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
    // Deepest nesting of arrays and objects accepted in a document (the document object is the first level),
    // as the engine's JSON reader allows.
    static constexpr int kMaxDocumentDepth = 256;

    RemoteConfigBase(const Engine::IClock& clock, std::string prefsKey);
    ~RemoteConfigBase() override;

    Engine::Promise<> SetDefaults(std::map<std::string, std::string> defaults) override;
    Engine::Promise<> Fetch() override;
    Engine::Promise<bool> Activate() override;
    ConfigValue GetValue(const std::string& key) const override;
    std::vector<std::string> GetKeys() const override;
    std::map<std::string, ConfigValue> GetAll() const override;
    const RemoteConfigInfo& info() const override;

protected:
    // How a fetch failed, for the status.
    struct FetchFailure {
        FetchFailureReason reason = FetchFailureReason::Error;
        std::exception_ptr error;
        double retryAfterSeconds = 0;  // throttled
    };
    // The document's text, or a rejection with FetchFailureException.
    virtual Engine::Promise<std::string> FetchDocument() = 0;

    // What FetchDocument rejects with to say how the fetch failed.
    class FetchFailureException : public Engine::Exception {
    public:
        explicit FetchFailureException(FetchFailure failure)
            : Exception("fetch failed"), failure_(std::move(failure)) {}
        const FetchFailure& failure() const { return failure_; }

    private:
        FetchFailure failure_;
    };

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Tovu::Platform

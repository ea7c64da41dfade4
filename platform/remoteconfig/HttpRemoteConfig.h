#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "platform/remoteconfig/RemoteConfigBase.h"

namespace Tovu::Platform {

struct HttpRemoteConfigOptions {
    // The server's address; only http and https. A fetch GETs "<baseUrl>/remote-config".
    std::string baseUrl;
    double timeoutSeconds = 10;
    // The stored setting that keeps the active values for later starts.
    std::string prefsKey = "platform.remoteconfig.active";
};

// Remote configuration fetched over HTTP from the local server's "/remote-config". A fetch that takes longer
// than the time-out (on the given clock, checked by Update once a frame) fails, and the values in force stay.
// An HTTP 429 reply throttles fetches for its Retry-After seconds (60 without one). The HttpClient and the
// clock must outlive it.
class HttpRemoteConfig final : public RemoteConfigBase {
public:
    // Throws ArgumentException when the base address is not http or https. Reads the stored active values.
    HttpRemoteConfig(Engine::HttpClient& http, const Engine::IClock& clock, HttpRemoteConfigOptions options);
    ~HttpRemoteConfig() override;

    void Update();

protected:
    Engine::Promise<std::string> FetchDocument() override;

private:
    struct Transport;
    std::unique_ptr<Transport> transport_;
    HttpRemoteConfigOptions options_;
};

}  // namespace Tovu::Platform

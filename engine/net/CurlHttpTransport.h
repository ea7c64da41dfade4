#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/IHttpTransport.h"

namespace Tovu::Engine {

struct CurlHttpTransportOptions {
    // Reply bodies above this size are cut off and reported as TooLarge.
    std::size_t maxResponseBytes = 8 * 1024 * 1024;
    // Redirects followed per request (only to http and https).
    long maxRedirects = 10;
    // Sent as User-Agent when not empty and the request does not set one.
    std::string userAgent;
};

// HTTP over the libcurl multi interface, driven on the main thread: no thread of its own, and every
// completion runs inside Poll. Start already moves the new transfer on, so a request leaves as soon as it is
// made (on a connection kept open it is on the wire when Start returns; a new connection is begun), and Wait,
// between frames, carries transfers on (connect, send, read) so that a reply that arrives then is complete
// and handed out by the next Poll. Certificates and host names are always verified, only http and https are
// spoken (redirects included), and nothing of a request (address, headers, body) is ever logged.
class CurlHttpTransport final : public IHttpTransport {
public:
    explicit CurlHttpTransport(CurlHttpTransportOptions options = {});
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    HttpRequestId Start(HttpRequest request, Completion completion) override;
    bool Cancel(HttpRequestId id) override;
    void Poll(int waitMs = 0) override;
    std::size_t pendingCount() const override;
    bool Wait(int timeoutMs) override;

    const CurlHttpTransportOptions& options() const { return options_; }

private:
    struct Impl;
    CurlHttpTransportOptions options_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tovu::Engine

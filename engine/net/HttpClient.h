#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/HttpRequestException.h"
#include "engine/net/IHttpTransport.h"

namespace Tovu::Engine {

// The engine's HTTP client: promises over a transport (libcurl by default, a FakeHttpTransport in tests),
// settled on the main thread from Poll, which the frame's services phase calls (InstallHttpPolling). A
// request leaves when Send is called; the frame loop waits on the network between frames (Wait), so a reply
// that arrives between two frames settles its promise in the next frame's services phase.
//
// What a promise from Send does:
// - resolves with the reply whenever an HTTP exchange took place, whatever its status (HTTP error statuses
//   are replies, not failures), and with a reply flagged isNetworkError (and isTimeout) when the network
//   failed: DNS, connect, TLS, reset, time-out. Callers map statuses and network failures themselves;
// - rejects with HttpRequestException when the request is refused (only http and https are fetched; the
//   promise is already rejected when Send returns), when the reply is over the size cap, or on another
//   transport failure;
// - rejects with OperationCanceledException when cancelled.
// Destroying the client drops every request in flight; their promises stay pending and no handler runs.
class HttpClient {
public:
    // Over libcurl.
    HttpClient();
    explicit HttpClient(CurlHttpTransportOptions options);
    explicit HttpClient(std::unique_ptr<IHttpTransport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Promise<HttpResponse> Send(HttpRequest request);
    Promise<HttpResponse> Get(std::string url, std::vector<HttpHeader> headers = {},
                              double timeoutSeconds = 0);
    Promise<HttpResponse> Post(std::string url, std::string body, std::vector<HttpHeader> headers = {},
                               double timeoutSeconds = 0);

    // Aborts the request behind a promise that Send returned (not one derived from it with Then): the promise
    // rejects at once with OperationCanceledException. False when it had settled already or is not ours.
    bool Cancel(const Promise<HttpResponse>& promise);
    // Aborts every request in flight, as Cancel does for each.
    void CancelAll();

    // Moves transfers on and settles the promises of those that ended. waitMs > 0 lets it block that long
    // for network activity when nothing is ready (tests); the frame loop passes 0.
    void Poll(int waitMs = 0) { transport_->Poll(waitMs); }
    // Between frames: blocks up to `timeoutMs` while requests are on the network, carrying them on, and
    // returns true as soon as a reply is ready (its promise settles in the next Poll). Settles nothing.
    bool Wait(int timeoutMs) { return transport_->Wait(timeoutMs); }
    std::size_t pendingCount() const { return pending_.size(); }

    IHttpTransport& transport() { return *transport_; }

private:
    struct Pending {
        HttpRequestId id;
        Promise<HttpResponse> promise;
    };
    void Complete(const Promise<HttpResponse>& promise, HttpResponse response);

    std::unique_ptr<IHttpTransport> transport_;
    std::vector<Pending> pending_;
};

}  // namespace Tovu::Engine

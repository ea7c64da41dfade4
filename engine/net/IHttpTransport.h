#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace Tovu::Engine {

using HttpRequestId = std::uint64_t;

// The seam under HttpClient: something that carries requests and reports their outcome from Poll on the
// main thread. The real one is CurlHttpTransport; FakeHttpTransport serves canned replies to tests.
//
// Contract shared by every transport:
// - a completion runs only from inside Poll, never inside Start, exactly once per request, unless the
//   request is cancelled first;
// - a request the transport refuses (see ValidateHttpRequest) completes on the next Poll with failure
//   InvalidRequest;
// - Cancel drops a request: its completion never runs;
// - destroying the transport drops every request in flight without running a completion;
// - a completion may start and cancel requests and may even destroy the transport; it never calls Poll;
// - Wait moves transfers on between frames but never runs a completion.
class IHttpTransport {
public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~IHttpTransport() = default;

    // Never returns 0.
    virtual HttpRequestId Start(HttpRequest request, Completion completion) = 0;
    // True when the request was still pending (it is now dropped); false for an unknown or finished one.
    virtual bool Cancel(HttpRequestId id) = 0;
    // Moves transfers on and runs the completions of those that ended. With waitMs > 0 and requests in
    // flight it may block up to that long for network activity first; the game's frame loop passes 0.
    virtual void Poll(int waitMs = 0) = 0;
    // Requests started and neither completed nor cancelled.
    virtual std::size_t pendingCount() const = 0;
    // For the frame loop, between frames: blocks up to `timeoutMs` while requests are on the network,
    // moving them on as activity comes (connecting, sending, reading), until one of them has ended. True when
    // a completion is ready for the next Poll (one that was ready already returns at once); false at the
    // time-out, or at once when nothing is on the network. Transports without a network (the fake) never
    // block and return false.
    virtual bool Wait(int timeoutMs) {
        (void)timeoutMs;
        return false;
    }
};

}  // namespace Tovu::Engine

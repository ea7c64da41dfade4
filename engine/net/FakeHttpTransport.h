#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/IHttpTransport.h"

namespace Tovu::Engine {

// A transport for tests of the layers above HTTP: it records every request and answers from canned replies
// queued per method and address, on Poll, like the real one. A request with no reply queued (and no fallback
// set) stays pending until one is queued, so a test can look at a request in flight.
class FakeHttpTransport final : public IHttpTransport {
public:
    FakeHttpTransport() = default;
    ~FakeHttpTransport() override;
    FakeHttpTransport(const FakeHttpTransport&) = delete;
    FakeHttpTransport& operator=(const FakeHttpTransport&) = delete;

    // Queues one reply for the next request with this method and exact address; several queue in order.
    // A reply with an empty `url` reports the requested address.
    void Enqueue(HttpMethod method, const std::string& url, HttpResponse reply);
    void EnqueueReply(HttpMethod method, const std::string& url, long status, std::string body,
                      std::vector<HttpHeader> headers = {}) {
        Enqueue(method, url, HttpResponse::Reply(status, std::move(body), std::move(headers)));
    }
    // A reply for every request that finds nothing queued; nullopt (the start) leaves such requests pending.
    void SetFallback(std::optional<HttpResponse> reply) { fallback_ = std::move(reply); }

    // Every request started, in order (cancelled and refused ones included).
    const std::vector<HttpRequest>& requests() const { return requests_; }
    // The last request started; throws InvalidOperationException when there is none.
    const HttpRequest& lastRequest() const;
    // Queued replies not taken yet.
    std::size_t queuedCount() const;
    std::size_t cancelledCount() const { return cancelled_; }
    void ClearRequests() { requests_.clear(); }

    HttpRequestId Start(HttpRequest request, Completion completion) override;
    bool Cancel(HttpRequestId id) override;
    // Completes, in start order, every pending request that has a reply to take. `waitMs` is ignored.
    void Poll(int waitMs = 0) override;
    std::size_t pendingCount() const override { return pending_.size(); }

private:
    struct Pending {
        HttpRequestId id;
        HttpMethod method;
        std::string url;
        Completion completion;
        std::optional<HttpResponse> refusal;
    };
    using Key = std::pair<HttpMethod, std::string>;

    std::map<Key, std::deque<HttpResponse>> queued_;
    std::optional<HttpResponse> fallback_;
    std::vector<HttpRequest> requests_;
    std::deque<Pending> pending_;
    HttpRequestId nextId_ = 1;
    std::size_t cancelled_ = 0;
    // Cleared on destruction, so a Poll whose completion destroyed the transport stops at once.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tovu::Engine

/*
 * Turns the transport's completion callbacks into promises. Send validates a request, starts it
 * and keeps the transport's id beside the promise in pending_; a later Poll runs the completion,
 * which calls Complete. Copies of a promise share one state, so the caller's copy, the callback's
 * and the entry's all stand for the same request. Complete, Cancel and CancelAll take entries out
 * of pending_ before they settle promises, because settling runs handlers that may call back into
 * the client.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>

namespace Tovu::Engine {

HttpClient::HttpClient() : HttpClient(CurlHttpTransportOptions{}) {}

HttpClient::HttpClient(CurlHttpTransportOptions options)
    : HttpClient(std::make_unique<CurlHttpTransport>(std::move(options))) {}

// The initializer has already moved from the parameter, so the null check has to read the member.
HttpClient::HttpClient(std::unique_ptr<IHttpTransport> transport) : transport_(std::move(transport)) {
    if (!transport_) {
        throw ArgumentNullException("HttpClient needs a transport");
    }
}

HttpClient::~HttpClient() {
    // Drop the requests first, so no completion that holds `this` survives us; then the transport itself.
    for (const auto& p : pending_) {
        transport_->Cancel(p.id);
    }
    pending_.clear();
    transport_.reset();
}

// A refused request reaches neither the transport nor pending_, so pendingCount does not change.
Promise<HttpResponse> HttpClient::Send(HttpRequest request) {
    if (std::string invalid = ValidateHttpRequest(request); !invalid.empty()) {
        HttpResponse refused = HttpResponse::Failure(HttpFailure::InvalidRequest, std::move(invalid));
        refused.url = request.url;
        return Promise<HttpResponse>::Rejected(HttpRequestException(std::move(refused)));
    }
    Promise<HttpResponse> promise;
    // Transports never complete inside Start, so the entry is in place before its completion looks for it.
    const HttpRequestId id = transport_->Start(std::move(request), [this, promise](HttpResponse response) {
        Complete(promise, std::move(response));
    });
    pending_.push_back(Pending{id, promise});
    return promise;
}

Promise<HttpResponse> HttpClient::Get(std::string url, std::vector<HttpHeader> headers,
                                      double timeoutSeconds) {
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = std::move(url);
    request.headers = std::move(headers);
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request));
}

Promise<HttpResponse> HttpClient::Post(std::string url, std::string body, std::vector<HttpHeader> headers,
                                       double timeoutSeconds) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request));
}

// `promise` refers to the callback's captured copy and not to the pending_ entry, so it stays
// valid after the erase.
void HttpClient::Complete(const Promise<HttpResponse>& promise, HttpResponse response) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Pending& p) { return p.promise == promise; });
    if (it != pending_.end()) {
        pending_.erase(it);
    }
    // Nothing of `this` is touched after settling: a handler may destroy the client.
    if (response.hasReply() || response.isNetworkError()) {
        promise.Resolve(std::move(response));
    } else {
        // Refused, oversized and otherwise failed requests end here, for example TooLarge or
        // Failed.
        promise.Reject(HttpRequestException(std::move(response)));
    }
}

bool HttpClient::Cancel(const Promise<HttpResponse>& promise) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Pending& p) { return p.promise == promise; });
    if (it == pending_.end()) {
        return false;
    }
    // The copy outlives the erased entry, whose iterator is no longer valid. Rejecting comes last
    // because handlers run inside it.
    const Pending entry = *it;
    pending_.erase(it);
    transport_->Cancel(entry.id);
    entry.promise.Reject(OperationCanceledException("the HTTP request was cancelled"));
    return true;
}

void HttpClient::CancelAll() {
    // With the list moved out, a handler that sends a new request adds to pending_ and not to the
    // vector being walked, and that new request is not cancelled.
    std::vector<Pending> all = std::move(pending_);
    pending_.clear();
    for (const auto& p : all) {
        transport_->Cancel(p.id);
    }
    // A separate pass, so that every transfer is aborted before the first handler runs. It uses
    // only the local list.
    for (const auto& p : all) {
        p.promise.Reject(OperationCanceledException("the HTTP request was cancelled"));
    }
}

}  // namespace Tovu::Engine

/*
 * Answers HTTP requests from memory, with replies queued per method and address and an optional
 * fallback. Start only checks and records a request; Poll then pairs pending requests with
 * replies, oldest first, and runs their completions. A request without a reply stays pending until
 * a later Poll finds one or it is cancelled.
 */
#include "engine/net/FakeHttpTransport.h"

#include "engine/base/Exception.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

FakeHttpTransport::~FakeHttpTransport() {
    *alive_ = false;
}

// Replies for the same method and exact address text are used up in the order they were added.
void FakeHttpTransport::Enqueue(HttpMethod method, const std::string& url, HttpResponse reply) {
    queued_[Key{method, url}].push_back(std::move(reply));
}

const HttpRequest& FakeHttpTransport::lastRequest() const {
    if (requests_.empty()) {
        throw InvalidOperationException("no HTTP request was made");
    }
    return requests_.back();
}

std::size_t FakeHttpTransport::queuedCount() const {
    std::size_t n = 0;
    for (const auto& [key, replies] : queued_) {
        n += replies.size();
    }
    return n;
}

HttpRequestId FakeHttpTransport::Start(HttpRequest request, Completion completion) {
    const HttpRequestId id = nextId_++;
    // Method and address are copied here because the request itself is moved into the record
    // below.
    Pending pending{id, request.method, request.url, std::move(completion), std::nullopt};
    // Refuse what the real transport refuses, so a layer above cannot pass its tests with a request that
    // would never be sent.
    if (std::string invalid = ValidateHttpRequest(request); !invalid.empty()) {
        pending.refusal = HttpResponse::Failure(HttpFailure::InvalidRequest, std::move(invalid));
        pending.refusal->url = request.url;
    }
    requests_.push_back(std::move(request));
    pending_.push_back(std::move(pending));
    return id;
}

bool FakeHttpTransport::Cancel(HttpRequestId id) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            pending_.erase(it);
            ++cancelled_;
            return true;
        }
    }
    return false;
}

void FakeHttpTransport::Poll(int /*waitMs*/) {
    // Only requests pending when the poll starts are answered; those started by a completion wait for the
    // next poll, as with the real transport.
    std::vector<HttpRequestId> ids;
    // Ids are kept instead of iterators, since a completion may add or remove pending requests.
    for (const auto& p : pending_) {
        ids.push_back(p.id);
    }
    const std::shared_ptr<bool> alive = alive_;
    for (const HttpRequestId id : ids) {
        auto it = pending_.begin();
        while (it != pending_.end() && it->id != id) {
            ++it;
        }
        if (it == pending_.end()) {
            continue;  // cancelled meanwhile
        }
        // A refusal comes first, so an invalid request never uses up a queued reply.
        std::optional<HttpResponse> reply = std::move(it->refusal);
        if (!reply) {
            auto q = queued_.find(Key{it->method, it->url});
            if (q != queued_.end() && !q->second.empty()) {
                reply = std::move(q->second.front());
                q->second.pop_front();
            } else if (fallback_) {
                // Copied, not moved, because the fallback serves any number of requests.
                reply = *fallback_;
            } else {
                continue;
            }
        }
        if (reply->url.empty()) {
            reply->url = it->url;
        }
        // Taken out and erased before it runs, so the completion may start or cancel requests
        // freely.
        Completion completion = std::move(it->completion);
        pending_.erase(it);
        if (completion) {
            try {
                completion(std::move(*reply));
            } catch (...) {
                Console::ReportUnhandled(std::current_exception(), "HTTP completion");
            }
        }
        // The completion may have destroyed this object; the local shared flag outlives it.
        if (!*alive) {
            return;
        }
    }
}

}  // namespace Tovu::Engine

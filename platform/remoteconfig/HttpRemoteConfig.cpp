/*
 * Fetches the configuration document with one HTTP GET and sorts the outcome into the document
 * text or a typed failure. The constructor checks the address once, so FetchDocument can append
 * its path without further checks. The inherited Fetch calls FetchDocument and turns its
 * FetchFailureException into the status, the throttle time and the rejection callers see. Requests
 * go through the Transport, and Update must keep being called for a request in flight to reach its
 * time-out.
 */
#include "platform/remoteconfig/HttpRemoteConfig.h"

#include <charconv>
#include <cmath>

#include "platform/auth/TimedHttp.h"

namespace Tovu::Platform {

using Engine::HttpResponse;
using Engine::Promise;

struct HttpRemoteConfig::Transport {
    Transport(Engine::HttpClient& http, const Engine::IClock& clock) : requests(http, clock) {}
    TimedHttp requests;
};

namespace {

// Strips every trailing slash, so an address ending in "//" still gives exactly one slash before
// "remote-config". The error text names only the scheme, not the address.
std::string ValidatedBaseUrl(std::string url) {
    if (!Engine::IsHttpUrl(url)) {
        throw Engine::ArgumentException("the remote configuration address must be http or https (scheme \"" +
                                        Engine::UrlScheme(url) + "\")");
    }
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

}  // namespace

// The base is initialised first and copies prefsKey, so the later move of options does not empty
// it.
HttpRemoteConfig::HttpRemoteConfig(Engine::HttpClient& http, const Engine::IClock& clock,
                                   HttpRemoteConfigOptions options)
    : RemoteConfigBase(clock, options.prefsKey),
      transport_(std::make_unique<Transport>(http, clock)),
      options_(std::move(options)) {
    options_.baseUrl = ValidatedBaseUrl(options_.baseUrl);
}

// Defined here because destroying the unique_ptr needs the complete Transport type, which the
// header only declares.
HttpRemoteConfig::~HttpRemoteConfig() = default;

void HttpRemoteConfig::Update() {
    transport_->requests.Update();
}

Promise<std::string> HttpRemoteConfig::FetchDocument() {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = options_.baseUrl + "/remote-config";
    request.timeoutSeconds = options_.timeoutSeconds;
    request.maxResponseBytes = kMaxDocumentBytes;
    // Copied so that the failure handler below does not need this object.
    const double timeout = options_.timeoutSeconds;
    return transport_->requests.Send(std::move(request))
        .Then(
            [](const HttpResponse& reply) -> std::string {
                FetchFailure failure;
                if (reply.isNetworkError()) {
                    failure.error = std::make_exception_ptr(
                        Engine::IOException(std::string("the server could not be reached (") +
                                            Engine::HttpFailureName(reply.failure) + ")"));
                    throw FetchFailureException(failure);
                }
                // Tested before the general status check, which would report a 429 as a plain
                // Error and start no throttle.
                if (reply.status == 429) {
                    failure.reason = FetchFailureReason::Throttled;
                    if (auto after = reply.GetHeader("Retry-After")) {
                        long long seconds = 0;
                        auto [ptr, ec] =
                            std::from_chars(after->data(), after->data() + after->size(), seconds);
                        // Only 1 to 86399 seconds are taken: "120" gives 120. A date does not
                        // parse as a number, and 0 or 86400 is out of range; each leaves
                        // retryAfterSeconds at 0, for which the base class waits 60 seconds.
                        if (ec == std::errc() && seconds > 0 && seconds < 86400) {
                            failure.retryAfterSeconds = static_cast<double>(seconds);
                        }
                    }
                    failure.error =
                        std::make_exception_ptr(Engine::IOException("the server throttles fetches"));
                    throw FetchFailureException(failure);
                }
                if (!reply.isSuccess()) {
                    failure.error = std::make_exception_ptr(
                        Engine::IOException("the server answered HTTP " + std::to_string(reply.status)));
                    throw FetchFailureException(failure);
                }
                return reply.body;
            },
            [timeout](const std::exception_ptr& error) -> std::string {
                FetchFailure failure;
                failure.error = error;
                if (Engine::IsException<Engine::TimeoutException>(error)) {
                    // Stays a TimeoutException, so callers can still recognise the cause by type.
                    // The limit is rounded up to whole seconds: 2.5 reads as "3 s".
                    failure.error = std::make_exception_ptr(Engine::TimeoutException(
                        "the server did not answer within " +
                        std::to_string(static_cast<long long>(std::ceil(timeout))) + " s"));
                }
                throw FetchFailureException(failure);
            });
}

}  // namespace Tovu::Platform

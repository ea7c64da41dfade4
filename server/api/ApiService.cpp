/*
 * Carries out the part of a request that does not depend on the reply type: building it, sending
 * it and turning its outcome into an exception or none. Exchange chains FetchToken and Transmit
 * and ends in one of two callbacks supplied by the templates in ApiOperationCalls.h. For a reply,
 * those templates call ReadStatusHeaders before FailureOf, because FailureOf reads the
 * versionStatus the headers may just have set. A failed token fetch or send goes to MapFailure
 * instead. The steps run later and hold the service by plain pointer, so they check alive_ before
 * touching it.
 */
#include "server/api/ApiService.h"

#include <charconv>
#include <cstdint>

#include "core/events/GameEvent.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/DateTimeVar.h"
#include "core/variables/IntVar.h"
#include "engine/data/Iso8601.h"
#include "engine/device/Application.h"
#include "engine/net/HttpRequestException.h"
#include "server/api/Platforms.h"
#include "server/api/VersionStatus.h"
#include "server/auth/IAuthService.h"
#include "server/messages/ApiParser.h"
#include "server/messages/ErrorResponse.h"

namespace Tovu::Services::API {

using Core::Logger::TovuLogger;

namespace {

std::string ErrorPrefix(const Engine::HttpResponse& response) {
    return response.url + " request caused an error. \n";
}

// Accepts a whole decimal number with optional blanks or tabs around it: " 2 " gives 2, while "",
// "2x", "soon" and a value beyond 32 bits give nullopt. The trimming is needed because from_chars
// skips no leading whitespace, and the ptr != end test is what refuses trailing text.
std::optional<int> ParseInt32(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ApiService::ApiService()
    : serverTime(std::make_shared<Core::DateTimeVar>()),
      connectionLostEvent(std::make_shared<Core::Events::GameEvent>()),
      versionStatus(std::make_shared<Core::IntVar>()) {}

ApiService::~ApiService() {
    *alive_ = false;
}

std::vector<Engine::HttpHeader> ApiService::CreateHeaders(const std::string& userToken,
                                                          const std::string& platform,
                                                          const std::string& version) {
    return {
        {"Content-Type", "application/json"},
        {"Authorization", "Bearer " + userToken},
        {"platform", platform},
        {"version", version},
    };
}

// A missing body and an empty one produce the same request. Without settings the timeout falls
// back to 10 seconds.
Engine::HttpRequest ApiService::CreateRequestHelper(const std::string& url,
                                                    const std::optional<std::string>& body,
                                                    const std::string& userToken, const std::string& platform,
                                                    const std::string& version,
                                                    const std::string& method) const {
    Engine::HttpRequest request;
    // The comparison is exact: any method text other than "POST" is sent as a GET.
    request.method = method == "POST" ? Engine::HttpMethod::Post : Engine::HttpMethod::Get;
    request.url = url;
    request.headers = CreateHeaders(userToken, platform, version);
    request.body = body.value_or(std::string());
    request.timeoutSeconds = apiSettings ? apiSettings->timeout : 10;
    return request;
}

void ApiService::LogBeforeSending(const ApiOperationInfo& info) {
    if (!info.logLine.empty()) {
        TovuLogger::Log(std::string(info.logLine));
    }
}

void ApiService::Exchange(const std::string& path, std::optional<std::string> body, const std::string& method,
                          std::function<void(const Engine::HttpResponse&)> onReply,
                          std::function<void(const std::string& url, const std::exception_ptr&)> onFailure) {
    // Built before the token is fetched, so the address in a later failure message is the one the
    // request was meant for.
    const std::string url = ApiUrl() + path;
    // A weak pointer, so that a request in flight does not prolong the flag's life: it expires
    // when the service's alive_ member is destroyed.
    std::weak_ptr<bool> alive = alive_;
    FetchToken()
        .Then([this, alive, url, body = std::move(body), method](const std::string& token) {
            if (alive.expired()) {
                // A default-made promise is pending and nobody settles it, so neither the reply
                // step nor the failure step below runs.
                return Engine::Promise<Engine::HttpResponse>();  // dropped with the service
            }
            return Transmit(url, body, token, method);
        })
        .Then([alive, onReply = std::move(onReply)](const Engine::HttpResponse& response) {
            if (!alive.expired()) {
                onReply(response);
            }
        })
        .Catch([alive, url, onFailure = std::move(onFailure)](const std::exception_ptr& failure) {
            // Sits at the end of the chain, so a rejected token fetch and a rejected send both
            // arrive here without passing through onReply.
            if (!alive.expired()) {
                onFailure(url, failure);
            }
        });
}

// A throw while looking up the service or asking for the token becomes a rejected promise, so
// Exchange meets every token failure in its Catch and the caller of the operation never gets an
// exception directly.
Engine::Promise<std::string> ApiService::FetchToken() const {
    try {
        return ServiceLocator::Require<IAuthService>("authentication service")->GetUserToken(false);
    } catch (...) {
        return Engine::Promise<std::string>::Rejected(std::current_exception());
    }
}

Engine::Promise<Engine::HttpResponse> ApiService::Transmit(const std::string& url,
                                                           const std::optional<std::string>& body,
                                                           const std::string& token,
                                                           const std::string& method) const {
    if (!httpClient) {
        return Engine::Promise<Engine::HttpResponse>::Rejected(
            Engine::InvalidOperationException("The API client has no HTTP client"));
    }
    return httpClient->Send(CreateRequestHelper(url, body, token, Platforms::GetPlatform(),
                                                Engine::Application::version(), method));
}

// Each header is handled on its own. One that is absent or cannot be parsed leaves the last stored
// value in place and notifies nobody.
void ApiService::ReadStatusHeaders(const Engine::HttpResponse& response) {
    if (const auto status = response.GetHeader("Version-Status")) {
        if (const auto value = ParseInt32(*status); value && versionStatus) {
            versionStatus->SetAndNotify(*value);
        }
    }
    if (const auto time = response.GetHeader("Server-Time")) {
        if (const auto value = Engine::Iso8601::Parse(*time); value && serverTime) {
            serverTime->SetAndNotify(*value);
        }
    }
}

// Returns null only for a status of 200 to 299. The caller rejects its promise with anything else,
// so connection-lost listeners run before the promise is rejected.
std::exception_ptr ApiService::FailureOf(const std::string& path, const Engine::HttpResponse& response) {
    if (!response.hasReply()) {
        const Engine::HttpRequestException transportFailure(response);
        if (response.isNetworkError()) {
            RaiseConnectionLost();
            return std::make_exception_ptr(
                ConnectionLostException("Connection lost while trying to request " + response.url,
                                        std::make_exception_ptr(transportFailure), path));
        }
        // A transport failure that is not a network error keeps its own type and raises no event.
        return std::make_exception_ptr(transportFailure);
    }
    const long status = response.status;
    if (status >= 200 && status <= 299) {
        return nullptr;
    }
    if (status == 403) {
        // Compares the stored value, not this reply's header: a 403 without the header still
        // counts as a forced update if an earlier reply set that status.
        if (versionStatus && versionStatus->value == VersionStatus::ForceUpdate) {
            return std::make_exception_ptr(
                ForceUpdateException(ErrorPrefix(response) + "Force update required!"));
        }
        return std::make_exception_ptr(ForbiddenRequestException(ErrorPrefix(response) + response.error));
    }
    if (status == 400) {
        // -1 means that no code could be read, because the body was empty or did not parse. A
        // parse failure is logged but not passed on, so the caller still gets a
        // BadRequestException for the 400 itself.
        int errorCode = -1;
        if (!response.body.empty()) {
            try {
                errorCode = ApiParser::Parse<Response::ErrorResponse>(response.body).errorCode;
            } catch (...) {
                TovuLogger::Error(std::current_exception(),
                                  ErrorPrefix(response) + "Failed parsing bad request error response");
                errorCode = -1;
            }
        }
        return std::make_exception_ptr(
            BadRequestException(ErrorPrefix(response) + response.error, errorCode));
    }
    // Everything left over ends here, for example 404, 500 or a 304.
    return std::make_exception_ptr(ApiException(ErrorPrefix(response) + response.error));
}

// Keeps the original failure inside the ConnectionLostException, so the transport details stay
// available to whoever handles it. Failures of other types, such as the missing HTTP client in
// Transmit, are returned untouched.
std::exception_ptr ApiService::MapFailure(const std::string& path, const std::string& url,
                                          std::exception_ptr failure) {
    if (const auto* http = Engine::AsException<Engine::HttpRequestException>(failure);
        http && http->response().isNetworkError()) {
        RaiseConnectionLost();
        return std::make_exception_ptr(
            ConnectionLostException("Connection lost while trying to request " + url, failure, path));
    }
    return failure;
}

void ApiService::RaiseConnectionLost() {
    if (!connectionLostEvent) {
        return;
    }
    // A throwing listener must not escape: the callers still have to return the exception that
    // rejects the promise, and in the MapFailure path a throw here would leave that promise
    // pending.
    try {
        connectionLostEvent->Raise();
    } catch (...) {
        TovuLogger::Error(std::current_exception(),
                          std::string("APIService: a connection-lost listener failed"));
    }
}

// Runs once the status is accepted but before the body is parsed, so this line can appear for a
// reply that is then rejected as unreadable.
void ApiService::LogSuccess(const std::string& path, const Engine::HttpResponse& response) {
    // The body carries invite and claim tokens: only its size is logged.
    TovuLogger::Log("APIService: " + path + " replied " + std::to_string(response.status) + " (" +
                        std::to_string(response.body.size()) + " bytes)",
                    Engine::Color{0.f, 1.f, 1.f, 1.f});
}

}  // namespace Tovu::Services::API

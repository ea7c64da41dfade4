/*
 * Sends HTTP requests through one shared client and reports each outcome through callbacks. Post,
 * Get and DownloadImage build a request with MakeRequest and pass it to Send, which checks the
 * client and the address, waits for the reply and routes it to the success handler or the error
 * callback. Client and decoder are plain pointers shared by all calls and not owned here, so
 * Configure has to run before the first request and both objects must outlive the requests using
 * them. Exceptions thrown by a caller's callback are caught and logged.
 */
#include "server/web/WebRequest.h"

#include <exception>

#include "core/logger/TovuLogger.h"
#include "engine/base/Exception.h"
#include "engine/net/HttpRequest.h"

namespace Tovu::Utils {

using Core::Logger::TovuLogger;

// In seconds, read when a request is built, so a new value applies to later requests only.
// Downloads of images use the separate limit below.
int WebRequest::Timeout = 20;
int WebRequest::ImageTimeout = 60;

namespace {

Engine::HttpClient* g_client = nullptr;
const Engine::IImageDecoder* g_decoder = nullptr;

// The message of a log line or an information line: braces are literal.
void Info(const std::string& text) {
    TovuLogger::Log(text);
}

// Without a callback the failure is dropped here, the callers having logged it already. A callback
// that throws is logged and goes no further, so it cannot disturb the reply handling it was called
// from.
void ReportError(const WebRequest::ErrorCallback& onError, const ::WebRequestException& failure) {
    if (!onError) {
        return;
    }
    try {
        onError(failure);
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "WebRequest: the error callback failed");
    }
}

// For failures that have no HTTP status to report; replies with an error status become an
// HttpWebRequestException in Send instead.
void NetworkFailure(const WebRequest::ErrorCallback& onError, const std::string& error) {
    TovuLogger::Error("WebRequest: Got error - " + error);
    ReportError(onError, NetworkWebRequestException(error));
}

// Sends the request and hands a successful reply's body to `onBody`; failures go to onError.
void Send(Engine::HttpRequest request, std::function<void(const std::string&)> onBody,
          WebRequest::ErrorCallback onError) {
    // This refusal and the next call onError before Send returns, so callers must be ready for the
    // callback to run inside their own call.
    if (g_client == nullptr) {
        NetworkFailure(onError, "no HTTP client is configured");
        return;
    }
    if (!Engine::IsHttpUrl(request.url)) {
        // Only web addresses are fetched; the rest of the address is not echoed (it may carry secrets).
        NetworkFailure(onError, "refused address scheme '" + Engine::UrlScheme(request.url) + "'");
        return;
    }
    Info("Sending request - " + request.url);
    // Copied because the request is moved away in the next statement, while the error line in the
    // reply handler still needs the address.
    const std::string url = request.url;
    g_client->Send(std::move(request))
        .Then(
            [onBody, onError, url](const Engine::HttpResponse& response) {
                // Tested before the HTTP status, which means something only if a reply arrived.
                if (response.isNetworkError() || !response.hasReply()) {
                    NetworkFailure(onError, response.error);
                    return;
                }
                if (response.isHttpError()) {
                    TovuLogger::Error("WebRequest: Got error - " + response.error + " for request - " + url);
                    ReportError(onError, HttpWebRequestException(response.status, response.error));
                    return;
                }
                // An exception from the result handler is logged but not passed to onError: the
                // request itself succeeded, and the caller would otherwise hear both outcomes.
                try {
                    onBody(response.body);
                } catch (...) {
                    TovuLogger::Error(std::current_exception(), "WebRequest: the result callback failed");
                }
            },
            [onError](const std::exception_ptr& failure) {
                NetworkFailure(onError, Engine::DescribeException(failure));
            })
        .Done();
}

Engine::HttpRequest MakeRequest(Engine::HttpMethod method, std::string url,
                                const std::optional<WebRequest::StringMap>& headers, double timeoutSeconds) {
    Engine::HttpRequest request;
    request.method = method;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    if (headers) {
        for (const auto& [name, value] : *headers) {
            request.Header(name, value);
        }
    }
    return request;
}

}  // namespace

void WebRequest::Configure(Engine::HttpClient* client, const Engine::IImageDecoder* decoder) {
    g_client = client;
    g_decoder = decoder;
}

void WebRequest::Post(const std::string& url, const std::optional<std::string>& jsonBody,
                      ResultCallback onResult, ErrorCallback onError,
                      const std::optional<StringMap>& headers) {
    auto request = MakeRequest(Engine::HttpMethod::Post, url, headers, Timeout);
    // An absent body leaves the request's default untouched, whereas an empty string is set as
    // given.
    if (jsonBody) {
        request.body = *jsonBody;
    }
    Send(
        std::move(request),
        [onResult](const std::string& body) {
            Info("Got response - " + body);
            if (onResult) {
                onResult(body);
            }
        },
        std::move(onError));
}

void WebRequest::Get(const std::string& path, ResultCallback onResult, ErrorCallback onError,
                     const std::optional<StringMap>& queryParams, const std::optional<StringMap>& headers) {
    Send(
        MakeRequest(Engine::HttpMethod::Get, AppendQueryParamsToUrl(path, queryParams), headers, Timeout),
        [onResult](const std::string& body) {
            Info("Got response - " + body);
            if (onResult) {
                onResult(body);
            }
        },
        std::move(onError));
}

void WebRequest::DownloadImage(const std::string& url, ImageCallback onResult, ErrorCallback onError,
                               const std::optional<StringMap>& queryParams,
                               const std::optional<StringMap>& headers) {
    // Read when the download starts, so a later Configure does not affect it. The decoder has to
    // stay alive until the reply has been handled.
    const Engine::IImageDecoder* decoder = g_decoder;
    // The handler needs its own copy, as onError itself is moved into Send for the transport
    // failures.
    const ErrorCallback decodeError = onError;
    Send(
        MakeRequest(Engine::HttpMethod::Get, AppendQueryParamsToUrl(url, queryParams), headers, ImageTimeout),
        [onResult, decodeError, decoder](const std::string& body) {
            if (decoder == nullptr) {
                NetworkFailure(decodeError, "no image decoder is configured");
                return;
            }
            Engine::DecodedImage image;
            // Covers the decoding alone. An exception from onResult below is left to Send, which
            // logs it, and is not mistaken for a broken image.
            try {
                image = decoder->Decode(body, Engine::ImageDecodeLimits{});
            } catch (...) {
                const std::string why = Engine::DescribeException(std::current_exception());
                TovuLogger::Error("WebRequest: Got error - " + why);
                ReportError(decodeError, ::WebRequestException(why));
                return;
            }
            auto texture =
                std::make_shared<Engine::Texture2D>(image.width, image.height, std::move(image.pixels));
            if (onResult) {
                onResult(texture);
            }
        },
        std::move(onError));
}

std::string WebRequest::EscapeQueryText(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps c >> 4 between 0 and 15. A signed char would turn bytes from 0x80 up
    // into negative indexes into kHex. Text is escaped byte by byte: a blank (0x20) becomes %20,
    // and the UTF-8 pair 0xC3 0xA9 becomes %C3%A9.
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string WebRequest::AppendQueryParamsToUrl(const std::string& url,
                                               const std::optional<StringMap>& queryParams) {
    if (!queryParams) {
        return url;
    }
    // Each pair is closed with "&", the last one included: a = "1 2" gives "?a=1%202&". An empty
    // map still adds the "?", unlike an absent one.
    std::string out = url + "?";
    for (const auto& [key, value] : *queryParams) {
        out += EscapeQueryText(key) + "=" + EscapeQueryText(value) + "&";
    }
    return out;
}

}  // namespace Tovu::Utils

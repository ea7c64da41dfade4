#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Texture2D.h"
#include "engine/net/HttpClient.h"
#include "engine/net/IImageDecoder.h"
#include "server/web/WebRequestException.h"

namespace Tovu::Utils {

// Plain HTTP calls with callbacks: a JSON POST, a GET with query parameters and an image download, over the
// engine's HttpClient (so only http and https addresses are fetched, and callbacks run on the main thread
// when the client is polled). Failures never throw to the caller: they go to onError, or are only logged
// when there is none. Main thread only.
class WebRequest {
public:
    // Entries in the order they are sent.
    using StringMap = std::vector<std::pair<std::string, std::string>>;
    using ResultCallback = std::function<void(const std::string&)>;
    using ImageCallback = std::function<void(const std::shared_ptr<Engine::Texture2D>&)>;
    using ErrorCallback = std::function<void(const ::WebRequestException&)>;

    WebRequest() = delete;

    // Seconds a POST or GET may take.
    static int Timeout;
    // Seconds an image download may take: a stalled server must not keep the request for ever.
    static int ImageTimeout;

    // The client requests go through and the decoder of downloaded images. Both must outlive their use;
    // null clears them (requests then fail through onError).
    static void Configure(Engine::HttpClient* client, const Engine::IImageDecoder* decoder = nullptr);

    static void Post(const std::string& url, const std::optional<std::string>& jsonBody,
                     ResultCallback onResult, ErrorCallback onError = nullptr,
                     const std::optional<StringMap>& headers = std::nullopt);
    static void Get(const std::string& path, ResultCallback onResult, ErrorCallback onError = nullptr,
                    const std::optional<StringMap>& queryParams = std::nullopt,
                    const std::optional<StringMap>& headers = std::nullopt);
    static void DownloadImage(const std::string& url, ImageCallback onResult, ErrorCallback onError = nullptr,
                              const std::optional<StringMap>& queryParams = std::nullopt,
                              const std::optional<StringMap>& headers = std::nullopt);

    // The URL followed by "?" and "key=value&" for each entry, keys and values percent-encoded (everything
    // but letters, digits and "-_.~"), so a value cannot add parameters or change the path. No parameters:
    // the URL unchanged.
    static std::string AppendQueryParamsToUrl(const std::string& url,
                                              const std::optional<StringMap>& queryParams);
    static std::string EscapeQueryText(const std::string& text);
};

}  // namespace Tovu::Utils

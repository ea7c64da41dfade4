/*
 * Loads pictures by address, from a directory on disk when possible and over HTTP otherwise. Load
 * checks the scheme, tries the stored file, then joins a running download of the same address or
 * starts one; the reply's bytes are decoded first and written to disk only after that. The working
 * data sits in a State that the cache owns and the download handlers reference weakly, so they can
 * tell when the cache has gone. Nothing here takes a lock, so loads and the polling that completes
 * them belong on one thread.
 */
#include "engine/net/ImageCache.h"

#include <fstream>
#include <system_error>

#include "engine/device/Console.h"
#include "engine/net/Sha256.h"

namespace Tovu::Engine {

struct ImageCache::State {
    HttpClient& http;
    const IImageDecoder& decoder;
    std::filesystem::path directory;
    ImageCacheOptions options;
    // Keyed by the exact address. An entry is added only while its promise is pending and is
    // removed by the first step of either download handler.
    std::map<std::string, Promise<Image>> inFlight;

    State(HttpClient& h, const IImageDecoder& d, std::filesystem::path dir, ImageCacheOptions o)
        : http(h), decoder(d), directory(std::move(dir)), options(o) {}

    ImageDecodeLimits limits() const { return ImageDecodeLimits{options.maxWidth, options.maxHeight}; }

    std::string LimitText() const {
        return std::to_string(options.maxWidth) + "x" + std::to_string(options.maxHeight);
    }

    // Decodes and checks the result against the caps; throws ImageLoadException.
    Image Decode(std::string_view bytes) const {
        DecodedImage image;
        try {
            image = decoder.Decode(bytes, limits());
        } catch (const std::exception& e) {
            // The decoder's own exception is kept as the inner one, and its text is repeated in
            // the message.
            throw ImageLoadException(std::string("the picture could not be decoded: ") + e.what(),
                                     std::current_exception());
        } catch (...) {
            throw ImageLoadException("the picture could not be decoded", std::current_exception());
        }
        // A decoder may return without throwing and still give a buffer that does not fit its
        // stated size: a 3x2 RGBA picture needs exactly 24 bytes.
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() != image.ExpectedBytes()) {
            throw ImageLoadException("the picture decoder gave no usable pixels");
        }
        // The decoder was given the same limits but may ignore them, so the result is measured
        // again.
        if (image.width > options.maxWidth || image.height > options.maxHeight) {
            throw ImageLoadException("the picture is " + std::to_string(image.width) + "x" +
                                     std::to_string(image.height) + ", larger than the limit of " +
                                     LimitText());
        }
        // The picture is shared as const because several callers may hold the same one, and none
        // of them may change it for the others.
        return std::make_shared<const DecodedImage>(std::move(image));
    }

    // The stored picture, or null when there is none that reads; an unreadable file is removed.
    Image ReadCached(const std::filesystem::path& path) const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // Usually there is just no such file, which is an ordinary miss and gets no warning.
        if (ec) {
            return nullptr;
        }
        std::string bytes;
        // A file over maxBytes is not read at all. It leaves `bytes` empty, as a failed read or a
        // zero-length file does, and so ends in the removal below. This can happen when the
        // directory was filled under a larger limit.
        if (size <= options.maxBytes) {
            std::ifstream in(path, std::ios::binary);
            bytes.resize(static_cast<std::size_t>(size));
            if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
                bytes.clear();
            }
        }
        if (!bytes.empty()) {
            try {
                // Decode applies the current caps, so a file stored under wider ones is dropped
                // too. Its exception is swallowed because Load can still download the picture.
                return Decode(bytes);
            } catch (...) {
            }
        }
        std::filesystem::remove(path, ec);
        Console::Warning("ImageCache: dropped a cached picture that could not be read; fetching it again");
        return nullptr;
    }

    // Writes through a temporary file and a rename, so a crash never leaves half a picture under the key.
    void Store(const std::filesystem::path& path, const std::string& bytes) const {
        std::error_code ec;
        // An error here needs no check of its own: without the directory the file below cannot be
        // opened, and the stream test reports it.
        std::filesystem::create_directories(directory, ec);
        // The temporary file sits beside its target, so the rename stays within one file system.
        // Its ".part" ending never occurs in a key, so IsCached cannot take it for a finished
        // picture.
        std::filesystem::path temp = path;
        temp += ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Buffered bytes may fail to reach the disk only when flushed, so the file is closed
            // before the stream is tested.
            out.close();
            if (!out) {
                std::filesystem::remove(temp, ec);
                Console::Warning("ImageCache: could not store a downloaded picture in " + directory.string());
                return;
            }
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
            Console::Warning("ImageCache: could not store a downloaded picture in " + directory.string() +
                             ": " + ec.message());
        }
    }
};

ImageCache::ImageCache(HttpClient& http, const IImageDecoder& decoder, std::filesystem::path directory,
                       ImageCacheOptions options)
    : state_(std::make_shared<State>(http, decoder, std::move(directory), options)) {}

// Drops the cache's reference to State but cancels no request: downloads run on, and their
// handlers then find the weak reference expired.
ImageCache::~ImageCache() = default;

std::string ImageCache::KeyFor(const std::string& url) {
    return Sha256Hex(url);
}

std::filesystem::path ImageCache::PathFor(const std::string& url) const {
    return state_->directory / KeyFor(url);
}

// Looks only for the file, not at its content, so Load may still drop it and download again. A
// missing directory gives false, not an exception.
bool ImageCache::IsCached(const std::string& url) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFor(url), ec);
}

const std::filesystem::path& ImageCache::directory() const {
    return state_->directory;
}
const ImageCacheOptions& ImageCache::options() const {
    return state_->options;
}
std::size_t ImageCache::downloadsInFlight() const {
    return state_->inFlight.size();
}

Promise<ImageCache::Image> ImageCache::Load(const std::string& url) {
    if (!IsHttpUrl(url)) {
        // The address itself is not logged: it may carry a token in its query.
        const std::string scheme = UrlScheme(url);
        Console::Warning("ImageCache: refused to fetch a picture from a non-http(s) address (scheme \"" +
                         scheme + "\")");
        return Promise<Image>::Rejected(ImageLoadException(
            "only http and https pictures are fetched (scheme \"" + scheme + "\" refused)"));
    }
    State& state = *state_;
    const std::filesystem::path path = PathFor(url);
    // No decoded picture is kept in memory, so each load of a stored address reads and decodes the
    // file again, inside this call.
    if (Image cached = state.ReadCached(path)) {
        return Promise<Image>::Resolved(std::move(cached));
    }
    if (const auto it = state.inFlight.find(url); it != state.inFlight.end()) {
        return it->second;
    }

    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = url;
    request.timeoutSeconds = state.options.timeoutSeconds;
    request.maxResponseBytes = state.options.maxBytes;

    // A strong reference in the handlers would keep State in use after the cache is destroyed,
    // when the client and decoder it refers to may be gone as well.
    const std::weak_ptr<State> weak = state_;
    // Throws OperationCanceledException when the cache has gone; otherwise takes the download off the list.
    auto settleOn = [weak, url]() -> std::shared_ptr<State> {
        std::shared_ptr<State> s = weak.lock();
        if (!s) {
            throw OperationCanceledException("the image cache was destroyed during the download");
        }
        s->inFlight.erase(url);
        return s;
    };
    Promise<Image> result =
        state.http.Send(std::move(request))
            .Then(
                [settleOn, path](const HttpResponse& response) -> Image {
                    const std::shared_ptr<State> s = settleOn();
                    // Tested before isSuccess() because a network failure has status 0 and would
                    // otherwise be reported as "HTTP status 0".
                    if (response.isNetworkError()) {
                        throw ImageLoadException("the picture could not be downloaded: " + response.error);
                    }
                    if (!response.isSuccess()) {
                        throw ImageLoadException("the picture download failed with HTTP status " +
                                                 std::to_string(response.status));
                    }
                    // Decode throws on a bad picture, so Store is never reached with one. The
                    // downloaded bytes are stored, not the pixels, so a later load goes through
                    // the same checks.
                    Image image = s->Decode(response.body);
                    s->Store(path, response.body);
                    return image;
                },
                [settleOn](const std::exception_ptr& e) -> Image {
                    const std::shared_ptr<State> s = settleOn();
                    if (const auto* http = AsException<HttpRequestException>(e);
                        http != nullptr && http->failure() == HttpFailure::TooLarge) {
                        throw ImageLoadException("the picture is larger than the limit of " +
                                                     std::to_string(s->options.maxBytes) + " bytes",
                                                 e);
                    }
                    throw ImageLoadException("the picture could not be downloaded", e);
                });
    // If the promise has already settled, settleOn has had its turn, and an entry added now would
    // stay for good and hand this old result to later loads.
    if (result.IsPending()) {
        state.inFlight.emplace(url, result);
    }
    return result;
}

Promise<> ImageCache::Prefetch(const std::string& url) {
    return Load(url).Then([](const Image&) {});
}

}  // namespace Tovu::Engine

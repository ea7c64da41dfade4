#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Exception.h"
#include "engine/net/DecodedImage.h"
#include "engine/net/HttpClient.h"
#include "engine/net/IImageDecoder.h"

namespace Tovu::Engine {

// Why a remote picture could not be had; the inner exception, when set, is the underlying failure.
TOVU_DECLARE_EXCEPTION(ImageLoadException, Exception);

struct ImageCacheOptions {
    // Largest download (and cached file) accepted.
    std::size_t maxBytes = 8 * 1024 * 1024;
    int maxWidth = 4096;
    int maxHeight = 4096;
    // For one download; 0 waits without a limit.
    double timeoutSeconds = 60;
};

// Downloads remote pictures and keeps them in a cache directory on the device. A cached picture is read from
// disk without touching the network. A file is named by the SHA-256 (hex) of the exact address, so no part
// of an address ever becomes a path. Only pictures that decoded within the caps are stored, and a stored file
// that no longer decodes is dropped and fetched again. Only http and https addresses are fetched.
//
// The HttpClient and the decoder must outlive the cache. Destroying the cache with downloads in flight is
// safe: their promises reject with OperationCanceledException when the downloads end, and nothing is stored.
class ImageCache {
public:
    using Image = std::shared_ptr<const DecodedImage>;

    ImageCache(HttpClient& http, const IImageDecoder& decoder, std::filesystem::path directory,
               ImageCacheOptions options = {});
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The picture at `url`: from the cache at once when stored, else downloaded, checked, decoded and stored.
    // Rejects with ImageLoadException (the address refused, the download failed, too large, not a picture).
    // Loads of one address while its download runs share that download.
    Promise<Image> Load(const std::string& url);
    // Fetches the picture into the cache ahead of use; settles as Load does.
    Promise<> Prefetch(const std::string& url);

    bool IsCached(const std::string& url) const;
    // directory / SHA-256 hex of the address.
    std::filesystem::path PathFor(const std::string& url) const;
    static std::string KeyFor(const std::string& url);

    const std::filesystem::path& directory() const;
    const ImageCacheOptions& options() const;
    std::size_t downloadsInFlight() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Tovu::Engine

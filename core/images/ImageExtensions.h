#pragma once

#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/data/Texture2D.h"

namespace Tovu::Engine {
class Image;
class ImageCache;
}  // namespace Tovu::Engine

namespace Tovu::Extensions {

// Pictures for user-interface images: remote ones (profile pictures) through the process-wide image cache,
// and built-in ones from the resources.
//
// The app makes one Engine::ImageCache at start (over its HttpClient, the renderer's decoder and a cache
// folder) and hands it over with UseCache; it calls UseCache(nullptr) before that cache goes. Tests do the
// same with a cache over a FakeHttpTransport.
//
// A remote load: only http and https addresses are fetched. The picture is shown in the image when it
// arrives, fading in from transparent to the image's alpha. When the load fails (address refused, no cache,
// download or decode failed) a warning is logged, with the address cut to scheme, host and path so that no
// query (which may carry a token) reaches the log; the error placeholder is then shown when one is given,
// else the image keeps what it showed. Either way the promise resolves once, when the picture or the
// placeholder is in place (the fade then runs on its own): callers cannot tell success from failure. It
// rejects only for a null image. A newer load into the same image (or SetFromResources) supersedes an older
// one that is still running: the older one's result is dropped and its promise resolves. An image destroyed
// during its load is left alone. Main thread only.
class ImageExtensions {
public:
    ImageExtensions() = delete;

    static constexpr float kFadeSeconds = 0.1f;

    // The cache remote loads go through; null (the start) makes every remote load fail.
    static void UseCache(Engine::ImageCache* cache);
    static Engine::ImageCache* cache();

    // The picture at `url` into `image` with a 0.1 s fade-in; `placeholder` (optional) is shown when the
    // load fails.
    static Engine::Promise<> Load(Engine::Image* image, const std::string& url,
                                  std::shared_ptr<Engine::Texture2D> placeholder = nullptr);
    // The same, shown at once and with no error placeholder.
    static Engine::Promise<> LoadWithoutFade(Engine::Image* image, const std::string& url);
    // The sprite (or texture) at the resource path `path` into `image`. Found: the image's object is
    // activated, the sprite set and the image sized to it. Missing: the image's object is deactivated when
    // hideOnMissing, else the image is left as it is.
    static void SetFromResources(Engine::Image* image, const std::string& path, bool hideOnMissing = true);

    // How an address appears in log lines: scheme, host and path of an http(s) address, without user
    // information, query or fragment; other addresses only by their kind.
    static std::string AddressForLog(const std::string& url);
};

}  // namespace Tovu::Extensions

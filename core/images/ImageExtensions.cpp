#include "core/images/ImageExtensions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <unordered_map>

#include "core/logger/TovuLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetDatabase.h"
#include "engine/net/ImageCache.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Extensions {

using Core::Logger::TovuLogger;
using Engine::Image;
using Engine::Promise;
using Engine::Ref;
using Engine::Sprite;
using Engine::Texture2D;

namespace {

Engine::ImageCache* g_cache = nullptr;
std::uint64_t g_lastRequest = 0;

// What a loading image is doing: the newest request into it, and the fade that request started.
struct TargetState {
    Ref<Image> image;
    std::uint64_t request = 0;
    Engine::Tween fade;
    float alpha = 1;  // the alpha the fade runs to
};

std::unordered_map<int, TargetState>& Targets() {
    static std::unordered_map<int, TargetState> targets;
    return targets;
}

void ForgetDeadTargets() {
    std::erase_if(Targets(), [](const auto& entry) { return !entry.second.image.IsAlive(); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The scheme before "://", lower-cased; "" when the address has none.
std::string SchemeOf(const std::string& url) {
    const auto end = url.find("://");
    if (end == std::string::npos || end == 0) {
        return {};
    }
    const std::string scheme = url.substr(0, end);
    const bool plain = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    return plain ? Lower(scheme) : std::string();
}

bool IsFetchable(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    return scheme == "http" || scheme == "https";
}

// Stops a fade of the image that is still running and puts its alpha where the fade was taking it. Killing
// the fade may erase the image's entry (its kill handler does so when it belongs to the newest request), so
// callers look the entry up again afterwards.
void StopFade(int id, Image& image) {
    auto it = Targets().find(id);
    if (it == Targets().end()) {
        return;
    }
    Engine::Tween fade = it->second.fade;
    const float alpha = it->second.alpha;
    it->second.fade = Engine::Tween();
    if (fade.IsActive()) {
        fade.Kill();
        Engine::Color c = image.color();
        c.a = alpha;
        image.set_color(c);
    }
}

void Show(int id, std::uint64_t request, Image& image, std::shared_ptr<Sprite> sprite, float fadeSeconds) {
    StopFade(id, image);
    image.set_sprite(std::move(sprite));
    Engine::TweenManager* tweens = nullptr;
    if (fadeSeconds > 0) {
        try {
            tweens = &Engine::Tweens::Current();
        } catch (const Engine::InvalidOperationException&) {
            // No engine runs: the picture is shown without a fade.
        }
    }
    if (tweens == nullptr) {
        Targets().erase(id);
        return;
    }
    TargetState& state = Targets()[id];
    state.image = &image;
    state.request = request;
    state.alpha = image.color().a;
    Engine::Color c = image.color();
    c.a = 0;
    image.set_color(c);
    Ref<Image> target(&image);
    state.fade = tweens
                     ->ToAlpha([target] { return target->color(); },
                               [target](Engine::Color v) { target->set_color(v); }, state.alpha, fadeSeconds)
                     .SetTarget(&image)
                     .OnKill([id, request] {
                         auto it = Targets().find(id);
                         if (it != Targets().end() && it->second.request == request) {
                             Targets().erase(it);
                         }
                     });
}

std::shared_ptr<Sprite> SpriteFromPicture(const Engine::ImageCache::Image& picture) {
    if (!picture || picture->ExpectedBytes() == 0 || picture->pixels.size() != picture->ExpectedBytes()) {
        throw Engine::ImageLoadException("the picture has no usable pixels");
    }
    auto texture = std::make_shared<Texture2D>(picture->width, picture->height, picture->pixels);
    texture->set_name("RemoteImage");
    return Sprite::Create(std::move(texture), "RemoteImage");
}

void LogFailure(const std::string& url, const std::exception_ptr& failure) {
    TovuLogger::Warn("Remote picture not shown (" + ImageExtensions::AddressForLog(url) +
                     "): " + Engine::DescribeException(failure));
}

// Settles one request: shows the picture, or after a failure the placeholder, unless the image is gone or a
// newer request owns it. Never throws.
void Complete(const Ref<Image>& target, int id, std::uint64_t request, const std::string& url,
              const Engine::ImageCache::Image& picture, std::exception_ptr failure, float fadeSeconds,
              const std::shared_ptr<Texture2D>& placeholder) {
    try {
        std::shared_ptr<Sprite> sprite;
        if (!failure) {
            try {
                sprite = SpriteFromPicture(picture);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure) {
            LogFailure(url, failure);
        }
        auto it = Targets().find(id);
        const bool newest = it != Targets().end() && it->second.request == request;
        Image* image = target.Get();
        if (!newest || image == nullptr) {
            if (newest) {
                Targets().erase(it);
            }
            return;
        }
        if (!sprite && placeholder) {
            sprite = Sprite::Create(placeholder, "Placeholder");
            fadeSeconds = 0;
        }
        if (!sprite) {
            Targets().erase(it);
            return;
        }
        Show(id, request, *image, std::move(sprite), fadeSeconds);
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "Remote picture could not be shown");
        Targets().erase(id);
    }
}

Promise<> Request(Image* image, const std::string& url, float fadeSeconds,
                  std::shared_ptr<Texture2D> placeholder) {
    if (image == nullptr) {
        return Promise<>::Rejected(Engine::ArgumentNullException("ImageExtensions: the image is null"));
    }
    ForgetDeadTargets();
    const int id = image->GetInstanceID();
    const std::uint64_t request = ++g_lastRequest;
    TargetState& state = Targets()[id];
    state.image = image;
    state.request = request;

    Promise<Engine::ImageCache::Image> fetch;
    if (!IsFetchable(url)) {
        fetch = Promise<Engine::ImageCache::Image>::Rejected(
            Engine::ImageLoadException("only http and https pictures are fetched"));
    } else if (g_cache == nullptr) {
        fetch = Promise<Engine::ImageCache::Image>::Rejected(
            Engine::InvalidOperationException("no image cache is in use"));
    } else {
        try {
            fetch = g_cache->Load(url);
        } catch (...) {
            fetch = Promise<Engine::ImageCache::Image>::Rejected(std::current_exception());
        }
    }
    Ref<Image> target(image);
    return fetch.Then(
        [target, id, request, url, fadeSeconds, placeholder](const Engine::ImageCache::Image& picture) {
            Complete(target, id, request, url, picture, nullptr, fadeSeconds, placeholder);
        },
        [target, id, request, url, fadeSeconds, placeholder](const std::exception_ptr& failure) {
            Complete(
                target, id, request, url, nullptr,
                failure ? failure : std::make_exception_ptr(Engine::ImageLoadException("the load failed")),
                fadeSeconds, placeholder);
        });
}

}  // namespace

void ImageExtensions::UseCache(Engine::ImageCache* cache) {
    g_cache = cache;
}

Engine::ImageCache* ImageExtensions::cache() {
    return g_cache;
}

Promise<> ImageExtensions::Load(Image* image, const std::string& url,
                                std::shared_ptr<Texture2D> placeholder) {
    return Request(image, url, kFadeSeconds, std::move(placeholder));
}

Promise<> ImageExtensions::LoadWithoutFade(Image* image, const std::string& url) {
    return Request(image, url, 0, nullptr);
}

void ImageExtensions::SetFromResources(Image* image, const std::string& path, bool hideOnMissing) {
    if (image == nullptr) {
        return;
    }
    std::shared_ptr<Engine::Object> asset = Engine::AssetDatabase::Shared().Load(path);
    std::shared_ptr<Sprite> sprite = std::dynamic_pointer_cast<Sprite>(asset);
    if (!sprite) {
        if (auto texture = std::dynamic_pointer_cast<Texture2D>(asset);
            texture && texture->width() > 0 && texture->height() > 0) {
            sprite = Sprite::Create(texture, texture->name());
        }
    }
    if (!sprite) {
        if (hideOnMissing) {
            image->gameObject()->SetActive(false);
        }
        return;
    }
    // A remote load still running into this image must not replace the built-in picture when it ends.
    StopFade(image->GetInstanceID(), *image);
    Targets().erase(image->GetInstanceID());
    image->gameObject()->SetActive(true);
    image->set_sprite(std::move(sprite));
    image->SetNativeSize();
}

std::string ImageExtensions::AddressForLog(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") {
        return scheme.empty() || scheme.size() > 16 ? "an address that is not http or https"
                                                    : "an address of scheme " + scheme;
    }
    std::string rest = url.substr(url.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const auto pathStart = rest.find('/');
    std::string authority = rest.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? std::string() : rest.substr(pathStart);
    if (const auto at = authority.rfind('@'); at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    std::string out = scheme + "://" + authority + path;
    constexpr std::size_t kMaxLength = 200;
    if (out.size() > kMaxLength) {
        out = out.substr(0, kMaxLength) + "...";
    }
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            c = '?';
        }
    }
    return out;
}

}  // namespace Tovu::Extensions

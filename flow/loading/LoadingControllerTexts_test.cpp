// The loading sequence's texts, the guest pictures it caches ahead and its progress.
#include "flow/loading/LoadingController.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/images/ImageExtensions.h"
#include "engine/device/Prefs.h"
#include "engine/net/ImageCache.h"
#include "engine/time/Time.h"
#include "flow/loading/LoadingControllerTest.h"
#include "flow/loading/LoadingTestSupport.h"
#include "server/config/RemoteConfigKeys.h"

namespace Tovu::Loading {
namespace {

using Error::ErrorEventArgs;
using Handle = ErrorEventArgs::ErrorHandle;
using State = LoadingController::State;
using StepList = std::vector<std::string>;
using Testing::LoadingControllerTest;

// A remote dictionary takes over only if it can be read. An absent key, an empty value and broken
// JSON each leave the local texts in place, and none of them stops the start.
TEST_F(LoadingControllerTest, TheRemoteTextDictionaryReplacesTheTextsOnlyWhenThereIsOne) {
    const std::string key(Services::RemoteConfigKeys::TextsDictionary);
    struct Case {
        const char* name;
        // No value means that the key is absent from the configuration, which is a different case
        // from a key with an empty string.
        std::optional<std::string> remote;
        bool replaced;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", std::string(), false},
        {"not json", std::string("{broken"), false},
        {"a table",
         std::string(R"({"items":[{"id":"Login","items":[{"key":"loading_text_one","value":"Uno"}]}]})"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted remote table is stored under this key. A copy left by an earlier row or run
        // would make the HasKey check below pass or fail for the wrong reason.
        Engine::Prefs::DeleteKey(dictionary->storedSettingsKey);
        dictionary->LoadFromJson(
            R"({"items":[{"id":"Login","items":[{"key":"loading_text_one","value":"One"}]}]})");
        config->values.erase(key);
        if (c.remote) {
            config->values[key] = *c.remote;
        }
        // The previous round leaves the state at Loading, in which a newly opened scene does
        // nothing. Every round therefore begins as a process start.
        LoadingController::ResetStateForTests();
        facebook->init = Engine::Promise<>::Resolved();
        OpenLoadingScene();
        EXPECT_EQ(dictionary->GetValue("Login", "loading_text_one").value_or(""), c.replaced ? "Uno" : "One");
        EXPECT_EQ(Engine::Prefs::HasKey(dictionary->storedSettingsKey), c.replaced);
        EXPECT_EQ(progress->value, 100) << "the start goes on either way";
    }
}

// The image cache needs a decoder to be constructed. This test looks only at the requests sent, so
// a call to Decode would be a surprise and throws.
class NullDecoder final : public Engine::IImageDecoder {
public:
    Engine::DecodedImage Decode(std::string_view, const Engine::ImageDecodeLimits&) const override {
        throw Engine::FormatException("not decoded in this test");
    }
};

TEST_F(LoadingControllerTest, GuestPicturesAreCachedAheadOnlyWhenTheConfigurationNamesSome) {
    const std::string key(Services::RemoteConfigKeys::GuestAvatars);
    const auto dir =
        std::filesystem::temp_directory_path() / ("tovu-loading-avatars-" + std::to_string(::getpid()));
    // Declared outside the block because the cache refers to it and has to be destroyed first.
    NullDecoder decoder;
    {
        auto http = std::make_unique<Engine::FakeHttpTransport>();
        // Taken before the transport moves into the client, which owns it from then on; the
        // pointer is valid only as long as avatarHttp lives.
        auto* avatarTransport = http.get();
        Engine::HttpClient avatarHttp(std::move(http));
        Engine::ImageCache cache(avatarHttp, decoder, dir);
        Extensions::ImageExtensions::UseCache(&cache);
        facebook->init.Resolve();

        config->values[key] = R"({"guestAvatarsUrls":[]})";
        OpenLoadingScene();
        EXPECT_TRUE(avatarTransport->requests().empty());

        LoadingController::ResetStateForTests();
        config->values[key] = R"({"guestAvatarsUrls":["https://pics.test/a.png","https://pics.test/b.png"]})";
        OpenLoadingScene();
        // One request for each address, in the order of the list. The empty list before it sent
        // none.
        ASSERT_EQ(avatarTransport->requests().size(), 2u);
        EXPECT_EQ(avatarTransport->requests()[0].url, "https://pics.test/a.png");
        EXPECT_EQ(avatarTransport->requests()[1].url, "https://pics.test/b.png");
        // The cache is installed process-wide by pointer, so it has to be taken out before the
        // block ends and destroys it.
        Extensions::ImageExtensions::UseCache(nullptr);
    }
    // The cache went with the downloads in flight: their cancellation is not worth a warning.
    const auto warnings = capture->Console(Engine::LogType::Warning);
    // Both downloads are still unanswered when the cache goes, so their cancellation reaches the
    // controller's failure handling.
    EXPECT_TRUE(std::none_of(warnings.begin(), warnings.end(), [](const std::string& line) {
        return line.find("guest picture") != std::string::npos;
    }));
    std::filesystem::remove_all(dir);
}

TEST_F(LoadingControllerTest, UpdateProgressTruncates) {
    facebook->init.Resolve();
    OpenLoadingScene();
    // Rounding would give 43 here; the fraction is dropped instead.
    controller->UpdateProgress(42.9f);
    EXPECT_EQ(progress->value, 42);
}

}  // namespace
}  // namespace Tovu::Loading

/*
 * Carries a test picture along the whole loading path: MakePicture builds the bytes, Serve queues
 * them as a reply, the client fetches them when polled, and the cache turns them into an image
 * with TestDecoder. The fixture also installs its cache and a recording crash reporter as
 * process-wide current ones. Its destructor takes both out again, so one test's objects are not
 * reached from the next.
 */
#pragma once

// Shared pieces of this folder's tests (included only by *_test.cpp files): an engine with an image cache
// over a fake HTTP transport, polled every frame, and a made-up picture format.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/images/ImageExtensions.h"
#include "core/logger/TovuLogger.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/IImageDecoder.h"
#include "engine/net/ImageCache.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::ImagesTesting {

// "TIMG <w> <h>\n" then w*h RGBA pixels; pixel bytes count up from `seed`.
inline std::string MakePicture(int w, int h, std::uint8_t seed = 7) {
    // MakePicture(2, 1) gives the header "TIMG 2 1" with its line end, then 8 bytes counting from
    // 7 to 14. Past 255 the cast wraps the count round to 0.
    std::string bytes = "TIMG " + std::to_string(w) + " " + std::to_string(h) + "\n";
    for (int i = 0; i < w * h * 4; ++i) {
        bytes.push_back(static_cast<char>(seed + i));
    }
    return bytes;
}

class TestDecoder : public Engine::IImageDecoder {
public:
    Engine::DecodedImage Decode(std::string_view bytes, const Engine::ImageDecodeLimits&) const override {
        std::istringstream in{std::string(bytes)};
        std::string magic;
        Engine::DecodedImage image;
        // Taking exactly one line end here leaves the read position on the first pixel byte:
        // offset 9 for a 2 by 1 picture.
        if (!(in >> magic >> image.width >> image.height) || magic != "TIMG" || in.get() != '\n') {
            throw Engine::FormatException("not a TIMG picture");
        }
        const auto offset = static_cast<std::size_t>(in.tellg());
        // The sizes are tested for being positive before ExpectedBytes is used. The comparison is
        // exact, so surplus bytes are refused like missing ones.
        if (image.width <= 0 || image.height <= 0 || bytes.size() - offset != image.ExpectedBytes()) {
            throw Engine::FormatException("truncated TIMG picture");
        }
        image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
        return image;
    }
};

class RemoteImageTest : public testing::Test {
protected:
    // Members are initialised in the order they are declared, not as listed here: dir_ and the
    // transport, client and decoder must stay declared before the cache built from them. The
    // process id and test name keep tests running side by side in separate directories.
    RemoteImageTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("tovu-remote-images-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name())),
          transport(new Engine::FakeHttpTransport()),
          http(std::unique_ptr<Engine::IHttpTransport>(transport)),
          cache(http, decoder, dir_ / "images") {
        // Files left by an earlier run under the same name would otherwise be there when the test
        // starts.
        std::filesystem::remove_all(dir_);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        crash = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash);
        Extensions::ImageExtensions::UseCache(&cache);
        h.engine().AddFramePoller("http", [this] { http.Poll(); });
        h.scene();
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
    }
    ~RemoteImageTest() override {
        // This body runs before the members are destroyed, so ImageExtensions lets go of the cache
        // while it still exists.
        Extensions::ImageExtensions::UseCache(nullptr);
        Platform::CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        std::filesystem::remove_all(dir_);
    }

    void Serve(const std::string& url, const std::string& body, long status = 200) {
        transport->EnqueueReply(Engine::HttpMethod::Get, url, status, body);
    }
    // Crash-log lines that contain `text`.
    int LinesWith(const std::string& text) const {
        // Counts lines, not occurrences: a line holding the text twice adds one.
        int n = 0;
        for (const auto& line : crash->lines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    std::filesystem::path dir_;

protected:
    Engine::EngineHarness h;
    // Owned by http through the unique_ptr made in the constructor; this plain pointer is for
    // queueing replies and reading requests.
    Engine::FakeHttpTransport* transport;
    Engine::HttpClient http;
    TestDecoder decoder;
    Engine::ImageCache cache;
    std::shared_ptr<Platform::RecordingCrashReporter> crash;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace Tovu::ImagesTesting

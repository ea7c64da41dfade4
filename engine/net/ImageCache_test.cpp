/*
 * Runs the cache against a loopback HTTP server, a real temporary directory and a small made-up
 * picture format, covering storage, refusals, limits, damaged files, shared downloads and
 * destruction in mid-download. Downloads move only when the client is polled, so the fixture's
 * Await helpers poll until a promise settles. Tests then compare the promise with the server's
 * request count and the files on disk. The last test uses a fake transport instead, to decide
 * exactly when the reply arrives.
 */
#include "engine/net/ImageCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/device/Console.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/net/NetTestSupport.h"
#include "engine/net/Sha256.h"

namespace Tovu::Engine {
namespace {

using Reply = LoopbackHttpServer::Reply;
using NetTest::PollUntil;
using ::testing::HasSubstr;
using ::testing::Not;

// A made-up picture format for tests: "TIMG <w> <h>\n" then w*h RGBA pixels.
std::string MakePicture(int w, int h, std::uint8_t seed = 7) {
    std::string bytes = "TIMG " + std::to_string(w) + " " + std::to_string(h) + "\n";
    // Pixel bytes count up from the seed and wrap at 256. MakePicture(3, 2) is "TIMG 3 2\n"
    // followed by 24 bytes, the first of them 7.
    for (int i = 0; i < w * h * 4; ++i) {
        bytes.push_back(static_cast<char>(seed + i));
    }
    return bytes;
}

// Decodes the MakePicture format strictly, so that each kind of bad input fails with its own
// message, and counts calls so a test can tell how often the cache decoded.
class TestDecoder : public IImageDecoder {
public:
    DecodedImage Decode(std::string_view bytes, const ImageDecodeLimits& limits) const override {
        ++calls;
        std::istringstream in{std::string(bytes)};
        std::string magic;
        DecodedImage image;
        // get() takes exactly one newline. Skipping white space with >> instead could swallow
        // pixel bytes that happen to look like blanks.
        if (!(in >> magic >> image.width >> image.height) || magic != "TIMG" || in.get() != '\n') {
            throw FormatException("not a TIMG picture");
        }
        // Checked from the header alone, before the pixel bytes are measured or copied.
        if (image.width > limits.maxWidth || image.height > limits.maxHeight) {
            throw ArgumentOutOfRangeException("picture over the limits");
        }
        const auto offset = static_cast<std::size_t>(in.tellg());
        // The rest must match exactly, so both missing and surplus bytes fail: "TIMG 2 2\ntrunc"
        // has 5 bytes after its header where 16 are needed.
        if (image.width <= 0 || image.height <= 0 || bytes.size() - offset != image.ExpectedBytes()) {
            throw FormatException("truncated TIMG picture");
        }
        image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
        return image;
    }
    // Mutable because Decode is const in the interface.
    mutable int calls = 0;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run in parallel out of each other's files.
        // The directory is only named here, not created, so a cache has to create both levels
        // itself when it first stores something.
        dir = std::filesystem::temp_directory_path() /
              ("tovu-image-cache-" + std::to_string(::getpid()) + "-" + info->name()) / "images";
        std::filesystem::remove_all(dir.parent_path());
    }
    ~ImageCacheTest() override { std::filesystem::remove_all(dir.parent_path()); }

    // Polls the fixture's own client, so it only suits promises from a cache built on `http`. A
    // failure is recorded and null returned; callers that go on to use the picture have to allow
    // for that.
    ImageCache::Image Await(const Promise<ImageCache::Image>& p) {
        EXPECT_TRUE(PollUntil(http, [&] { return !p.IsPending(); }));
        EXPECT_TRUE(p.IsResolved()) << DescribeException(p.error());
        return p.IsResolved() ? p.value() : nullptr;
    }
    std::exception_ptr AwaitFailure(const Promise<ImageCache::Image>& p) {
        EXPECT_TRUE(PollUntil(http, [&] { return !p.IsPending(); }));
        EXPECT_TRUE(p.IsRejected());
        return p.error();
    }
    // Counts every entry, so a leftover ".part" file would show up as well. A directory that was
    // never created counts as empty.
    std::size_t FilesInCache() const {
        std::error_code ec;
        if (!std::filesystem::exists(dir, ec)) {
            return 0;
        }
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    }

    std::filesystem::path dir;
    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    // Caches are locals of the tests and go before both the client and the decoder, as they must.
    LoopbackHttpServer server;
    HttpClient http;
    TestDecoder decoder;
};

TEST_F(ImageCacheTest, DownloadsOnceThenServesFromDiskWithoutTheNetwork) {
    const std::string picture = MakePicture(3, 2);
    server.Route("/avatar.png?size=64", Reply::Ok(picture));
    const std::string url = server.Url("/avatar.png?size=64");
    ImageCache cache(http, decoder, dir);
    EXPECT_FALSE(cache.IsCached(url));

    const ImageCache::Image first = Await(cache.Load(url));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 3);
    EXPECT_EQ(first->height, 2);
    ASSERT_EQ(first->pixels.size(), 24u);
    EXPECT_EQ(first->pixels[0], 7);
    EXPECT_EQ(server.CountFor("/avatar.png?size=64"), 1u);
    EXPECT_TRUE(cache.IsCached(url));
    // The file holds the downloaded bytes unchanged, header included, not the decoded pixels.
    EXPECT_EQ(ReadFile(cache.PathFor(url)), picture);

    // From disk, settled inside the call: no poll, no request.
    const Promise<ImageCache::Image> again = cache.Load(url);
    ASSERT_TRUE(again.IsResolved());
    EXPECT_EQ(again.value()->pixels, first->pixels);

    // A new cache over the same directory (the next start of the game) finds it too.
    ImageCache restarted(http, decoder, dir);
    EXPECT_TRUE(restarted.Load(url).IsResolved());
    // Gives a request started by mistake a chance to go out before the server's count is read.
    http.Poll();
    EXPECT_EQ(server.CountFor("/avatar.png?size=64"), 1u);
}

TEST_F(ImageCacheTest, TheCacheFileIsNamedByTheSha256OfTheAddress) {
    // Fixed digests pin down Sha256Hex itself; the checks below only compare the cache's naming
    // with that same function.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    ImageCache cache(http, decoder, dir);
    // The "../" parts would climb out of the directory if the address were used as a path; hashed,
    // the result is one plain file name directly under it.
    const std::string url = "https://cdn.example.com/a/../../etc/passwd?x=1";
    EXPECT_EQ(ImageCache::KeyFor(url), Sha256Hex(url));
    EXPECT_EQ(cache.PathFor(url), dir / Sha256Hex(url));
    // The query is part of the key, so addresses that differ only there get separate files.
    EXPECT_NE(ImageCache::KeyFor("https://h/p?a=1"), ImageCache::KeyFor("https://h/p?a=2"));

    server.Route("/p", Reply::Ok(MakePicture(1, 1)));
    Await(cache.Load(server.Url("/p")));
    ASSERT_EQ(FilesInCache(), 1u);
    EXPECT_EQ(std::filesystem::directory_iterator(dir)->path().filename().string(),
              Sha256Hex(server.Url("/p")));
}

TEST_F(ImageCacheTest, OnlyHttpAndHttpsAreFetchedAndRefusalsAreLoggedWithoutTheAddress) {
    RecordingConsoleSink sink;
    ImageCache cache(http, decoder, dir);
    for (const char* url : {"file:///home/user/secret-token-123.png", "ftp://h/secret-token-123.png",
                            "javascript:secret-token-123", "data:image/png;base64,secret-token-123"}) {
        const Promise<ImageCache::Image> p = cache.Load(url);
        // The refusal happens inside Load, so the promise is already rejected without any polling.
        ASSERT_TRUE(p.IsRejected()) << url << " is refused at once";
        EXPECT_TRUE(IsException<ImageLoadException>(p.error()));
        EXPECT_THAT(DescribeException(p.error()), HasSubstr("only http and https"));
    }
    const auto warnings = sink.Texts(LogType::Warning);
    // One warning for each of the four refused addresses. Each names the scheme but must not
    // contain the marker text planted in every address.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_THAT(warnings[0], HasSubstr("\"file\""));
    for (const auto& w : warnings) {
        EXPECT_THAT(w, Not(HasSubstr("secret-token-123")));
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(FilesInCache(), 0u);
}

TEST_F(ImageCacheTest, FailuresRejectAndStoreNothing) {
    // The limits are small so that each reply breaks one rule: 5000 bytes is over 4096, while the
    // 17x1 picture is only 78 bytes and fails on its width alone.
    ImageCacheOptions options;
    options.maxBytes = 4096;
    options.maxWidth = 16;
    options.maxHeight = 16;
    ImageCache cache(http, decoder, dir, options);
    server.Route("/big-file", Reply::Ok(std::string(5000, 'x')));
    server.Route("/wide", Reply::Ok(MakePicture(17, 1)));
    server.Route("/garbage", Reply::Ok("<html>not a picture</html>"));
    // The body is a valid picture, so only the 404 status can be the reason for the rejection.
    server.Route("/missing", Reply::Status(404, "Not Found", MakePicture(1, 1)));
    server.Route("/reset", [] {
        Reply r;
        r.kind = Reply::Kind::ResetMidBody;
        r.body = MakePicture(8, 8);
        // The full picture is 265 bytes, so a reset after 20 leaves it far from complete.
        r.resetAfter = 20;
        return r;
    }());

    struct Case {
        std::string url;
        const char* message;
    };
    const Case cases[] = {
        {server.Url("/big-file"), "larger than the limit of 4096 bytes"},
        {server.Url("/wide"), "picture over the limits"},  // the decoder refuses it from its header
        {server.Url("/garbage"), "could not be decoded: not a TIMG picture"},
        {server.Url("/missing"), "HTTP status 404"},
        {server.Url("/reset"), "could not be downloaded"},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x",
         "could not be downloaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::exception_ptr e = AwaitFailure(cache.Load(c.url));
        ASSERT_TRUE(IsException<ImageLoadException>(e)) << DescribeException(e);
        EXPECT_THAT(AsException<ImageLoadException>(e)->Message(), HasSubstr(c.message));
        EXPECT_FALSE(cache.IsCached(c.url));
    }
    // The address is loaded a second time after its first failure, which also shows that a failed
    // download does not block a new try. The inner exception must still tell the exact kind of
    // failure.
    const std::exception_ptr tooLarge = AwaitFailure(cache.Load(server.Url("/big-file")));
    const auto* inner = AsException<HttpRequestException>(InnerOf(tooLarge));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->failure(), HttpFailure::TooLarge);
    EXPECT_EQ(FilesInCache(), 0u);
    EXPECT_EQ(cache.downloadsInFlight(), 0u);
}

// A decoder that ignores the limits: the cache checks the result itself.
class CarelessDecoder : public IImageDecoder {
public:
    DecodedImage Decode(std::string_view bytes, const ImageDecodeLimits&) const override {
        // Limits of 1048576 on each side replace the caller's, so TestDecoder's own check cannot
        // fire and the cache's check is the one tested.
        return inner.Decode(bytes, ImageDecodeLimits{1 << 20, 1 << 20});
    }
    TestDecoder inner;
};

TEST_F(ImageCacheTest, DimensionCapsHoldEvenWhenTheDecoderIgnoresThem) {
    CarelessDecoder careless;
    ImageCacheOptions options;
    options.maxWidth = 4;
    options.maxHeight = 4;
    ImageCache cache(http, careless, dir, options);
    // 2x5 fits the width cap of 4 but not the height cap of 4. The 4x4 picture lies exactly on
    // both caps and has to pass.
    server.Route("/tall", Reply::Ok(MakePicture(2, 5)));
    server.Route("/fits", Reply::Ok(MakePicture(4, 4)));
    const std::exception_ptr e = AwaitFailure(cache.Load(server.Url("/tall")));
    EXPECT_THAT(DescribeException(e), HasSubstr("2x5, larger than the limit of 4x4"));
    EXPECT_FALSE(cache.IsCached(server.Url("/tall")));
    EXPECT_EQ(Await(cache.Load(server.Url("/fits")))->width, 4);
}

TEST_F(ImageCacheTest, AnUnreadableCachedFileIsDroppedAndFetchedAgain) {
    RecordingConsoleSink sink;
    server.Route("/pic", Reply::Ok(MakePicture(2, 2)));
    const std::string url = server.Url("/pic");
    ImageCache cache(http, decoder, dir);
    // The cache creates its directory only when it stores something, so the damaged file needs it
    // made beforehand.
    std::filesystem::create_directories(dir);
    std::ofstream(cache.PathFor(url), std::ios::binary) << "TIMG 2 2\ntrunc";

    const ImageCache::Image image = Await(cache.Load(url));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    // The damaged file counts as a miss within the same Load: it is removed with one warning, and
    // a single request fetches the good copy that replaces it.
    EXPECT_EQ(server.CountFor("/pic"), 1u);
    EXPECT_EQ(ReadFile(cache.PathFor(url)), MakePicture(2, 2));
    EXPECT_EQ(sink.Texts(LogType::Warning).size(), 1u);
}

TEST_F(ImageCacheTest, LoadsOfOneAddressShareADownload) {
    server.Route("/shared", Reply::Ok(MakePicture(1, 1)));
    ImageCache cache(http, decoder, dir);
    const Promise<ImageCache::Image> a = cache.Load(server.Url("/shared"));
    // Nothing has been polled since the first call, so that download is still pending and this
    // call joins it.
    const Promise<ImageCache::Image> b = cache.Load(server.Url("/shared"));
    EXPECT_EQ(cache.downloadsInFlight(), 1u);
    // Compares pointers: both callers get the very same decoded object, which fits the single
    // decoder call checked below.
    EXPECT_EQ(Await(a), Await(b));
    EXPECT_EQ(server.CountFor("/shared"), 1u);
    EXPECT_EQ(decoder.calls, 1);
}

TEST_F(ImageCacheTest, PrefetchStoresThePicture) {
    server.Route("/guest-1.png", Reply::Ok(MakePicture(2, 1)));
    ImageCache cache(http, decoder, dir);
    const Promise<> p = cache.Prefetch(server.Url("/guest-1.png"));
    ASSERT_TRUE(PollUntil(http, [&] { return !p.IsPending(); }));
    EXPECT_TRUE(p.IsResolved());
    EXPECT_TRUE(cache.IsCached(server.Url("/guest-1.png")));
}

TEST_F(ImageCacheTest, DestroyingTheCacheMidDownloadCancelsItsPromiseAndStoresNothing) {
    auto fakeOwned = std::make_unique<FakeHttpTransport>();
    // The client takes ownership of the transport, so this reference stays valid as long as
    // fakeHttp does.
    FakeHttpTransport& fake = *fakeOwned;
    HttpClient fakeHttp(std::move(fakeOwned));
    const std::string url = "https://cdn.example.com/p.png";
    // Declared outside the block so that the promise outlives the cache.
    Promise<ImageCache::Image> p;
    {
        ImageCache cache(fakeHttp, decoder, dir);
        p = cache.Load(url);
        EXPECT_EQ(fake.lastRequest().maxResponseBytes, cache.options().maxBytes);
        EXPECT_EQ(fake.lastRequest().timeoutSeconds, cache.options().timeoutSeconds);
    }
    // A good picture is served only after the cache has gone, so the rejection can come only from
    // the missing cache and not from the reply.
    fake.EnqueueReply(HttpMethod::Get, url, 200, MakePicture(1, 1));
    fakeHttp.Poll();
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(IsException<OperationCanceledException>(p.error()));
    EXPECT_EQ(FilesInCache(), 0u);
}

}  // namespace
}  // namespace Tovu::Engine

#include "core/images/ImageExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/images/RemoteImageTesting.h"
#include "core/images/RemoteImageView.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Tovu::Extensions {
namespace {

using Engine::Color;
using Engine::Image;
using Engine::Promise;
using Engine::Sprite;
using Engine::Texture2D;
using Engine::UiFactory;
using Engine::Vec2;
using ImagesTesting::MakePicture;

constexpr const char* kAvatar = "https://cdn.example.com/avatars/1.png?size=64&token=secret-7";

class ImageExtensionsTest : public ImagesTesting::RemoteImageTest {
protected:
    ImageExtensionsTest() {
        image = UiFactory::CreateImage("Avatar", canvas->transform(), {64, 64}, Color(1, 1, 1, 0.8f));
        previous = Sprite::Placeholder("Silhouette", {64, 64});
        image->set_sprite(previous);
        placeholder = std::make_shared<Texture2D>(2, 2);
    }

    Image* image = nullptr;
    std::shared_ptr<Sprite> previous;
    std::shared_ptr<Texture2D> placeholder;
};

TEST_F(ImageExtensionsTest, LoadShowsThePictureAndFadesItInOverATenthOfASecond) {
    const std::string picture = MakePicture(4, 2);
    Serve(kAvatar, picture);
    Promise<> done = ImageExtensions::Load(image, kAvatar, placeholder);
    EXPECT_TRUE(done.IsPending());
    EXPECT_EQ(image->sprite(), previous);

    h.Tick();
    EXPECT_TRUE(done.IsResolved());
    ASSERT_NE(image->sprite(), nullptr);
    ASSERT_TRUE(image->sprite()->HasTexture());
    const Texture2D& texture = *image->sprite()->texture();
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(std::string(texture.pixels().begin(), texture.pixels().end()),
              picture.substr(picture.find('\n') + 1));
    EXPECT_EQ(image->sprite()->size(), Vec2(4, 2));

    // From transparent up to the image's own alpha, frame by frame, then held.
    float last = image->color().a;
    EXPECT_LT(last, 0.8f);
    for (int frame = 0; frame < 12; ++frame) {
        h.Tick();
        EXPECT_GE(image->color().a, last) << "frame " << frame;
        last = image->color().a;
    }
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
    EXPECT_EQ(image->color().r, 1);
    EXPECT_EQ(crash->lines().size(), 0u);

    // The picture is now on disk: the next load needs no request and settles at once.
    transport->ClearRequests();
    EXPECT_TRUE(ImageExtensions::Load(image, kAvatar).IsResolved());
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(ImageExtensionsTest, LoadWithoutFadeShowsThePictureAtOnce) {
    Serve(kAvatar, MakePicture(3, 3));
    Promise<> done = ImageExtensions::LoadWithoutFade(image, kAvatar);
    h.Tick();
    EXPECT_TRUE(done.IsResolved());
    EXPECT_EQ(image->sprite()->size(), Vec2(3, 3));
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
}

TEST_F(ImageExtensionsTest, AFailedDownloadShowsThePlaceholderResolvesAndIsLoggedWithoutTheQuery) {
    Serve(kAvatar, "not found", 404);
    Promise<> done = ImageExtensions::Load(image, kAvatar, placeholder);
    h.Tick();
    EXPECT_TRUE(done.IsResolved());
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->texture(), placeholder);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);  // the placeholder is not faded

    EXPECT_EQ(LinesWith("Remote picture not shown (https://cdn.example.com/avatars/1.png)"), 1);
    EXPECT_EQ(LinesWith("404"), 1);
    EXPECT_EQ(crash->AllText().find("secret-7"), std::string::npos);
    EXPECT_EQ(crash->AllText().find("size=64"), std::string::npos);
}

TEST_F(ImageExtensionsTest, FailuresWithoutAPlaceholderLeaveTheImageAsItWas) {
    Serve(kAvatar, "garbage");  // not a picture
    Promise<> withFade = ImageExtensions::Load(image, kAvatar);
    h.Tick();
    EXPECT_TRUE(withFade.IsResolved());
    EXPECT_EQ(image->sprite(), previous);

    Serve(kAvatar, "", 500);
    Promise<> withoutFade = ImageExtensions::LoadWithoutFade(image, kAvatar);
    h.Tick();
    EXPECT_TRUE(withoutFade.IsResolved());
    EXPECT_EQ(image->sprite(), previous);
    EXPECT_EQ(LinesWith("Remote picture not shown"), 2);
    EXPECT_FALSE(cache.IsCached(kAvatar));
}

struct RefusedCase {
    const char* name;
    const char* url;
    const char* logged;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedAddress : public ImageExtensionsTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAddress, IsNeverFetchedShowsThePlaceholderAndIsLogged) {
    const RefusedCase& c = GetParam();
    Promise<> done = ImageExtensions::Load(image, c.url, placeholder);
    EXPECT_TRUE(done.IsResolved());  // at once
    EXPECT_EQ(image->sprite()->texture(), placeholder);
    h.Tick();
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(LinesWith(std::string("Remote picture not shown (") + c.logged + ")"), 1);
    EXPECT_EQ(crash->AllText().find("passwd"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, RefusedAddress,
    testing::Values(RefusedCase{"File", "file:///etc/passwd", "an address of scheme file"},
                    RefusedCase{"Ftp", "ftp://example.com/passwd.png", "an address of scheme ftp"},
                    RefusedCase{"Script", "javascript:alert('passwd')",
                                "an address that is not http or https"},
                    RefusedCase{"Relative", "/avatars/passwd.png", "an address that is not http or https"},
                    RefusedCase{"Empty", "", "an address that is not http or https"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageExtensionsTest, WithoutACacheLoadsFailAndAreLogged) {
    ImageExtensions::UseCache(nullptr);
    EXPECT_EQ(ImageExtensions::cache(), nullptr);
    Promise<> done = ImageExtensions::Load(image, kAvatar, placeholder);
    EXPECT_TRUE(done.IsResolved());
    EXPECT_EQ(image->sprite()->texture(), placeholder);
    EXPECT_EQ(LinesWith("no image cache"), 1);
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(ImageExtensionsTest, ANullImageRejects) {
    Promise<> done = ImageExtensions::Load(nullptr, kAvatar);
    ASSERT_TRUE(done.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::ArgumentNullException>(done.error()));
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(ImageExtensionsTest, ANewerLoadIntoTheSameImageWins) {
    const std::string older = "https://cdn.example.com/old.png";
    const std::string newer = "https://cdn.example.com/new.png";
    Promise<> first = ImageExtensions::Load(image, older);
    Promise<> second = ImageExtensions::Load(image, newer);
    Serve(newer, MakePicture(5, 5));
    h.RunFrames(3);
    EXPECT_TRUE(second.IsResolved());
    EXPECT_EQ(image->sprite()->size(), Vec2(5, 5));

    Serve(older, MakePicture(1, 1));
    h.RunFrames(10);
    EXPECT_TRUE(first.IsResolved());
    EXPECT_EQ(image->sprite()->size(), Vec2(5, 5));
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
}

TEST_F(ImageExtensionsTest, ALoadThatInterruptsAFadeRestoresTheAlpha) {
    Serve(kAvatar, MakePicture(2, 2));
    ImageExtensions::Load(image, kAvatar);
    h.Tick();
    ASSERT_LT(image->color().a, 0.8f);  // fading
    // Cached now: the second load shows at once without a fade and must not keep the half-faded alpha.
    ImageExtensions::LoadWithoutFade(image, kAvatar);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
    h.RunFrames(10);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
}

TEST_F(ImageExtensionsTest, AnImageDestroyedDuringItsLoadIsLeftAlone) {
    Promise<> done = ImageExtensions::Load(image, kAvatar, placeholder);
    Engine::DestroyImmediate(image->gameObject());
    Serve(kAvatar, MakePicture(2, 2));
    h.RunFrames(3);
    EXPECT_TRUE(done.IsResolved());
    EXPECT_TRUE(h.UnhandledReports().empty());

    // And one destroyed during its fade.
    Image* other = UiFactory::CreateImage("Other", canvas->transform(), {8, 8});
    ImageExtensions::Load(other, kAvatar);
    EXPECT_LT(other->color().a, 1);
    Engine::DestroyImmediate(other->gameObject());
    h.RunFrames(10);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(ImageExtensionsTest, SetFromResourcesShowsTheSpriteAtItsNativeSize) {
    auto gold = Sprite::Placeholder("Gold", {48, 24});
    Engine::AssetDatabase::Shared().Register("Icons/Gold", gold);
    image->gameObject()->SetActive(false);
    ImageExtensions::SetFromResources(image, "Icons/Gold");
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_EQ(image->sprite(), gold);
    EXPECT_EQ(image->gameObject()->rectTransform()->rect().size(), Vec2(48, 24));

    // A texture asset serves as well.
    auto texture = std::make_shared<Texture2D>(16, 8);
    Engine::AssetDatabase::Shared().Register("Icons/Strip", texture);
    ImageExtensions::SetFromResources(image, "Icons/Strip");
    EXPECT_EQ(image->sprite()->texture(), texture);
    EXPECT_EQ(image->gameObject()->rectTransform()->rect().size(), Vec2(16, 8));
}

TEST_F(ImageExtensionsTest, SetFromResourcesWithAMissingSpriteHidesOrLeavesTheImage) {
    ImageExtensions::SetFromResources(image, "Icons/Missing", false);
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_EQ(image->sprite(), previous);

    ImageExtensions::SetFromResources(image, "Icons/Missing");
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_EQ(image->sprite(), previous);
}

TEST_F(ImageExtensionsTest, SetFromResourcesWinsOverARemoteLoadStillRunning) {
    auto gold = Sprite::Placeholder("Gold", {48, 24});
    Engine::AssetDatabase::Shared().Register("Icons/Gold", gold);
    Promise<> done = ImageExtensions::Load(image, kAvatar);
    ImageExtensions::SetFromResources(image, "Icons/Gold");
    Serve(kAvatar, MakePicture(2, 2));
    h.RunFrames(10);
    EXPECT_TRUE(done.IsResolved());
    EXPECT_EQ(image->sprite(), gold);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
}

TEST_F(ImageExtensionsTest, SetFromResourcesDuringAFadeEndsItAtTheImagesAlpha) {
    auto gold = Sprite::Placeholder("Gold", {48, 24});
    Engine::AssetDatabase::Shared().Register("Icons/Gold", gold);
    Serve(kAvatar, MakePicture(2, 2));
    ImageExtensions::Load(image, kAvatar);
    h.Tick();
    ASSERT_LT(image->color().a, 0.8f);
    ImageExtensions::SetFromResources(image, "Icons/Gold");
    EXPECT_EQ(image->sprite(), gold);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
    h.RunFrames(10);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

struct AddressCase {
    const char* url;
    const char* logged;
};

TEST(ImageExtensionsAddress, LogFormKeepsSchemeHostAndPathOnly) {
    const std::vector<AddressCase> cases = {
        {"https://cdn.example.com/a/b.png?token=x#frag", "https://cdn.example.com/a/b.png"},
        {"HTTPS://user:password@cdn.example.com:8443/a.png", "https://cdn.example.com:8443/a.png"},
        {"http://127.0.0.1", "http://127.0.0.1"},
        {"http://host/a\nFAKE LOG LINE", "http://host/a?FAKE LOG LINE"},
        {"http://host#only-fragment", "http://host"},
        {"data://text", "an address of scheme data"},
        {"mailto:someone@example.com", "an address that is not http or https"},
        {"javascript://%0Aalert(1)", "an address of scheme javascript"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageExtensions::AddressForLog(c.url), c.logged) << c.url;
    }
    EXPECT_LE(ImageExtensions::AddressForLog("https://h/" + std::string(500, 'a')).size(), 203u);
}

TEST_F(ImageExtensionsTest, RemoteImageViewLoadsWithItsPlaceholder) {
    auto* view = image->gameObject()->AddComponent<Core::UI::RemoteImageView>();
    view->img = image;
    view->placeholder = Sprite::Create(placeholder, "Fallback");
    Serve(kAvatar, "", 404);
    view->Load(kAvatar);
    h.Tick();
    EXPECT_EQ(image->sprite()->texture(), placeholder);

    Serve(kAvatar, MakePicture(6, 6));
    view->Load(kAvatar);
    h.RunFrames(10);
    EXPECT_EQ(image->sprite()->size(), Vec2(6, 6));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(ImageExtensionsTest, RemoteImageViewWithoutAnImageLogsTheError) {
    auto* view =
        Engine::GameObject::CreateUI("Bare", canvas->transform())->AddComponent<Core::UI::RemoteImageView>();
    view->Load(kAvatar);
    ASSERT_EQ(crash->exceptions().size(), 1u);
    EXPECT_TRUE(Engine::IsException<Engine::ArgumentNullException>(crash->exceptions()[0]));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::Extensions

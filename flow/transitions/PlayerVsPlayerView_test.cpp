/*
 * Checks that names appear as soon as the view is set, while pictures wait until it is enabled.
 * The fixture builds the view inactive with a placeholder sprite in both images, and pictures come
 * from a test transport that also records the requests. Comparing sprites and requests before and
 * after activation shows when a load began and which image it reached.
 */
#include "flow/transitions/PlayerVsPlayerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/images/RemoteImageTesting.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "server/dictionary/RTLNameFix.h"

namespace Tovu::Transitions {
namespace {

using Engine::GameObject;
using Engine::Image;
using Engine::Sprite;
using Engine::Text;
using Engine::UiFactory;
using Engine::Vec2;

constexpr const char* kPictureA = "https://pictures.example.com/players/a.png";
constexpr const char* kPictureB = "https://pictures.example.com/players/b.png";

// The view with its two pictures and names, on an object built inactive, as the load animation has it.
class PlayerVsPlayerViewTest : public ImagesTesting::RemoteImageTest {
protected:
    PlayerVsPlayerViewTest() {
        Engine::SceneManager::BuildScope build;
        players = GameObject::CreateUI("Players", canvas->transform());
        view = players->AddComponent<PlayerVsPlayerView>();
        a = UiFactory::CreateImage("PlayerA", players->transform(), Vec2(100, 100));
        b = UiFactory::CreateImage("PlayerB", players->transform(), Vec2(100, 100));
        aName = UiFactory::CreateText("PlayerAName", players->transform(), "");
        bName = UiFactory::CreateText("PlayerBName", players->transform(), "");
        // Both images share this sprite, so comparing with it later tells whether an image was
        // touched.
        frame = Sprite::Placeholder("Frame", Vec2(100, 100));
        a->set_sprite(frame);
        b->set_sprite(frame);
        view->playerA = Engine::Ref<Image>(a);
        view->playerB = Engine::Ref<Image>(b);
        view->playerAName = Engine::Ref<Text>(aName);
        view->playerBName = Engine::Ref<Text>(bName);
        // The view has to start inactive: its loads begin in OnEnable, which the tests trigger by
        // switching the object on.
        players->SetActive(false);
    }

    GameObject* players = nullptr;
    PlayerVsPlayerView* view = nullptr;
    Image* a = nullptr;
    Image* b = nullptr;
    Text* aName = nullptr;
    Text* bName = nullptr;
    std::shared_ptr<Sprite> frame;
};

TEST_F(PlayerVsPlayerViewTest, SetWritesBothNamesReadyForRightToLeftScripts) {
    TransitionData data;
    data.playerAName = "Mira";
    data.playerBName = "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9";  // an Arabic name
    view->Set(data);
    EXPECT_EQ(aName->text(), "Mira");
    EXPECT_EQ(bName->text(), Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(data.playerBName));
    // Without this check the line above would also pass if the fix returned the Arabic name
    // unchanged.
    EXPECT_NE(bName->text(), data.playerBName);
}

TEST_F(PlayerVsPlayerViewTest, ThePicturesLoadWhenTheViewIsEnabledNotWhenItIsSet) {
    Serve(kPictureA, ImagesTesting::MakePicture(4, 4));
    Serve(kPictureB, ImagesTesting::MakePicture(2, 2));
    TransitionData data;
    data.playerAUrl = kPictureA;
    data.playerBUrl = kPictureB;
    view->Set(data);
    // A few frames give a load started too early the time to show up as a request or a changed
    // sprite.
    h.RunFrames(3);
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(a->sprite(), frame);

    players->SetActive(true);
    h.RunFrames(3);
    ASSERT_TRUE(a->sprite() && a->sprite()->HasTexture());
    // The two pictures differ in size, 4 by 4 and 2 by 2, so swapped images would be noticed.
    EXPECT_EQ(a->sprite()->size(), Vec2(4, 4));
    ASSERT_TRUE(b->sprite() && b->sprite()->HasTexture());
    EXPECT_EQ(b->sprite()->size(), Vec2(2, 2));
}

TEST_F(PlayerVsPlayerViewTest, AnEmptyPictureAddressLeavesItsImageAsItWas) {
    Serve(kPictureA, ImagesTesting::MakePicture(4, 4));
    TransitionData data;
    // The second address stays empty, so of the two images only the first may cause a request.
    data.playerAUrl = kPictureA;
    view->Set(data);
    players->SetActive(true);
    h.RunFrames(3);
    EXPECT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(b->sprite(), frame);
    // Colour and active state are checked too, because an image could be hidden or tinted without
    // its sprite changing.
    EXPECT_EQ(b->color(), Engine::Color::White());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(LinesWith("players"), 0);
}

}  // namespace
}  // namespace Tovu::Transitions

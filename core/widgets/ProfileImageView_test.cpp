/*
 * Enables the view on a canvas with a fake transport serving the picture, once with an image on
 * its object and once without. The first test checks the sprite, alpha and number of requests, the
 * second where the failure ends up.
 */
#include "core/widgets/ProfileImageView.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <vector>

#include "core/images/RemoteImageTesting.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {
namespace {

constexpr const char* kPicture = "https://cdn.example.com/me.png";

class ProfileImageViewTest : public ImagesTesting::RemoteImageTest {
protected:
    ProfileImageView* MakeView(bool withImage) {
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* object = Engine::GameObject::CreateUI("Avatar", canvas->transform());
        if (withImage) {
            image = object->AddComponent<Engine::Image>();
            // Opaque from the start, so an alpha below 1 later could only come from a fade.
            image->set_color(Engine::Color(1, 1, 1, 1));
        }
        auto* view = object->AddComponent<ProfileImageView>();
        view->profileImageURL = url;
        return view;
    }

    std::shared_ptr<Core::StringVar> url = std::make_shared<Core::StringVar>(kPicture);
    Engine::Image* image = nullptr;
};

TEST_F(ProfileImageViewTest, EnablingLoadsThePictureAtTheAddressWithoutAFade) {
    Serve(kPicture, ImagesTesting::MakePicture(4, 4));
    MakeView(true);
    // The sprite does not arrive at once, so frames are run until it is there, for 2 s at most.
    ASSERT_TRUE(h.RunUntil([&] { return image->sprite() != nullptr; }, 2.0));
    EXPECT_FLOAT_EQ(image->color().a, 1) << "shown at once";
    EXPECT_EQ(transport->requests().size(), 1u);
}

TEST_F(ProfileImageViewTest, WithoutAnImageTheFailureReachesTheUnhandledHandling) {
    std::vector<std::exception_ptr> unhandled;
    // Subscribed before the view is built, because the failure is already reported while MakeView
    // runs.
    Engine::ScopedSubscription<const std::exception_ptr&> heard(
        Engine::PromiseBase::UnhandledRejection(),
        [&](const std::exception_ptr& e) { unhandled.push_back(e); });
    MakeView(false);
    EXPECT_EQ(unhandled.size(), 1u);
}

}  // namespace
}  // namespace Tovu::UI

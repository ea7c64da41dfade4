/*
 * Drives a RemoteImageRowView through a real image cache that sits on a fake HTTP transport. The
 * fixture registers a picture template and builds a row with its layout holder and hidden badge. A
 * test queues replies where it needs them, calls Set, and checks at once the number of children,
 * the badge and the requests. Sprites are checked after some frames, because the transport's
 * replies come in through a poller that runs with the frames.
 */
#include "core/images/RemoteImageRowView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/images/RemoteImageTesting.h"
#include "core/images/RemoteImageView.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;
using Engine::TemplateRegistry;
using Engine::UiFactory;
using Engine::Vec2;
using ImagesTesting::MakePicture;

// Consecutive numbering lets two calls give lists without a shared address: Urls(0, 3) ends at
// friend2.png and Urls(3, 2) holds friend3.png and friend4.png.
std::vector<std::string> Urls(int from, int count) {
    std::vector<std::string> out;
    for (int i = from; i < from + count; ++i) {
        out.push_back("https://cdn.example.com/friend" + std::to_string(i) + ".png");
    }
    return out;
}

class RemoteImageRowViewTest : public ImagesTesting::RemoteImageTest {
protected:
    // The base fixture's constructor has already made the canvas, which SetUpRow needs as the
    // parent of its objects.
    RemoteImageRowViewTest() {
        // One picture: an inactive object with an image and the view on it.
        TemplateRegistry::Shared().Register("Templates/FriendPicture", [](Engine::Transform* parent) {
            Engine::SceneManager::BuildScope build;
            auto* image = UiFactory::CreateImage("FriendPicture", parent, {40, 40});
            auto* view = image->gameObject()->AddComponent<RemoteImageView>();
            view->img = image;
            // Starting inactive makes the later activeSelf checks meaningful: a visible picture
            // was switched on by the loading, not by its template.
            image->gameObject()->SetActive(false);
            return image->gameObject();
        });
        SetUpRow();
    }

    void SetUpRow() {
        holder = UiFactory::CreateRect("Layout", canvas->transform(), {400, 40});
        auto* badge = UiFactory::CreateRect("Extra", canvas->transform(), {40, 40});
        // Hidden at first, so an active badge in a test can come only from Set.
        badge->gameObject()->SetActive(false);
        badgeText = UiFactory::CreateText("Count", badge, "", 20);
        row = GameObject::CreateUI("Row", canvas->transform())->AddComponent<RemoteImageRowView>();
        row->layoutHolder = holder;
        row->template_ = "Templates/FriendPicture";
        row->extraImagesView = badge->gameObject();
        row->extraImagesText = badgeText;
    }
    // The addresses requested, in order.
    std::vector<std::string> Requested() const {
        // Copies the addresses out of the transport's record, so a test can compare order and
        // number in one step.
        std::vector<std::string> out;
        for (const auto& r : transport->requests()) {
            out.push_back(r.url);
        }
        return out;
    }
    Engine::Image* PictureAt(int i) const {
        return holder->GetChild(i)->gameObject()->GetComponent<Engine::Image>();
    }

    Engine::RectTransform* holder = nullptr;
    Engine::Text* badgeText = nullptr;
    RemoteImageRowView* row = nullptr;
};

TEST_F(RemoteImageRowViewTest, NineAddressesShowSevenPicturesAndPlusTwo) {
    const auto urls = Urls(0, 9);
    // Each picture has its own width, 1 to 9, so a sprite's size tells which address it came from.
    for (int i = 0; i < 9; ++i) {
        Serve(urls[static_cast<std::size_t>(i)], MakePicture(i + 1, 1));
    }
    row->Set(urls);
    ASSERT_EQ(holder->childCount(), 7);
    // No frame has run yet, so the seven requests must have gone out during Set, and the two left
    // over must not have been requested.
    EXPECT_EQ(Requested(), std::vector<std::string>(urls.begin(), urls.begin() + 7));
    EXPECT_TRUE(row->extraImagesView->activeSelf());
    EXPECT_EQ(badgeText->text(), "+2");

    // The replies need frames to pass through the client and the cache before the sprites exist.
    h.RunFrames(10);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(holder->GetChild(i)->gameObject()->activeSelf()) << i;
        EXPECT_EQ(PictureAt(i)->sprite()->size(), Vec2(static_cast<float>(i + 1), 1)) << i;
    }
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(RemoteImageRowViewTest, ExactlyAFullRowLeavesTheBadgeAlone) {
    // A marker text shows whether Set writes the label even when it leaves the badge hidden.
    badgeText->set_text("untouched");
    row->Set(Urls(0, 7));
    EXPECT_EQ(holder->childCount(), 7);
    EXPECT_FALSE(row->extraImagesView->activeSelf());
    EXPECT_EQ(badgeText->text(), "untouched");
}

TEST_F(RemoteImageRowViewTest, ASecondSetAddsAfterTheFirst) {
    const auto first = Urls(0, 3);
    const auto second = Urls(3, 2);
    for (int i = 0; i < 5; ++i) {
        // Index 3 takes second[0] and index 4 takes second[1], so the widths run on from 1 to 5
        // across both calls.
        Serve(i < 3 ? first[static_cast<std::size_t>(i)] : second[static_cast<std::size_t>(i - 3)],
              MakePicture(i + 1, 2));
    }
    row->Set(first);
    row->Set(second);
    ASSERT_EQ(holder->childCount(), 5);
    h.RunFrames(10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PictureAt(i)->sprite()->size(), Vec2(static_cast<float>(i + 1), 2)) << i;
    }
    EXPECT_FALSE(row->extraImagesView->activeSelf());
}

TEST_F(RemoteImageRowViewTest, TheCountBeyondASmallerRowAndAnEmptyList) {
    row->maxItemsInRow = 2;
    // The empty call has to come first: the next one turns the badge on and leaves pictures in the
    // row.
    row->Set({});
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_FALSE(row->extraImagesView->activeSelf());
    row->Set(Urls(0, 12));
    EXPECT_EQ(holder->childCount(), 2);
    // 12 addresses less the 2 that fit leave 10.
    EXPECT_EQ(badgeText->text(), "+10");
}

TEST_F(RemoteImageRowViewTest, ABrokenTemplateMakesNoPicturesAndIsReported) {
    row->template_ = "Templates/Missing";
    row->Set(Urls(0, 2));
    EXPECT_EQ(holder->childCount(), 0);
    // One error for each of the two addresses: the first failure does not stop the loop.
    EXPECT_EQ(h.log.Texts(Engine::LogType::Error).size(), 2u);

    // This template exists but lacks the view, so the row has nothing to load into and no request
    // may go out.
    TemplateRegistry::Shared().Register("Templates/Plain", [](Engine::Transform* parent) {
        return UiFactory::CreateImage("Plain", parent, {40, 40})->gameObject();
    });
    row->template_ = "Templates/Plain";
    row->Set(Urls(0, 1));
    EXPECT_EQ(LinesWith("has no RemoteImageView"), 1);
    EXPECT_TRUE(transport->requests().empty());
}

}  // namespace
}  // namespace Tovu::Core::UI

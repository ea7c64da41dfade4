/*
 * Tests the attacker portraits on a covel view with three buildings, of which "house" and "ship"
 * have an attacker's picture and "farm" has none. The cases cover reuse by a second SetData,
 * removal through HandleFix and Clear, and the hidden state during a load. Frames are run between
 * a change and the count of children, so that destroyed objects are gone by then.
 */
#include "covel/views/AttackerImageViewLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "covel/views/AttackerView.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelViewsTestSupport.h"

namespace Tovu::Covel {
namespace {

using Testing::CovelViewsTest;

class AttackerImageViewLayoutTest : public CovelViewsTest {
protected:
    void SetUp() override {
        UsePacks("c1");
        view = MakeView();
        ASSERT_NE(view, nullptr);
        // No picture cache: every download fails, which the portraits take like a finished load.
        view->SetData({Building("house", 2, true, "https://pics.test/a.png"), Building("farm", 1),
                       Building("ship", 3, true, "https://pics.test/b.png")},
                      true);
        h.RunFrames(2);
        // The layout gets an object of its own with no other children, so its child count is the
        // number of portraits.
        Engine::GameObject* holder = Engine::GameObject::CreateUI("Attackers", canvas->transform());
        layout = holder->AddComponent<AttackerImageViewLayout>();
    }
    int Portraits() const { return layout->transform()->childCount(); }

    CovelView* view = nullptr;
    AttackerImageViewLayout* layout = nullptr;
};

TEST_F(AttackerImageViewLayoutTest, DamagedBuildingsGetOnePortraitEachAtTheirAnchor) {
    layout->SetData(view->Items());
    h.RunFrames(2);
    EXPECT_EQ(Portraits(), 2);
    for (const char* type : {"house", "ship"}) {
        SCOPED_TRACE(type);
        AttackerView* portrait = layout->ViewOf(type);
        ASSERT_NE(portrait, nullptr);
        // The portrait and the anchor sit under different parents, so position() is compared on
        // both, with a tolerance for float rounding.
        const Engine::Vec3 anchor = view->Item(type)->AttackerHolder->transform()->position();
        const Engine::Vec3 at = portrait->transform()->position();
        EXPECT_NEAR(at.x, anchor.x, 1e-3);
        EXPECT_NEAR(at.y, anchor.y, 1e-3);
        ASSERT_TRUE(portrait->cg);
        EXPECT_FLOAT_EQ(portrait->cg->alpha(), 1) << "shown once the load has ended, failed or not";
    }
    EXPECT_EQ(layout->ViewOf("farm"), nullptr);

    // Shown again, the same portraits are used.
    layout->SetData(view->Items());
    h.RunFrames(2);
    // Both types were found in the registry; making new portraits would have given 4.
    EXPECT_EQ(Portraits(), 2);
}

TEST_F(AttackerImageViewLayoutTest, ARepairRemovesItsPortraitAndClearRemovesAll) {
    layout->SetData(view->Items());
    h.RunFrames(2);
    // A Ref rather than a pointer, so that the test can see that the object itself was destroyed
    // and not just taken out of the registry.
    Engine::Ref<AttackerView> house = layout->ViewOf("house");
    layout->HandleFix("house");
    layout->HandleFix("farm");  // none to remove
    h.RunFrames(1);
    EXPECT_FALSE(house);
    EXPECT_EQ(layout->ViewOf("house"), nullptr);
    EXPECT_NE(layout->ViewOf("ship"), nullptr);
    EXPECT_EQ(Portraits(), 1);

    layout->SetAttackerFromUrl(view->Item("farm"), "https://pics.test/c.png");
    EXPECT_EQ(layout->SetAttackerFromUrl(view->Item("farm"), ""), nullptr);
    h.RunFrames(1);
    // The portrait of "ship" and the new one for "farm"; the call with the empty address added no
    // child.
    EXPECT_EQ(Portraits(), 2);
    EXPECT_EQ(layout->ViewOf("farm"), nullptr) << "a portrait from an address is not registered";

    layout->Clear();
    h.RunFrames(1);
    // The unregistered portrait of "farm" has to go too, which emptying the registry alone would
    // not do.
    EXPECT_EQ(Portraits(), 0);
    EXPECT_EQ(layout->ViewOf("ship"), nullptr);
}

TEST_F(AttackerImageViewLayoutTest, APortraitHidesWhileItsPictureLoads) {
    AttackerView* portrait = layout->SetAttackerFromUrl(view->Item("house"), "https://pics.test/a.png");
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(portrait->profilePic.Get(), nullptr);
    Engine::Promise<> load = portrait->Load("https://pics.test/d.png");
    // The load may have settled before Load returns, and the alpha is then back at 1, so hiding is
    // checked only while the promise is pending.
    if (load.IsPending()) {
        EXPECT_FLOAT_EQ(portrait->cg->alpha(), 0);
    }
    Settle(load);
    // A failed download resolves as well, because Load handles the rejection itself.
    EXPECT_TRUE(load.IsResolved());
    EXPECT_FLOAT_EQ(portrait->cg->alpha(), 1);
}

}  // namespace
}  // namespace Tovu::Covel

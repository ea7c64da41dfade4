/*
 * Checks that a pack view picks its icon by the item's pack type, and what it keeps when handed
 * something it cannot show. The fixture instantiates the small pack template, so the pictures
 * compared are the ones that template assigns. Both tests drive the view through Set and compare
 * its icon with what it showed or should show.
 */
#include "slot/rewardviews/PackRewardView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/TemplateRegistry.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"

namespace Tovu::UI {
namespace {

using Testing::Item;
using Testing::Pack;

class PackRewardViewTest : public Testing::RewardViewsTest {
protected:
    PackRewardViewTest() {
        Engine::SceneManager::BuildScope build;
        view = Engine::TemplateRegistry::Shared()
                   .Instantiate(RewardViewPaths::CardPackSmall, canvas->transform())
                   ->GetComponent<PackRewardView>();
    }
    PackRewardView* view = nullptr;
};

TEST_F(PackRewardViewTest, TheIconShowsThePictureOfThePackType) {
    struct Case {
        const char* packType;
        std::shared_ptr<Engine::Sprite> PackRewardView::*sprite;
    };
    for (const Case& c :
         {Case{"large", &PackRewardView::sprPlatinum}, Case{"medium", &PackRewardView::sprGold},
          Case{"small", &PackRewardView::sprSilver}}) {
        const auto item = Pack(c.packType, 1);
        view->Set(item);
        EXPECT_EQ(view->RewardType(), "cardPack");
        EXPECT_EQ(view->Data(), item);
        // Without a picture, the icon check below could pass by comparing null with null.
        ASSERT_NE(view->*c.sprite, nullptr);
        EXPECT_EQ(view->icon->sprite(), view->*c.sprite) << c.packType;
    }
}

TEST_F(PackRewardViewTest, OtherItemsAndPackTypesAreLoggedAndLeaveTheIcon) {
    // A known picture goes up first, so an icon changed by the failing calls would show.
    view->Set(Pack("large", 1));
    const auto shown = view->icon->sprite();
    const auto gold = Item("gold", 3);
    view->Set(gold);
    EXPECT_TRUE(Logged(Engine::LogType::Error, PackRewardView::kNotAPack));
    EXPECT_EQ(view->RewardType(), "gold") << "type and item are stored first";
    EXPECT_EQ(view->Data(), gold);
    EXPECT_EQ(view->icon->sprite(), shown);

    // Called directly, this covers the pack type alone, apart from the item check.
    view->SetPackGraphics("giant");
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Unsupported pack type giant"));
    EXPECT_EQ(view->icon->sprite(), shown);
}

}  // namespace
}  // namespace Tovu::UI

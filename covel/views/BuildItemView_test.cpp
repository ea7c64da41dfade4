/*
 * Checks what BuildItemView displays for a given BuildingData, from the names of its pictures to
 * the damage look and the animated icons. The fixtures build a real covel view from a pack, take
 * one item by its tag, set data on it and run a few frames so that the asynchronous loads can
 * land. Two kinds of failure are kept apart: a level that the pack lacks hides the icon, while a
 * pack that cannot be read leaves the earlier picture. The last fixture writes a small pack of its
 * own, to control which levels have an animated object.
 */
#include "covel/views/BuildItemView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "covel/views/CovelViewsTestSupport.h"
#include "engine/scene/Destroy.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Tovu::Covel {
namespace {

using Testing::CovelViewsTest;
namespace fs = std::filesystem;

TEST(BuildItemViewNames, TheLevelFollowsALiteralZero) {
    struct Case {
        const char* type;
        int progress;
        const char* icon;
    };
    const Case cases[] = {
        {"house", 1, "building_house_01"},   {"house", 3, "building_house_03"},
        {"ship", 4, "building_ship_04"},     {"farm", 10, "building_farm_010"},
        {"tower", 12, "building_tower_012"},
    };
    for (const Case& c : cases) {
        // The zero is literal and not padding, so level 3 gives "_03" but level 10 gives "_010".
        EXPECT_EQ(BuildItemView::IconPath(c.type, c.progress), c.icon) << c.type << " " << c.progress;
        EXPECT_EQ(BuildItemView::IconObjectPath(c.type, c.progress), std::string(c.icon) + "_obj");
    }
    // The names depend on Data alone, so a bare view without icon or game object is enough.
    BuildItemView view;
    view.Data.type = "statue";
    view.Data.progress = 2;
    EXPECT_EQ(view.IconPath(), "building_statue_02");
    EXPECT_EQ(view.IconObjectPath(), "building_statue_02_obj");
}

class BuildItemViewTest : public CovelViewsTest {
protected:
    void SetUp() override {
        UsePacks("c1");
        view = MakeView();
        ASSERT_NE(view, nullptr);
        // Items are found by the tag of their slot, which is the building type.
        house = view->GetByTag("house");
        ASSERT_NE(house, nullptr);
    }
    void Show(const Data::BuildingData& data, bool smoke = true) {
        house->SetData(data, smoke);
        // The picture is set in a load callback, so checking straight after SetData could still
        // see the old one.
        h.RunFrames(2);
    }
    // Counts the children by name instead of asking smoke(), which holds a single reference and
    // would not reveal a second smoke.
    int SmokeCount() const {
        int count = 0;
        Engine::Transform* ground = house->damageGround->transform();
        for (int i = 0; i < ground->childCount(); ++i) {
            count += ground->GetChild(i)->gameObject()->name() == CovelViewResources::Smoke ? 1 : 0;
        }
        return count;
    }

    CovelView* view = nullptr;
    BuildItemView* house = nullptr;
};

TEST_F(BuildItemViewTest, ALevelShowsItsPictureFromThePackAtItsNativeSize) {
    Show(Building("house", 3));
    ASSERT_TRUE(house->icon->gameObject()->activeSelf());
    EXPECT_TRUE(house->icon->enabled());
    ASSERT_NE(house->icon->sprite(), nullptr);
    EXPECT_EQ(house->icon->sprite()->texture()->name(), "building_house_03");
    // The size comes from the sprite through SetNativeSize, so it shows that the resize ran after
    // the sprite was set.
    EXPECT_EQ(house->icon->rectTransform()->sizeDelta(), Engine::Vec2(128, 128));
    EXPECT_FALSE(house->damageDirt->gameObject()->activeSelf());
    EXPECT_FALSE(house->damageGround->gameObject()->activeSelf());
    EXPECT_EQ(house->smoke(), nullptr);

    // The second level checks that new data replaces a picture already shown.
    Show(Building("house", 4));
    EXPECT_EQ(house->icon->sprite()->texture()->name(), "building_house_04");
}

TEST_F(BuildItemViewTest, AnEmptyLotShowsNoIconButStillItsDamage) {
    // Level 2 comes first so that the icon is on, and level 0 has something to hide. The damage
    // look does not depend on the level, which is why dirt and smoke still appear.
    Show(Building("house", 2));
    Show(Building("house", 0, true));
    EXPECT_FALSE(house->icon->gameObject()->activeSelf());
    ASSERT_TRUE(house->damageDirt->gameObject()->activeSelf());
    ASSERT_TRUE(house->damageGround->gameObject()->activeSelf());
    ASSERT_NE(house->damageDirt->sprite(), nullptr);
    EXPECT_EQ(house->damageDirt->sprite()->texture()->name(), "covel_dirt_mask");
    EXPECT_EQ(house->damageGround->sprite()->texture()->name(), "covel_dirt_underlay");
    EXPECT_NE(house->smoke(), nullptr);
}

TEST_F(BuildItemViewTest, DamageShowsTheSpriteAndOneSmokeThatARepairHides) {
    Show(Building("house", 2, true));
    EXPECT_TRUE(house->icon->gameObject()->activeSelf());
    ASSERT_NE(house->icon->sprite(), nullptr);
    EXPECT_EQ(house->icon->sprite()->texture()->name(), "building_house_02");
    ASSERT_NE(house->smoke(), nullptr);
    EXPECT_TRUE(house->smoke()->activeInHierarchy());
    // The smoke is made once, however often the damage is shown.
    Show(Building("house", 2, true));
    // Two flips repair the building and damage it again, so the smoke is hidden and then shown
    // without a new one being made.
    house->ToggleDamage();
    house->ToggleDamage();
    h.RunFrames(2);
    EXPECT_EQ(SmokeCount(), 1);

    Show(Building("house", 2, false));
    EXPECT_FALSE(house->damageDirt->gameObject()->activeSelf());
    EXPECT_FALSE(house->damageGround->gameObject()->activeSelf());
    // After a repair the smoke still exists but is inactive, ready for the next damage.
    ASSERT_NE(house->smoke(), nullptr);
    EXPECT_FALSE(house->smoke()->activeSelf());
    EXPECT_TRUE(house->icon->gameObject()->activeSelf());
}

TEST_F(BuildItemViewTest, SmokeIsNotMadeWhenTheScreenDoesNotWantIt) {
    // The false argument becomes showSmoke, which stops the smoke from being created but leaves
    // the dirt as it is.
    Show(Building("house", 2, true), false);
    EXPECT_TRUE(house->damageDirt->gameObject()->activeSelf());
    EXPECT_EQ(house->smoke(), nullptr);
    EXPECT_EQ(SmokeCount(), 0);
}

TEST_F(BuildItemViewTest, ToggleDamageFlipsTheDamageLook) {
    Show(Building("house", 1));
    // The flip alone must update the look; no new data is set in this test.
    house->ToggleDamage();
    h.RunFrames(1);
    EXPECT_TRUE(house->Data.isDamaged);
    EXPECT_TRUE(house->damageDirt->gameObject()->activeSelf());
    house->ToggleDamage();
    h.RunFrames(1);
    EXPECT_FALSE(house->Data.isDamaged);
    EXPECT_FALSE(house->damageDirt->gameObject()->activeSelf());
}

// The load succeeds with a null sprite here, and that hides the icon.
TEST_F(BuildItemViewTest, ALevelThePackLacksHidesTheIcon) {
    Show(Building("house", 7));
    EXPECT_FALSE(house->icon->gameObject()->activeSelf());
}

TEST_F(BuildItemViewTest, APackThatCannotBeReadLeavesTheIconAsItWas) {
    Show(Building("house", 2));
    // Switching to an unknown pack after level 2 is shown makes the next load fail instead of
    // returning null. The failure is only logged, so level 2's picture stays although Data now
    // says level 3.
    Assets::CovelAssetsService::SetCurrentCovelId("nowhere");
    Show(Building("house", 3));
    ASSERT_TRUE(house->icon->gameObject()->activeSelf());
    ASSERT_NE(house->icon->sprite(), nullptr);
    EXPECT_EQ(house->icon->sprite()->texture()->name(), "building_house_02");
}

// The tower of the first covel moves: each level is the level's picture with twinkling sparkles over it.
TEST_F(BuildItemViewTest, TheFirstCovelsTowerPlaysItsSkeletonUnlessDamaged) {
    BuildItemView* tower = view->GetByTag("tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_TRUE(tower->hasAnimatedIcon);
    tower->SetData(Building("tower", 4), true);
    // Leaves time for the object to load and for its clip to advance past the 0.3 s checked below.
    h.RunFor(0.5);
    ASSERT_NE(tower->iconObj(), nullptr);
    // Only the image component is off; the icon's object has to stay active because the animated
    // one is its child.
    EXPECT_FALSE(tower->icon->enabled());
    auto* skeleton = tower->iconObj()->GetComponentInChildren<Engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->skeleton(), nullptr);
    EXPECT_EQ(skeleton->CurrentClip(0), "idle");
    EXPECT_GT(skeleton->TrackTime(0), 0.3);
    Engine::Transform* picture = tower->iconObj()->transform()->Find("Picture");
    ASSERT_NE(picture, nullptr);
    auto* image = picture->gameObject()->GetComponent<Engine::Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name(), "building_tower_04");

    // Changes the level together with the damage, so the name "building_tower_03" proves that a
    // new sprite was loaded and not the old one uncovered.
    tower->SetData(Building("tower", 3, true), true);
    h.RunFrames(2);
    EXPECT_EQ(tower->iconObj(), nullptr);
    EXPECT_TRUE(tower->icon->enabled());
    EXPECT_EQ(tower->icon->sprite()->name(), "building_tower_03");
}

// An animated level: the pack object "<icon>_obj" stands in for the sprite.
class AnimatedLevel : public Engine::Object, public ICovelViewTemplate {
public:
    // A bare named object is enough, since the tests look only at its name, its parent and its
    // place among the children.
    Engine::GameObject* Instantiate(Engine::Transform* parent) const override {
        return Engine::GameObject::CreateUI("AnimatedLevel", parent);
    }
};

class AnimatedIconTest : public CovelViewsTest {
protected:
    void SetUp() override {
        // Lets the "$type" in the pack's JSON produce an AnimatedLevel. The reader does nothing
        // because the type has no fields.
        Engine::AssetTypeRegistry::Shared().Register(
            "AnimatedLevel", [] { return std::make_shared<AnimatedLevel>(); },
            [](Engine::Object&, const Engine::JsonValue&) {});
        // A pack of one building: level 2 has a sprite and an animated object, level 3 only a sprite.
        shipped = cacheDir / "shipped";
        const fs::path pack = shipped / "t1" / "buildings";
        fs::create_directories(pack);
        // The layout and pictures are copied from the first covel's pack, so the view is built
        // from real content.
        const fs::path source = resourcesDir / "bundles" / "c1" / "buildings";
        fs::copy_file(source / "CovelView.json", pack / "CovelView.json");
        fs::copy_file(source / "background.png", pack / "background.png");
        fs::copy_file(source / "building_house_02.png", pack / "building_house_02.png");
        fs::copy_file(source / "building_house_03.png", pack / "building_house_03.png");
        std::ofstream(pack / "building_house_02_obj.json") << R"({"$type": "AnimatedLevel"})";
        // The index has no "building_house_03_obj" entry, which is what makes level 3 fall back to
        // its sprite.
        std::ofstream(pack / "index.json") << R"({"assets": [
            {"name": "CovelView", "file": "CovelView.json"}, {"name": "background", "file": "background.png"},
            {"name": "building_house_02", "file": "building_house_02.png"},
            {"name": "building_house_03", "file": "building_house_03.png"},
            {"name": "building_house_02_obj", "file": "building_house_02_obj.json"}]})";
        UsePacks("t1", shipped);
        view = MakeView();
        ASSERT_NE(view, nullptr);
        house = view->GetByTag("house");
        ASSERT_NE(house, nullptr);
        // Set by hand before the first SetData; otherwise the view would go straight to the sprite
        // and never ask for the object.
        house->hasAnimatedIcon = true;
    }
    fs::path shipped;
    CovelView* view = nullptr;
    BuildItemView* house = nullptr;
};

TEST_F(AnimatedIconTest, TheAnimatedObjectShowsUnlessDamagedAndComesBackOnRepair) {
    house->SetData(Building("house", 2), true);
    h.RunFrames(2);
    ASSERT_NE(house->iconObj(), nullptr);
    EXPECT_EQ(house->iconObj()->name(), "AnimatedLevel");
    EXPECT_EQ(house->iconObj()->transform()->parent(), house->icon->transform());
    // The object is moved to the front of the icon's children, so it is expected at index 0.
    EXPECT_EQ(house->icon->transform()->GetChild(0), house->iconObj()->transform());
    EXPECT_FALSE(house->icon->enabled());
    EXPECT_TRUE(house->icon->gameObject()->activeSelf());

    // Same level, now damaged: the sprite load destroys the object and enables the image again.
    house->SetData(Building("house", 2, true), true);
    h.RunFrames(2);
    EXPECT_EQ(house->iconObj(), nullptr);
    EXPECT_TRUE(house->icon->enabled());
    ASSERT_NE(house->icon->sprite(), nullptr);
    EXPECT_EQ(house->icon->sprite()->texture()->name(), "building_house_02");

    house->SetData(Building("house", 2, false), true);
    h.RunFrames(2);
    ASSERT_NE(house->iconObj(), nullptr);
    EXPECT_FALSE(house->icon->enabled());
    // One child after the round trip shows that the first object was really removed and not just
    // forgotten.
    EXPECT_EQ(house->icon->transform()->childCount(), 1) << "the earlier object is gone";
}

TEST_F(AnimatedIconTest, ALevelWithoutAnAnimatedObjectFallsBackToItsSprite) {
    house->SetData(Building("house", 3), true);
    // Covers two loads in a row: the animated object that is not there, then the sprite.
    h.RunFrames(2);
    EXPECT_EQ(house->iconObj(), nullptr);
    EXPECT_TRUE(house->icon->enabled());
    ASSERT_NE(house->icon->sprite(), nullptr);
    EXPECT_EQ(house->icon->sprite()->texture()->name(), "building_house_03");
}

}  // namespace
}  // namespace Tovu::Covel

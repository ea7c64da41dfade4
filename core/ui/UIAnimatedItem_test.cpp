/*
 * Drives a UIAnimatedItem with real scale tweens, advancing time with the harness and reading the
 * panel's x scale as the measure of progress. The tweens are linear and last 0.5 s, so a tick of
 * 0.25 s lands half way and a restart can be told from a tween that ran on. The fixture names and
 * binds the tweens through SetTweensIds, and the onStart counters record how often the show and
 * shake tweens begin.
 */
#include "core/ui/UIAnimatedItem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/async/Promise.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/TweenAnimation.h"

namespace Tovu::UI {
namespace {

using Engine::GameObject;
using Engine::Promise;
using Engine::TweenAnimation;

// An authored scale tween from `from` to `to` over 0.5 s, linear, waiting to be played.
TweenAnimation* AddScale(GameObject* o, const std::string& id, float from, float to) {
    auto* a = o->AddComponent<TweenAnimation>();
    a->property = Engine::TweenProperty::LocalScale;
    // With an explicit start value, a rewind puts the scale back to `from`, which the tests on
    // hiding and rewinding rely on.
    a->useFrom = true;
    a->from = {from, from, from};
    a->to = {to, to, to};
    a->duration = 0.5f;
    a->ease = Engine::Ease::Linear;
    a->id = id;
    // Nothing starts by itself, so a start seen by a test comes from a call on the item.
    a->autoPlay = false;
    return a;
}

// A panel item whose show (scale 0 to 1) and hide (1 to 0) tweens sit on the item, and whose shake sits on
// an inactive child, all authored as "In", "Out" and "Shake" and named by SetTweensIds.
class UIAnimatedItemTest : public ::testing::Test {
protected:
    UIAnimatedItemTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        panel = GameObject::Create("Panel");
        item = panel->AddComponent<UIAnimatedItem>();
        show = AddScale(panel, "In", 0, 1);
        hide = AddScale(panel, "Out", 1, 0);
        GameObject* frame = GameObject::Create("Frame", panel->transform());
        shake = AddScale(frame, "Shake", 1, 1.5f);
        frame->SetActive(false);
        show->onStart.Add([this] { ++shows; });
        shake->onStart.Add([this] { ++shakes; });
        // This has to follow the creation of all three tweens, since it names and binds only those
        // it finds at the time of the call.
        item->SetTweensIds();
    }
    float Scale() const { return panel->transform()->localScale().x; }

    Engine::EngineHarness h;
    GameObject* panel = nullptr;
    UIAnimatedItem* item = nullptr;
    TweenAnimation* show = nullptr;
    TweenAnimation* hide = nullptr;
    TweenAnimation* shake = nullptr;
    int shows = 0;
    int shakes = 0;
};

TEST_F(UIAnimatedItemTest, SetTweensIdsNamesTheTweensAfterTheObjectAndTargetsIt) {
    EXPECT_EQ(item->idShow, "In_Panel");
    EXPECT_EQ(item->idHide, "Out_Panel");
    EXPECT_EQ(item->idReact, "Shake_Panel");
    EXPECT_EQ(show->id, "In_Panel");
    EXPECT_EQ(hide->id, "Out_Panel");
    EXPECT_EQ(shake->id, "Shake_Panel") << "inactive children included";
    EXPECT_EQ(shake->animatedObject(), panel);
    EXPECT_TRUE(hide->onComplete.Contains(item, &UIAnimatedItem::OnHideComplete));
    // Only a tween whose id contains idHide, here "Out_Panel", gets the callback; a show that
    // carried it would deactivate the panel on completing.
    EXPECT_FALSE(show->onComplete.Contains(item, &UIAnimatedItem::OnHideComplete));

    // Running it again changes nothing: the names are not doubled, the callback is not added twice.
    const std::size_t callbacks = hide->onComplete.Count();
    item->SetTweensIds();
    EXPECT_EQ(hide->id, "Out_Panel");
    EXPECT_EQ(shake->id, "Shake_Panel");
    EXPECT_EQ(hide->onComplete.Count(), callbacks);
}

TEST_F(UIAnimatedItemTest, ShowActivatesAndPlaysTheShowTweenOnceUntilItIsHidden) {
    panel->SetActive(false);
    EXPECT_FALSE(item->Visible());
    item->Show();
    EXPECT_TRUE(item->Visible());
    EXPECT_TRUE(panel->activeSelf());
    h.Tick(0.25f);
    // Half of the 0.5 s from scale 0 to 1 has passed, which gives 0.5.
    EXPECT_FLOAT_EQ(Scale(), 0.5f);

    // Had this call replayed the tween, the scale after another 0.25 s would be 0.5 again instead
    // of 1.
    item->Show();
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(Scale(), 1) << "a second show does not start it over";
    EXPECT_EQ(shows, 1);

    Promise<> hidden = item->Hide();
    EXPECT_TRUE(h.RunUntil([&] { return !hidden.IsPending(); }, 1.0));
    item->Show();
    EXPECT_TRUE(panel->activeSelf());
    h.Tick(0.125f);
    // The show began again from 0 after the hide: 0.125 s of 0.5 s gives 0.25.
    EXPECT_FLOAT_EQ(Scale(), 0.25f);
    EXPECT_EQ(shows, 2);
}

TEST_F(UIAnimatedItemTest, HideResolvesOnlyOnceTheHideTweenCompletedAndTheObjectIsInactive) {
    item->Show();
    h.Tick(0.5f);
    bool activeWhenResolved = true;
    Promise<> hidden = item->Hide();
    // OnHideComplete deactivates the object before it resolves the promise, so the callback must
    // see an inactive panel. The flag starts as true, so a callback that never ran fails the check
    // as well.
    hidden.Done([&] { activeWhenResolved = panel->activeSelf(); });
    EXPECT_FALSE(item->Visible());
    EXPECT_TRUE(panel->activeSelf());

    h.Tick(0.25f);
    EXPECT_TRUE(hidden.IsPending());
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    // This brings the hide to 0.45 s, still short of its end; the next 0.1 s takes it past 0.5 s.
    h.Tick(0.2f);
    EXPECT_TRUE(hidden.IsPending());
    h.Tick(0.1f);
    EXPECT_TRUE(hidden.IsResolved());
    EXPECT_FALSE(activeWhenResolved);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Scale(), 1) << "the hide tween is rewound";
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(UIAnimatedItemTest, ASecondHideStartsTheTweenOverAndBothPromisesResolveWhenItEnds) {
    item->Show();
    h.Tick(0.5f);
    Promise<> first = item->Hide();
    h.Tick(0.25f);
    // The second hide rewinds the tween. After the next 0.25 s, 0.5 s since the first hide, it is
    // only half way and both promises wait; a further 0.3 s ends it. The second promise then
    // resolves the first through its Done callback.
    Promise<> second = item->Hide();
    EXPECT_FALSE(first == second);
    h.Tick(0.25f);
    EXPECT_TRUE(first.IsPending());
    EXPECT_TRUE(second.IsPending());
    EXPECT_TRUE(panel->activeSelf());
    h.Tick(0.3f);
    EXPECT_TRUE(first.IsResolved());
    EXPECT_TRUE(second.IsResolved());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UIAnimatedItemTest, AnItemWithoutAHideTweenHidesAtOnce) {
    GameObject* bare = GameObject::Create("Bare", h.scene());
    auto* plain = bare->AddComponent<UIAnimatedItem>();
    plain->SetTweensIds();
    plain->Show();
    EXPECT_TRUE(plain->Visible());
    // The object has no tweens, so PlayTweenAnimation returns 0 and Hide calls OnHideComplete
    // itself; the promise is already resolved when it is returned.
    Promise<> hidden = plain->Hide();
    EXPECT_TRUE(hidden.IsResolved());
    EXPECT_FALSE(bare->activeSelf());
}

TEST_F(UIAnimatedItemTest, ReactShakesFromTheStartEachTime) {
    // The shake tween sits on the Frame child, which the fixture left inactive.
    panel->transform()->GetChild(0)->gameObject()->SetActive(true);
    item->React();
    h.Tick(0.25f);
    EXPECT_EQ(shakes, 1);
    // The first shake is only half way here; the rewind lets it begin anew, which onStart counts a
    // second time.
    item->React();
    h.Tick(0.1f);
    EXPECT_EQ(shakes, 2);
}

TEST_F(UIAnimatedItemTest, PlayingRewindsEveryTweenOfTheIdButPlaysOnlyTheItemsOwn) {
    // Another item whose show tween carries the same id (scene data that was not renamed).
    GameObject* other = nullptr;
    UIAnimatedItem* otherItem = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        other = GameObject::Create("Other");
        otherItem = other->AddComponent<UIAnimatedItem>();
        // The id is set by hand instead of through SetTweensIds, so both items share it while each
        // tween still animates its own object.
        otherItem->idShow = "In_Panel";
        AddScale(other, "In_Panel", 0, 1);
    }
    otherItem->Show();
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 0.5f);

    // Rewind goes by the id alone and so resets the other item's half-run tween to 0, while Play
    // is limited to this item's object and leaves that tween stopped.
    item->Show();
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 0) << "rewound";
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 0) << "not played";
}

TEST_F(UIAnimatedItemTest, DisablingTheItemMakesItCountAsHidden) {
    item->Show();
    EXPECT_TRUE(item->Visible());
    // Deactivating the object runs OnDisable, which clears visible. Otherwise the Show below would
    // return early and leave the panel inactive.
    panel->SetActive(false);
    EXPECT_FALSE(item->Visible());
    item->Show();
    EXPECT_TRUE(item->Visible());
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace Tovu::UI

/*
 * Drives toggles with simulated taps, alone and in a group, and checks value, events and check
 * mark together. Taps aim at the middle of a box, so positions follow from the rectangles given to
 * MakeToggle.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

class ToggleTest : public UiTesting::UiTest {
protected:
    Toggle* MakeToggle(const std::string& name, Transform* parent, Rect r) {
        Image* box = MakeBox(name, parent, r);
        auto* t = box->gameObject()->AddComponent<Toggle>();
        Image* check = MakeBox(name + "Check", box->transform(), r);
        // The check mark is a child lying over the box, so it is kept out of raycasts and leaves
        // taps to the box.
        check->set_raycastTarget(false);
        t->set_graphic(check);
        return t;
    }
};

TEST_F(ToggleTest, ClickFlipsAndNotifiesAndShowsTheCheckMark) {
    auto* c = MakeCanvas("C");
    Toggle* t = MakeToggle("T", c->transform(), Rect(0, 0, 50, 50));
    std::vector<bool> seen;
    t->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    h.Tick();
    EXPECT_FLOAT_EQ(t->graphic()->tint().a, 0);
    Tap({25, 25});
    EXPECT_TRUE(t->isOn());
    EXPECT_FLOAT_EQ(t->graphic()->tint().a, 1);
    Tap({25, 25});
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    t->SetIsOnWithoutNotify(true);
    // Still the two events of the taps: the silent setter changed the value without adding a
    // third.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    auto* c = MakeCanvas("C");
    auto* group = c->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", c->transform(), Rect(0, 0, 50, 50));
    Toggle* b = MakeToggle("B", c->transform(), Rect(100, 0, 50, 50));
    a->set_group(group);
    b->set_group(group);
    a->set_isOn(true);
    h.Tick();
    // The middle of B, which spans 100 to 150; turning it on must turn A off.
    Tap({125, 25});
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    Tap({125, 25});  // the last one on cannot be clicked off
    EXPECT_TRUE(b->isOn());
    group->set_allowSwitchOff(true);
    Tap({125, 25});
    EXPECT_FALSE(b->isOn());
    // Once switching off is allowed, the group may have no toggle on.
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace Tovu::Engine

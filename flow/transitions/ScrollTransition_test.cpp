/*
 * Runs the scroll on the parts the builder makes and checks positions at the start, on the way and
 * at the end. Both directions are covered, along with unknown screen names, a scroll without the
 * band, a part destroyed midway and missing settings. Tests that let a scroll finish expect all
 * rectangles back at the origin, since the next scroll computes its placements from there.
 */
#include "flow/transitions/ScrollTransition.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/base/Exception.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "flow/transitions/TransitionsBuilder.h"
#include "flow/transitions/TransitionsTestSupport.h"

namespace Tovu::UI {
namespace {

using Engine::Promise;
using Engine::RectTransform;
using Engine::Vec2;

// Height of one screen; the expected positions are multiples of it.
constexpr float kScreen = 960;
// Has to agree with the duration in the builder's animation data, as the tests time their checks
// by it.
constexpr float kDuration = 1.2f;

// The scroll as the builder makes it, on the 540 x 960 game canvas.
class ScrollTransitionTest : public Transitions::Testing::TransitionsTest {
protected:
    ScrollTransitionTest() {
        Engine::SceneManager::BuildScope build;
        parts = Transitions::BuildScrollTransition(canvas->transform());
    }

    static float Y(const RectTransform* rect) { return rect->anchoredPosition().y; }
    // Every rectangle of the scroll at (0, 0).
    void ExpectAllAtOrigin() const {
        for (const RectTransform* rect : {parts.panel, parts.slotRoot, parts.buildContainer, parts.band}) {
            EXPECT_EQ(rect->anchoredPosition(), Vec2(0, 0)) << rect->gameObject()->name();
        }
    }

    Transitions::ScrollTransitionParts parts;
};

TEST_F(ScrollTransitionTest, TheScrollToBuildBringsTheBuildScreenInFromAboveOverTheBand) {
    h.Tick();
    Promise<> scrolled = parts.scroll->MoveTo("build");
    // The band lies one screen above the slot, the build screen one screen above the band.
    EXPECT_TRUE(parts.band->gameObject()->activeSelf());
    EXPECT_EQ(parts.band->anchoredPosition(), Vec2(0, kScreen));
    EXPECT_EQ(parts.buildContainer->anchoredPosition(), Vec2(0, 2 * kScreen));

    h.RunFor(kDuration / 2);
    EXPECT_TRUE(scrolled.IsPending());
    // The panel is heading for -1920. Half way through the time it must lie between -480 and
    // -1440, a range wide enough not to depend on the exact ease.
    EXPECT_LT(Y(parts.panel), -0.25f * 2 * kScreen);
    EXPECT_GT(Y(parts.panel), -0.75f * 2 * kScreen);

    // This stops at 1.15 s, just short of the 1.2 s duration; the next 0.1 s passes the end, so
    // the promise is pinned to the end of the scroll.
    h.RunFor(kDuration / 2 - 0.05);
    EXPECT_TRUE(scrolled.IsPending());
    h.RunFor(0.1);
    EXPECT_TRUE(scrolled.IsResolved()) << Failure(scrolled);
    ExpectAllAtOrigin();
    EXPECT_FALSE(parts.band->gameObject()->activeSelf());
    // With the band the slot screen stays on: the transition manager switches the screens.
    EXPECT_TRUE(parts.slotRoot->gameObject()->activeSelf());
    EXPECT_TRUE(failures.empty());
}

TEST_F(ScrollTransitionTest, AfterTheScrollFromBuildToSlotEverythingSitsAtTheOriginAndTheBandIsOff) {
    h.Tick();
    Promise<> scrolled = parts.scroll->MoveTo("slot");
    // Everything is mirrored for direction -1: band and slot screen start below, and the panel
    // moves up towards 1920.
    EXPECT_EQ(parts.band->anchoredPosition(), Vec2(0, -kScreen));
    EXPECT_EQ(parts.slotRoot->anchoredPosition(), Vec2(0, -2 * kScreen));
    h.RunFor(kDuration / 2);
    EXPECT_GT(Y(parts.panel), 0.25f * 2 * kScreen);
    h.RunFor(kDuration / 2 + 0.05);
    EXPECT_TRUE(scrolled.IsResolved()) << Failure(scrolled);
    ExpectAllAtOrigin();
    EXPECT_FALSE(parts.band->gameObject()->activeSelf());
    EXPECT_TRUE(parts.buildContainer->gameObject()->activeSelf());
}

class OtherScreenTest : public ScrollTransitionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherScreenTest, MovesNothingAndResolvesAtOnce) {
    h.Tick();
    // Odd positions, different for each rectangle, reveal any write, even one that merely resets
    // to the origin.
    parts.panel->set_anchoredPosition(Vec2(3, 4));
    parts.slotRoot->set_anchoredPosition(Vec2(5, 6));
    parts.buildContainer->set_anchoredPosition(Vec2(7, 8));
    Promise<> moved = parts.scroll->MoveTo(GetParam());
    EXPECT_TRUE(moved.IsResolved());
    h.RunFor(kDuration + 0.2);
    EXPECT_EQ(parts.panel->anchoredPosition(), Vec2(3, 4));
    EXPECT_EQ(parts.slotRoot->anchoredPosition(), Vec2(5, 6));
    EXPECT_EQ(parts.buildContainer->anchoredPosition(), Vec2(7, 8));
    EXPECT_EQ(parts.band->anchoredPosition(), Vec2(0, 0));
    EXPECT_FALSE(parts.band->gameObject()->activeSelf());
}

// "Build" with a capital shows that names are matched by exact case, and the empty name counts as
// unknown too.
INSTANTIATE_TEST_SUITE_P(Names, OtherScreenTest, ::testing::Values("map", "attack", "Build", ""));

TEST_F(ScrollTransitionTest, WithoutTheBandTheScreenThatLeftIsSwitchedOff) {
    h.Tick();
    Promise<> scrolled =
        parts.scroll->Scroll(parts.buildContainer, parts.slotRoot, 1, parts.scroll->animationData, false);
    // With no band in between, the incoming screen starts one screen away instead of two.
    EXPECT_EQ(parts.buildContainer->anchoredPosition(), Vec2(0, kScreen));
    EXPECT_FALSE(parts.band->gameObject()->activeSelf());
    h.RunFor(kDuration + 0.05);
    EXPECT_TRUE(scrolled.IsResolved()) << Failure(scrolled);
    // The counterpart to the scroll with the band, which leaves the outgoing screen on.
    EXPECT_FALSE(parts.slotRoot->gameObject()->activeSelf());
    ExpectAllAtOrigin();
}

// Which rectangle goes while the scroll runs.
struct DestroyedCase {
    const char* name;
    // A pointer to a member of the parts, so that one test body can destroy a different rectangle
    // in each case.
    RectTransform* Transitions::ScrollTransitionParts::*rect;
};
std::ostream& operator<<(std::ostream& out, const DestroyedCase& c) {
    return out << c.name;
}

class DestroyedMidScrollTest : public ScrollTransitionTest,
                               public ::testing::WithParamInterface<DestroyedCase> {};

TEST_P(DestroyedMidScrollTest, RejectsThePromiseInsteadOfHanging) {
    h.Tick();
    Promise<> scrolled = parts.scroll->ScrollToBuild();
    // A third of the duration, 0.4 s, puts the destruction well inside the scroll.
    h.RunFor(kDuration / 3);
    Engine::DestroyImmediate((parts.*(GetParam().rect))->gameObject());
    // The loss is noticed in the tween's update, so one frame has to run before the promise is
    // rejected.
    h.Tick();
    EXPECT_TRUE(RejectedWith<Engine::NullReferenceError>(scrolled)) << Failure(scrolled);
    // Runs past the time the scroll would have ended, to show that no late callback fails on the
    // destroyed part.
    h.RunFor(kDuration);
    EXPECT_TRUE(failures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DestroyedMidScrollTest,
    ::testing::Values(DestroyedCase{"Panel", &Transitions::ScrollTransitionParts::panel},
                      DestroyedCase{"SlotScreen", &Transitions::ScrollTransitionParts::slotRoot},
                      DestroyedCase{"BuildContainer", &Transitions::ScrollTransitionParts::buildContainer},
                      DestroyedCase{"Band", &Transitions::ScrollTransitionParts::band}),
    [](const ::testing::TestParamInfo<DestroyedCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollTransitionTest, AMissingPanelOrAnimationDataRejectsAtOnce) {
    h.Tick();
    auto data = parts.scroll->animationData;
    parts.scroll->animationData = nullptr;
    EXPECT_TRUE(RejectedWith<Engine::NullReferenceError>(parts.scroll->ScrollToBuild()));
    // The data is put back so that the second rejection can only come from the missing panel.
    parts.scroll->animationData = data;
    parts.scroll->ScrollPanel.Reset();
    EXPECT_TRUE(RejectedWith<Engine::NullReferenceError>(parts.scroll->ScrollToSlot()));
    // The band is still off, which shows that the rejected scrolls stopped before activating it.
    EXPECT_FALSE(parts.band->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Tovu::UI

/*
 * Tests a SkeletonAnimation by stepping an engine frame by frame and comparing the notices raised,
 * the bone poses and the items drawn with values worked out by hand. The fixture puts the skeleton
 * between two plain boxes on a canvas. Its Frame() is the usual path: it empties the shared list
 * of notices, ticks the engine once and returns what the subscribed handler wrote down. A change
 * to a track moves the pose and raises notices only at such a tick, so tests set the tracks, tick,
 * then look. Times are binary fractions such as 0.125, so their sums land exactly on keys and clip
 * ends.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/device/Application.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPhaseHook.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

// root at the origin, arm 10 along it, hand 5 further along the arm.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}, {"name": "hand", "parent": "arm", "x": 5}],
  "attachments": [
    {"name": "body", "bone": "root", "sprite": "Pics/A", "width": 20, "height": 10, "order": 1,
     "color": {"r": 1, "g": 0.5, "b": 0.5, "a": 1}},
    {"name": "fist", "bone": "hand", "x": 1, "width": 2, "height": 2}],
  "clips": [
    {"name": "move", "duration": 1, "bones": [{"bone": "root", "position": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 100, "y": 50}]}]},
    {"name": "steps", "duration": 1, "bones": [{"bone": "root", "position": [
       {"time": 0, "x": 0, "step": true}, {"time": 0.5, "x": 10, "step": true}, {"time": 1, "x": 20}]}]},
    {"name": "spin", "duration": 1, "bones": [{"bone": "arm", "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]},
    {"name": "grow", "duration": 1, "bones": [{"bone": "arm", "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 3}]}]},
    {"name": "short", "duration": 0.5, "bones": [{"bone": "root", "position": [{"time": 0, "x": 7, "y": 7}]}]},
    {"name": "beat", "duration": 1, "events": [
       {"time": 0, "name": "a"}, {"time": 0.5, "name": "b", "text": "mid", "int": 7}, {"time": 1, "name": "c"}]},
    {"name": "blink", "duration": 1, "attachments": [{"attachment": "body",
       "visible": [{"time": 0, "visible": true}, {"time": 0.5, "visible": false}],
       "sprite": [{"time": 0.25, "sprite": "Pics/B"}]}]}
  ]})";

// Puts the game's time scale back when the test ends, however it ends.
struct ScopedTimeScale {
    // Member initialisers run before this body, so `before` holds the old scale although it is
    // declared last.
    explicit ScopedTimeScale(float scale) { Time::set_timeScale(scale); }
    ~ScopedTimeScale() { Time::set_timeScale(before); }
    float before = Time::timeScale();
};

// Sends the application to the background until the test ends, however it ends.
struct ScopedPause {
    explicit ScopedPause(Engine& engine) : engine(engine) { engine.Pause(true); }
    // Always resumes; unlike the time scale above, the state from before is not remembered.
    ~ScopedPause() { engine.Pause(false); }
    Engine& engine;
};

class SkeletonAnimationTest : public UiTesting::UiTest {
protected:
    SkeletonAnimationTest() {
        // Both pictures are registered before set_skeleton, which looks up the sprites of
        // attachments and sprite keys when it binds. One is a Sprite and the other a bare
        // Texture2D, so both kinds of resource are drawn in these tests.
        AssetDatabase::Shared().Register("Pics/A", Sprite::Placeholder("A", Vec2(20, 10)));
        AssetDatabase::Shared().Register("Pics/B", texture);
        SceneManager::BuildScope build;
        canvas = MakeCanvas("Canvas");
        MakeBox("before", canvas->transform(), Rect(0, 0, 5, 5));
        // The rectangle puts the skeleton's origin at canvas point (100, 200); the drawing test
        // adds that to positions in skeleton space. Sitting between the two boxes lets it check
        // the hierarchy order as well.
        skeleton =
            MakeRect("skel", canvas->transform(), Rect(100, 200, 10, 10))->AddComponent<SkeletonAnimation>();
        MakeBox("after", canvas->transform(), Rect(0, 0, 5, 5));
        skeleton->set_skeleton(SkeletonData::FromJsonText(kSkeleton));
        heard = skeleton->notices().Subscribe(
            [this](const SkeletonNotice& n) { notices.push_back(Describe(n)); });
    }

    // One line per notice, such as "0 Event beat b mid 7" for track 0. kKinds is indexed by the
    // enum's value, so it must keep the order of SkeletonNotice::Kind. The integer is written only
    // beside a text, so an event with neither reads "0 Event beat a".
    static std::string Describe(const SkeletonNotice& n) {
        static const char* kKinds[] = {"Start", "Event", "Complete", "End"};
        std::string out = std::to_string(n.track) + " " + kKinds[static_cast<int>(n.kind)] + " " + n.clip;
        if (n.kind == SkeletonNotice::Kind::Event) {
            out += " " + n.event + (n.text.empty() ? "" : " " + n.text + " " + std::to_string(n.intValue));
        }
        return out;
    }

    // One frame of `dt` seconds; the notices it raised.
    std::vector<std::string> Frame(float dt) {
        // Without this the result would also hold the notices of earlier frames. The list is
        // returned by copy, so a result that a test keeps is not changed by the next frame.
        notices.clear();
        h.Tick(dt);
        return notices;
    }

    // In skeleton space, so the object's place on the canvas is not part of it.
    Vec2 Position(const char* bone) const { return skeleton->bonePose(bone).translation; }

    // Kept as a member so that the drawing test can check that the item carries this very texture.
    std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(4, 4);
    Canvas* canvas = nullptr;
    // A plain pointer that dangles once a test destroys the component; such a test may only go on
    // with Frame() and the log.
    SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> notices;
    // Declared after `notices`, so it is destroyed before the list its handler writes to.
    Subscription heard;
};

using Notices = std::vector<std::string>;

// The tolerance applies to each axis on its own and leaves room for float rounding in the bone
// transforms.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

// Twelve frames of 0.125 s play 1.5 s of a one second clip: the root moves up to frame 8, then
// stays at (100, 50).
TEST_F(SkeletonAnimationTest, ALinearTrackMovesEveryFrameAndHoldsItsLastKey) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "move", false));
    // SetAnimation only places the entry on the track; no pose is computed until a frame runs.
    ExpectNear(Position("root"), Vec2(0, 0), "before the first update: the setup pose");
    for (int frame = 1; frame <= 12; ++frame) {
        Frame(0.125f);
        const float t = std::min(1.f, frame * 0.125f);
        ExpectNear(Position("root"), Vec2(100 * t, 50 * t), "frame " + std::to_string(frame));
        // The children ride along.
        ExpectNear(Position("hand"), Vec2(100 * t + 15, 50 * t), "hand, frame " + std::to_string(frame));
    }
}

struct KeyCase {
    const char* what;
    const char* clip;
    bool loop;
    // A value between frames would be overshot, since the loop in the test runs whole frames until
    // it has reached this time.
    float at;  // seconds played, a whole number of 1/8 s frames
    enum class Property { Position, Rotation, Scale } property;
    const char* bone;
    Vec2 expected;  // rotation in x
};

TEST_F(SkeletonAnimationTest, EachKindOfKeyInterpolates) {
    using P = KeyCase::Property;
    // Expected values follow from the keys around the time. Halfway through grow the scale runs
    // from (1, 1) to (2, 3), giving (1.5, 2). Looping move at 1.25 s is 0.25 s into its second
    // pass, giving (25, 12.5). In steps the key at 0.5 holds x at 10 until the key at 1, so 0.875
    // s still shows 10.
    const KeyCase cases[] = {
        {"linear position", "move", false, 0.375f, P::Position, "root", Vec2(37.5f, 18.75f)},
        {"a step key holds", "steps", false, 0.375f, P::Position, "root", Vec2(0, 0)},
        {"a step key at its own time", "steps", false, 0.5f, P::Position, "root", Vec2(10, 0)},
        {"the last step holds until the end", "steps", false, 0.875f, P::Position, "root", Vec2(10, 0)},
        {"linear rotation", "spin", false, 0.5f, P::Rotation, "arm", Vec2(45, 0)},
        {"linear scale", "grow", false, 0.5f, P::Scale, "arm", Vec2(1.5f, 2)},
        {"a looping clip wraps", "move", true, 1.25f, P::Position, "root", Vec2(25, 12.5f)},
        {"a clip that ended holds its end", "move", false, 1.5f, P::Position, "root", Vec2(100, 50)},
        {"a single key holds throughout", "short", false, 0.25f, P::Position, "root", Vec2(7, 7)},
    };
    for (const KeyCase& c : cases) {
        // Binding the same skeleton again empties the tracks and returns to the setup pose, so no
        // case starts from the time or pose of the one before.
        skeleton->set_skeleton(skeleton->skeleton());
        ASSERT_TRUE(skeleton->SetAnimation(0, c.clip, c.loop)) << c.what;
        // For 0.375 this runs at t = 0, 0.125 and 0.25, three frames. The sum is exact, so no
        // rounding adds a fourth.
        for (float t = 0; t < c.at; t += 0.125f) {
            Frame(0.125f);
        }
        const auto& pose = skeleton->bonePose(c.bone);
        switch (c.property) {
            case P::Position:
                ExpectNear(pose.translation, c.expected, c.what);
                break;
            case P::Rotation:
                EXPECT_NEAR(pose.rotation(), c.expected.x, 1e-3) << c.what;
                break;
            case P::Scale:
                ExpectNear(pose.scale(), c.expected, c.what);
                break;
        }
    }
}

// Uses unequal scales and a child offset on both axes, so that scaling and turning in the wrong
// order, or swapping the axes, gives a different position. The arm's offset (10, 1) becomes (20,
// 3) when scaled, and a quarter turn takes that to (-3, 20).
TEST_F(SkeletonAnimationTest, AChildFollowsItsParentsRotationAndScale) {
    auto data = SkeletonData::FromJsonText(R"({"bones": [
        {"name": "root", "rotation": 90, "scaleX": 2, "scaleY": 3},
        {"name": "arm", "parent": "root", "x": 10, "y": 1},
        {"name": "hand", "parent": "arm", "x": 5, "rotation": -90}],
      "clips": [{"name": "turn", "duration": 1,
                 "bones": [{"bone": "root", "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 180}]}]}]})");
    skeleton->set_skeleton(data);
    // Setup pose: the parent's scale stretches the child's offset, then its rotation turns it.
    ExpectNear(Position("arm"), Vec2(-3, 20), "arm");
    EXPECT_NEAR(skeleton->bonePose("arm").rotation(), 90, 1e-3);
    ExpectNear(skeleton->bonePose("arm").scale(), Vec2(2, 3), "arm scale");
    // The hand's offset (5, 0) goes through the same transform: scaled to (10, 0), turned to (0,
    // 10), then added to the arm at (-3, 20).
    ExpectNear(Position("hand"), Vec2(-3, 30), "hand");
    // The hand's own -90 cancels the root's 90. With unequal scales other angles would shear the
    // hand; a quarter turn only swaps the scale axes, so the rotation is exactly defined.
    EXPECT_NEAR(skeleton->bonePose("hand").rotation(), 0, 1e-3);

    // The clip keys the root's rotation alone. The keyed angle replaces the setup pose's 90 rather
    // than adding to it, while the scale (2, 3) stays in force.
    ASSERT_TRUE(skeleton->SetAnimation(0, "turn", false));
    for (int frame = 1; frame <= 8; ++frame) {
        Frame(0.125f);
        const double angle = frame * 0.125 * 180 * std::numbers::pi / 180;
        // The arm's offset (10, 1) scaled (2, 3), turned by the root's angle.
        const Vec2 expected(static_cast<float>(20 * std::cos(angle) - 3 * std::sin(angle)),
                            static_cast<float>(20 * std::sin(angle) + 3 * std::cos(angle)));
        ExpectNear(Position("arm"), expected, "frame " + std::to_string(frame));
    }
}

// One long timeline of hand-overs, in which each step depends on the time the earlier ones left on
// the tracks. Inserting or removing a frame shifts all that follows.
TEST_F(SkeletonAnimationTest, QueuedEntriesHandOverAtTheirEndOrAfterTheirDelay) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "short", false));  // 0.5 s
    ASSERT_TRUE(skeleton->AddAnimation(0, "beat", true));    // when short ends
    EXPECT_EQ(Frame(0.25f), (Notices{"0 Start short"}));
    // Short ends exactly at this frame's end, so beat starts with no time left over. Its event at
    // time 0 therefore waits for the next frame, the first that moves it.
    EXPECT_EQ(Frame(0.25f), (Notices{"0 Complete short", "0 End short", "0 Start beat"}));
    EXPECT_EQ(skeleton->CurrentClip(0), "beat");
    EXPECT_EQ(Frame(0.25f), (Notices{"0 Event beat a"}));
    // 0.75 s after beat started, looping or not.
    ASSERT_TRUE(skeleton->AddAnimation(0, "move", false, 0.75f));
    EXPECT_EQ(Frame(0.25f), (Notices{"0 Event beat b mid 7"}));
    // Beat has played 0.75 s, short of a full pass, so it leaves with End and without Complete.
    EXPECT_EQ(Frame(0.25f), (Notices{"0 End beat", "0 Start move"}));
    EXPECT_EQ(Frame(0.25f), Notices{});
    ExpectNear(Position("root"), Vec2(25, 12.5f), "move plays from its start");

    // On an empty track the delay counts from the call.
    ASSERT_TRUE(skeleton->AddAnimation(1, "spin", false, 0.5f));
    // An entry waiting for its delay already counts as the track's current clip, before its Start.
    EXPECT_EQ(skeleton->CurrentClip(1), "spin");
    EXPECT_EQ(Frame(0.25f), Notices{});
    EXPECT_EQ(Frame(0.25f), (Notices{"1 Start spin"}));
    // Move reaches 1 s here after four frames of 0.25 s. Spin has played only the last of them, so
    // the arm stands at a quarter of 90 degrees.
    EXPECT_EQ(Frame(0.25f), (Notices{"0 Complete move"}));
    EXPECT_NEAR(skeleton->bonePose("arm").rotation(), 22.5f, 1e-3);

    // A looping entry with a follower (delay 0) hands over at its next loop end; time left over carries on.
    ASSERT_TRUE(skeleton->SetAnimation(0, "move", true));
    ASSERT_TRUE(skeleton->AddAnimation(0, "short", false));
    // The first End belongs to the finished entry of the same clip name that SetAnimation
    // replaced. The new move stands at 0.75 s, and spin goes from 0.25 to 1 s.
    EXPECT_EQ(Frame(0.75f), (Notices{"0 End move", "0 Start move", "1 Complete spin"}));
    EXPECT_EQ(Frame(0.5f), (Notices{"0 Complete move", "0 End move", "0 Start short"}));
    // Move needed 0.25 s of the 0.5 s step to reach its loop end; the other 0.25 s went to short.
    EXPECT_DOUBLE_EQ(skeleton->TrackTime(0), 0.25);
    EXPECT_EQ(Frame(0.5f), (Notices{"0 Complete short"}));
    EXPECT_EQ(Frame(0.5f), Notices{}) << "an ended clip holds without repeating its notices";

    skeleton->ClearTrack(0);
    // The track is empty at once, but the End of the entry it held is reported only by the next
    // frame.
    EXPECT_EQ(skeleton->CurrentClip(0), "");
    EXPECT_EQ(Frame(0.25f), (Notices{"0 End short"}));
    ExpectNear(Position("root"), Vec2(0, 0), "an empty track keys nothing: the setup pose");
}

// Frames of 0.375 s end at 0.375, 0.75, 1.125, 1.5, 1.875 and 2.25 s. The fourth ends exactly on b
// in the second pass: a span includes its end and not its beginning, so b is raised there and not
// again in the fifth.
TEST_F(SkeletonAnimationTest, EventsFireOncePerPassAcrossLoopWrapsAndLargeSteps) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "beat", true));  // a at 0, b at 0.5, c at 1
    EXPECT_EQ(Frame(0.375f), (Notices{"0 Start beat", "0 Event beat a"}));
    EXPECT_EQ(Frame(0.375f), (Notices{"0 Event beat b mid 7"}));
    // This frame spans the loop's end: the end of one pass, then the start of the next.
    EXPECT_EQ(Frame(0.375f), (Notices{"0 Event beat c", "0 Complete beat", "0 Event beat a"}));
    EXPECT_EQ(Frame(0.375f), (Notices{"0 Event beat b mid 7"}));
    EXPECT_EQ(Frame(0.375f), Notices{});
    EXPECT_EQ(Frame(0.375f), (Notices{"0 Event beat c", "0 Complete beat", "0 Event beat a"}));
    // One step of two seconds, from 2.25 to 4.25.
    EXPECT_EQ(Frame(2.f),
              (Notices{"0 Event beat b mid 7", "0 Event beat c", "0 Complete beat", "0 Event beat a",
                       "0 Event beat b mid 7", "0 Event beat c", "0 Complete beat", "0 Event beat a"}));
    EXPECT_EQ(Frame(0.125f), Notices{});
}

TEST_F(SkeletonAnimationTest, AHugeStepOverAShortLoopRaisesABoundedNumberOfPasses) {
    // The clip lasts 1/128 s with its event at 1/256 s, both exact in binary, so 100 s is a whole
    // number of passes.
    skeleton->set_skeleton(SkeletonData::FromJsonText(R"({"bones": [{"name": "root"}],
        "clips": [{"name": "tick", "duration": 0.0078125, "events": [{"time": 0.00390625, "name": "e"}]}]})"));
    ASSERT_TRUE(skeleton->SetAnimation(0, "tick", true));
    const auto heard = Frame(100.f);  // 12800 passes
    const auto count = [&](const std::string& line) { return std::count(heard.begin(), heard.end(), line); };
    EXPECT_EQ(count("0 Event tick e"), SkeletonAnimation::kMaxPassesPerUpdate);
    EXPECT_EQ(count("0 Complete tick"), SkeletonAnimation::kMaxPassesPerUpdate);
    EXPECT_NEAR(skeleton->TrackTime(0), 100, 1e-6) << "the time itself is not cut short";
}

// The step of 3 s goes far past the clip's end, and the later step starts beyond it, so a Complete
// raised by position instead of by crossing would show up twice.
TEST_F(SkeletonAnimationTest, AClipThatDoesNotLoopRaisesEachEventAndCompleteOnce) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "beat", false));
    EXPECT_EQ(Frame(3.f), (Notices{"0 Start beat", "0 Event beat a", "0 Event beat b mid 7", "0 Event beat c",
                                   "0 Complete beat"}));
    EXPECT_EQ(Frame(3.f), Notices{});
    // Replacing it ends it; the replacement starts over.
    ASSERT_TRUE(skeleton->SetAnimation(0, "beat", false));
    // Ending and starting carry the same clip name but are two entries; the second plays from 0,
    // so event a is raised again.
    EXPECT_EQ(Frame(0.25f), (Notices{"0 End beat", "0 Start beat", "0 Event beat a"}));
}

// Track 0 runs on underneath the whole time, at 0.5, 0.75, 1 and 1.25 s, even while track 1 hides
// its effect on the root.
TEST_F(SkeletonAnimationTest, ALaterTrackOverridesOnlyTheBonesItKeys) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "move", true));
    ASSERT_TRUE(skeleton->SetAnimation(1, "spin", true));
    Frame(0.5f);
    ExpectNear(Position("root"), Vec2(50, 25), "track 0 still moves the root");
    EXPECT_NEAR(skeleton->bonePose("arm").rotation(), 45, 1e-3);
    ASSERT_TRUE(skeleton->SetAnimation(1, "steps", true));
    Frame(0.25f);
    ExpectNear(Position("root"), Vec2(0, 0), "track 1 keys the root now: its step key at 0 holds");
    EXPECT_NEAR(skeleton->bonePose("arm").rotation(), 0, 1e-3) << "nothing keys the arm: setup pose";
    Frame(0.25f);
    // Track 0 is exactly at its loop end here, where move gives (0, 0) or (100, 50), so x = 10 can
    // only come from the step key. A position key sets both axes, hence y is 0.
    ExpectNear(Position("root"), Vec2(10, 0), "track 1's value, not track 0's");
    skeleton->ClearTrack(1);
    Frame(0.25f);
    ExpectNear(Position("root"), Vec2(25, 12.5f), "track 0 shows through again");
}

// Each guard ends with its block, so the pause is tested at the normal time scale and the causes
// are never mixed.
TEST_F(SkeletonAnimationTest, TimeScaleZeroAndPauseStopTimeAndTrackScalesMultiplyIt) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "beat", false));
    ASSERT_TRUE(skeleton->SetAnimation(1, "move", false));
    Frame(0.25f);
    {
        ScopedTimeScale stopped(0);
        EXPECT_EQ(Frame(0.5f), Notices{});
        EXPECT_DOUBLE_EQ(skeleton->TrackTime(1), 0.25);
    }
    {
        ScopedPause paused(h.engine());
        EXPECT_EQ(Frame(0.5f), Notices{});
        EXPECT_DOUBLE_EQ(skeleton->TrackTime(1), 0.25);
    }
    {
        ScopedTimeScale half(0.5f);
        // Half of 0.5 s brings beat from 0.25 to 0.5 s, exactly onto event b.
        EXPECT_EQ(Frame(0.5f), (Notices{"0 Event beat b mid 7"}));
    }
    ExpectNear(Position("root"), Vec2(50, 25), "moved by 0.25 s of game time");
    skeleton->SetTrackTimeScale(1, 2);
    skeleton->SetTrackTimeScale(0, 0);
    // Doubled, the frame's 0.25 s takes move from 0.5 s to its end, while scale 0 holds track 0 at
    // 0.5 s.
    EXPECT_EQ(Frame(0.25f), (Notices{"1 Complete move"}));
    EXPECT_DOUBLE_EQ(skeleton->TrackTime(0), 0.5);
    EXPECT_DOUBLE_EQ(skeleton->TrackTime(1), 1.0);
}

TEST_F(SkeletonAnimationTest, ADisabledSkeletonStopsWhereItIsAndGoesOnWhenEnabled) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "move", false));
    Frame(0.25f);
    skeleton->set_enabled(false);
    EXPECT_EQ(Frame(0.25f), Notices{});
    EXPECT_DOUBLE_EQ(skeleton->TrackTime(0), 0.25);
    skeleton->set_enabled(true);
    Frame(0.25f);
    ExpectNear(Position("root"), Vec2(50, 25), "half way after two frames that ran");
}

TEST_F(SkeletonAnimationTest, AnUnknownClipLogsItsNameAndLeavesTheTrackAsItWas) {
    ASSERT_TRUE(skeleton->SetAnimation(0, "move", false));
    Frame(0.25f);
    EXPECT_FALSE(skeleton->SetAnimation(0, "dance", true));
    EXPECT_FALSE(skeleton->AddAnimation(0, "jump", true));
    const auto errors = h.log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"dance\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"jump\""), std::string::npos) << errors[1];
    EXPECT_EQ(skeleton->CurrentClip(0), "move");
    // An accepted SetAnimation would have raised End and Start here, so silence shows that the
    // refused calls changed nothing.
    EXPECT_EQ(Frame(0.25f), Notices{});
    ExpectNear(Position("root"), Vec2(50, 25), "still playing");
}

// Track 0 covers changing a track from a handler; track 1 then covers a failing handler on event a
// and a destroying one on event b. The order matters, since the component is gone after b.
TEST_F(SkeletonAnimationTest, AHandlerMayChangeTheTrackFailOrDestroyTheComponent) {
    Subscription chain = skeleton->notices().Subscribe([this](const SkeletonNotice& n) {
        if (n.kind == SkeletonNotice::Kind::Complete && n.clip == "short") {
            skeleton->SetAnimation(0, "move", false);
        }
    });
    ASSERT_TRUE(skeleton->SetAnimation(0, "short", false));
    EXPECT_EQ(Frame(0.5f), (Notices{"0 Start short", "0 Complete short"}));
    // The change a handler makes reports at the next update.
    EXPECT_EQ(Frame(0.25f), (Notices{"0 End short", "0 Start move"}));

    ASSERT_TRUE(skeleton->SetAnimation(1, "beat", false));
    Subscription fail = skeleton->notices().Subscribe([](const SkeletonNotice& n) {
        if (n.event == "a") {
            throw InvalidOperationException("a failing handler");
        }
    });
    Subscription destroy = skeleton->notices().Subscribe([this](const SkeletonNotice& n) {
        if (n.event == "b") {
            DestroyImmediate(skeleton);
        }
    });
    // A failing handler is reported and the others still hear; nothing is raised after the destroy (c and
    // the Complete of beat were due in this frame too).
    EXPECT_EQ(Frame(1.f),
              (Notices{"0 Complete move", "1 Start beat", "1 Event beat a", "1 Event beat b mid 7"}));
    const auto reports = h.log.Texts(LogType::Exception);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("a failing handler"), std::string::npos) << reports[0];
    // Runs a frame without the component; from here on `skeleton` must not be touched.
    EXPECT_EQ(Frame(1.f), Notices{});
}

// The hook hands each frame's draw list to the renderer, whose last list is then compared item by
// item.
TEST_F(SkeletonAnimationTest, AttachmentsDrawInOrderWithTheirTintThroughTheDrawList) {
    NullRenderer renderer;
    RenderPhaseHook hook(h.engine(), renderer);
    skeleton->set_color(Color(1, 1, 1, 0.5f));
    skeleton->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    h.Tick();

    // A copy of the list. `fist` and `body` below refer into it, so they may not be used once
    // `items` is assigned again.
    auto items = renderer.lastList().items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].source->gameObject()->name(), "before");
    EXPECT_EQ(items[3].source->gameObject()->name(), "after");
    // Draw order: the fist (order 0) under the body (order 1).
    const UiDrawItem& fist = items[1];
    const UiDrawItem& body = items[2];
    EXPECT_EQ(fist.source, skeleton);
    EXPECT_EQ(fist.kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(fist.rect, Rect(115, 199, 2, 2));  // hand at 15, the fist 1 further, 2 x 2 around it
    EXPECT_EQ(fist.sprite, nullptr);
    EXPECT_EQ(fist.color, Color(1, 1, 1, 0.25f));  // the graphic's alpha times the group's
    EXPECT_EQ(body.rect, Rect(90, 195, 20, 10));
    EXPECT_EQ(body.color, Color(1, 0.5f, 0.5f, 0.25f));
    ASSERT_NE(body.sprite, nullptr);
    EXPECT_EQ(body.sprite->name(), "A");

    // A rotated bone turns its attachment's corners; the rectangle bounds them.
    ASSERT_TRUE(skeleton->SetAnimation(0, "spin", false));
    Frame(1.f);
    items = renderer.lastList().items;
    ASSERT_EQ(items.size(), 4u);
    // At 90 degrees the hand is at (10, 5). The fist's lower-left corner lies at (0, -1) from the
    // hand, which turns to (1, 0), giving (11, 5) and on the canvas (111, 205). The upper-right
    // one at (2, 1) turns to (-1, 2), giving (109, 207).
    ExpectNear(items[1].corners[0], Vec2(111, 205), "lower-left corner turned a quarter");
    ExpectNear(items[1].corners[2], Vec2(109, 207), "upper-right corner turned a quarter");
    EXPECT_NEAR(items[1].rect.x, 109, 1e-4);
    EXPECT_NEAR(items[1].rect.y, 205, 1e-4);

    // Keys swap the sprite, then hide the attachment.
    ASSERT_TRUE(skeleton->SetAnimation(0, "blink", false));
    Frame(0.25f);
    items = renderer.lastList().items;
    ASSERT_EQ(items.size(), 4u);
    // The sprite key at 0.25 s takes effect at its own time. The picture was registered as a
    // texture, so it arrives in the item's texture.
    EXPECT_EQ(items[2].texture, texture);
    Frame(0.25f);
    items = renderer.lastList().items;
    ASSERT_EQ(items.size(), 3u);
    // The index comes from the data's list sorted by draw order, where body is 1 although the JSON
    // lists it first.
    EXPECT_FALSE(skeleton->IsAttachmentVisible(skeleton->skeleton()->FindAttachment("body")));
    EXPECT_EQ(items[1].source, skeleton);
    EXPECT_EQ(items[2].source->gameObject()->name(), "after");
}

}  // namespace
}  // namespace Tovu::Engine

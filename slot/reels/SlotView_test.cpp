/*
 * Runs a three-reel slot view through whole spins on the test clock and checks where the strips
 * stand, which tweens move them and which sounds play. A typical case places the reels with
 * BuildAt, starts them with Spin, lets them scroll for a while with RunFor, then brings them to
 * rest through the StopSpin routine and reads the visible symbols. The fixture's reels, sound and
 * tiles are the shared state that the checks look into. Several checks deliberately come straight
 * after a call, with no frame in between, because the effect must already be there by then.
 */
#include "slot/reels/SlotView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "slot/reels/ReelsTestSupport.h"

namespace Tovu::Slot {
namespace {

using Testing::Anticipation;
using Testing::PlayedSound;
using Testing::Settling;
using Testing::ShowsSharpStrip;
using Testing::StripMoves;
using Testing::Tile;
using Testing::VisibleSymbol;

// Adds nothing to the base fixture, but gives these tests their own suite name. Each test gets a
// new fixture object, so changes to the effects switch or to a reel's error symbol don't carry
// over.
class SlotViewTest : public Testing::ReelsTest {};

// ---- Strips.

TEST_F(SlotViewTest, TheFirstBuildPutsEveryReelOnARandomSymbolAndLaterBuildsKeepThem) {
    std::set<float> positions;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        // The loop below walks this list while randoms is sized by the new view's own reels, so
        // the list must hold no reels of an earlier seed, or the index would run past the
        // generators.
        reels.clear();
        SlotView* view = Build();
        std::vector<Engine::Random> randoms(view->slotReelViews.size(), Engine::Random(seed));
        for (std::size_t i = 0; i < reels.size(); ++i) {
            // Every reel gets a seed of its own: seed 2 gives 14, 15 and 16, seed 3 gives 21, 22
            // and 23. With three reels the ranges never overlap, so no two draws share a seed.
            randoms[i].Seed(seed * 7 + static_cast<std::uint32_t>(i));
            reels[i]->SetRandom(randoms[i]);
        }
        // The generators have to be in place before this call, since it is the first build that
        // draws the positions.
        view->Init();
        for (SlotReelView* reel : reels) {
            ASSERT_EQ(reel->symbolsCount(), 6);
            const float y = reel->symbolsImage->uvRect().y;
            // Dividing the offset by the height of one item turns it into a row number. It must be
            // whole, or the reel would rest between two symbols, and below six, the number of base
            // symbols.
            const float row = y / reel->ItemHeight();
            EXPECT_NEAR(row, std::round(row), 1e-4f) << "on a whole symbol";
            EXPECT_GE(row, 0);
            EXPECT_LT(row, 6);
            EXPECT_NE(VisibleSymbol(*reel), -1);
            positions.insert(y);
        }

        // A later build (the challenge symbol joins) leaves every reel where it was.
        std::vector<Engine::Rect> before;
        for (SlotReelView* reel : reels) {
            before.push_back(reel->symbolsImage->uvRect());
        }
        // The strip grows from six symbols to seven here, yet the offsets are compared as they
        // were: the random draw belongs to the first build and must not be repeated.
        view->UpdateReelsSymbols({Tile(Engine::Color(1, 0, 1))});
        for (std::size_t i = 0; i < reels.size(); ++i) {
            EXPECT_EQ(reels[i]->symbolsCount(), 7);
            EXPECT_EQ(reels[i]->symbolsImage->uvRect(), before[i]);
        }
        // Hand back the shared generator before randoms goes out of scope at the end of this pass,
        // so that no reel is left tied to a generator local to the loop.
        for (SlotReelView* reel : reels) {
            reel->SetRandom(Engine::Random::Shared());
        }
    }
    // Single draws may coincide, so the check only asks for more than one distinct offset among
    // all seeds and reels.
    EXPECT_GT(positions.size(), 1u) << "the positions are drawn";
}

TEST_F(SlotViewTest, TheSameTextureListDoesNotRebuildTheStrips) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    const auto strip = reels[0]->iconsTex();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->height(), 6 * 256);
    for (SlotReelView* reel : reels) {
        // Compares the texture pointers, not the pixels: the strip is built once and shared, and a
        // second, equal texture would fail here.
        EXPECT_EQ(reel->iconsTex(), strip) << "one strip for every reel";
    }
    view->UpdateReelsSymbols({});
    EXPECT_EQ(reels[0]->iconsTex(), strip);

    view->Spin();
    RunFor(0.4);
    // A stop that brings no extra symbols also goes through the strip update, and it must leave
    // the strip alone as well.
    ASSERT_TRUE(Stop(view, {"spins", "loot", "attack"}, Anticipation(Settling())));
    for (SlotReelView* reel : reels) {
        EXPECT_EQ(reel->iconsTex(), strip);
    }

    // The same extra symbol twice: built once.
    const auto challenge = Tile(Engine::Color(1, 0, 1));
    // The same texture object is passed both times, so the second call finds an unchanged list.
    // Tiles made anew for each call would not show that.
    view->UpdateReelsSymbols({challenge});
    const auto withChallenge = reels[0]->iconsTex();
    EXPECT_NE(withChallenge, strip);
    view->UpdateReelsSymbols({challenge});
    EXPECT_EQ(reels[0]->iconsTex(), withChallenge);
    // Dropping it again builds the base strip anew.
    view->UpdateReelsSymbols({});
    EXPECT_NE(reels[0]->iconsTex(), withChallenge);
    EXPECT_EQ(reels[0]->symbolsCount(), 6);
}

TEST_F(SlotViewTest, AChallengeSymbolRebuildsAllThreeStripsBeforeTheFirstReelStops) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    const auto base = reels[0]->iconsTex();
    view->Spin();
    RunFor(0.4);
    const auto challenge = Tile(Engine::Color(1, 0, 1));
    Engine::RoutineHandle stop = view->StartRoutine(
        view->StopSpin({"challenge", "gold", "challenge"}, Anticipation(Settling()), {challenge}));
    // No frame has run since the routine was started, so whatever is checked from here on was done
    // in its first step. The rebuild must come that early because the first reel may be asked to
    // stop on the new symbol.
    ASSERT_TRUE(stop.IsRunning());
    // Before any reel has stopped: every strip holds the seven symbols, the first reel still scrolls.
    const auto rebuilt = reels[0]->iconsTex();
    ASSERT_NE(rebuilt, base);
    EXPECT_EQ(rebuilt->height(), 7 * 256);
    for (SlotReelView* reel : reels) {
        EXPECT_EQ(reel->symbolsCount(), 7);
        EXPECT_EQ(reel->iconsTex(), rebuilt);
        EXPECT_TRUE(reel->startTween().IsActive());
    }
    // The strip's last rows are the challenge tile.
    EXPECT_EQ(rebuilt->GetPixel(0, 7 * 256 - 1), challenge->GetPixel(0, 0));
    ASSERT_TRUE(RunUntil([&] { return !stop.IsRunning(); }));
    // Rows count from zero, so 6 is the seventh tile, the challenge symbol appended after the six
    // base ones.
    EXPECT_EQ(VisibleSymbol(*reels[0]), 6);
    EXPECT_EQ(VisibleSymbol(*reels[1]), IndexOf("gold"));
    EXPECT_EQ(VisibleSymbol(*reels[2]), 6);
}

TEST_F(SlotViewTest, AMissingSymbolTextureTakesItsPlaceAsAPlainTile) {
    SlotView* view = Build();
    auto symbols = std::make_shared<ReelSymbolTextures>();
    // The gap is in the middle on purpose. The third tile must still start at pixel row 512, since
    // dropping the empty entry would shift every later symbol by one row and make the reels stop
    // on the wrong picture.
    symbols->textures = {tiles[0], nullptr, tiles[2]};
    view->baseSymbolTextures = symbols;
    view->Init();
    const auto strip = reels[0]->iconsTex();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->height(), 3 * 256);
    EXPECT_EQ(strip->GetPixel(0, 0), tiles[0]->GetPixel(0, 0));
    EXPECT_EQ(strip->GetPixel(0, 2 * 256), tiles[2]->GetPixel(0, 0));
    EXPECT_EQ(strip->GetPixel(0, 256).a, 1.f) << "a plain, opaque tile in place of the missing one";
    // The image is resized with the strip. Three tiles of 256 give 768, and a height left over
    // from another symbol count would stretch the tiles.
    EXPECT_EQ(reels[0]->symbolsImage->rectTransform()->rect().height, 3 * 256);
}

// ---- Starting.

TEST_F(SlotViewTest, TheReelsStartATenthOfASecondApartAndTheStartWaitsAfterTheThird) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    const double t0 = Engine::Time::time();
    Engine::RoutineHandle start = view->StartRoutine(view->StartSpin());
    // -1 means not seen yet. A reel that never starts keeps it and then fails the checks below, so
    // the loop needs no assertion of its own.
    std::vector<double> started(3, -1);
    double ended = -1;
    for (int frame = 0; frame < 64 && ended < 0; ++frame) {
        // The state is read before the clock moves on, which is why the first reel can be required
        // to start at exactly 0. Reading after Frame would report every start one frame late.
        for (std::size_t i = 0; i < 3; ++i) {
            if (started[i] < 0 && reels[i]->startTween().IsActive()) {
                started[i] = Engine::Time::time() - t0;
                EXPECT_FALSE(ShowsSharpStrip(*reels[i])) << "spinning shows the blurred strip";
            }
        }
        if (!start.IsRunning()) {
            ended = Engine::Time::time() - t0;
        }
        Frame();
    }
    EXPECT_EQ(started[0], 0) << "the first reel starts at once";
    const double tolerance = 1e-6;
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_GE(started[i] - started[i - 1], SlotView::DelayBetweenReelsSec - tolerance) << i;
        // Waits end on frame boundaries, so a gap may run over the delay by up to one frame but
        // may not fall short of it.
        EXPECT_LE(started[i] - started[i - 1], SlotView::DelayBetweenReelsSec + kDt + tolerance) << i;
    }
    // The routine also waits after the last reel, so its end comes a full delay after the third
    // start and not together with it.
    EXPECT_GE(ended - started[2], SlotView::DelayBetweenReelsSec - tolerance);
    EXPECT_LE(ended - started[2], SlotView::DelayBetweenReelsSec + kDt + tolerance);
}

TEST_F(SlotViewTest, SpinningScrollsOneStripLengthPerIntervalFromTheTop) {
    BuildAt({"gold", "gold", "gold"});
    SlotReelView* reel = reels[0];
    reel->StartReelAnimation();
    // The reel stood on gold, but scrolling begins at offset 0 whatever symbol was showing.
    EXPECT_EQ(reel->symbolsImage->uvRect(), Engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(reel->symbolsImage->texture(), blur);
    RunFor(0.5);
    // Relative and incremental: the strip goes on past every whole length.
    EXPECT_NEAR(reel->symbolsImage->uvRect().y, 0.5 / SlotReelView::BlurDurationPerSpinInterval, 1e-3);
}

TEST_F(SlotViewTest, OnlyTheThirdReelsSpinningSoundFallsToThreeQuartersPitchOverThreeSeconds) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    for (SlotReelView* reel : reels) {
        ASSERT_NE(reel->reelsAudioSource->clip(), nullptr) << "the reel's own spinning sound";
    }
    ASSERT_TRUE(RunUntil([&] { return reels[2]->startTween().IsActive(); }, 1));
    for (SlotReelView* reel : reels) {
        EXPECT_TRUE(reel->reelsAudioSource->isPlaying());
    }
    // The tween is seen as active only after a frame has run, so one frame is taken off to
    // estimate the start. The tolerance of 0.01 below covers what is left of the error.
    const double thirdStarted = Engine::Time::time() - kDt;
    // The fall follows the fifth power of the elapsed share. With a length of 3 seconds, 1.5 s
    // gives 0.5, whose fifth power is about 0.031, so the pitch is still near 0.992; 2.7 s gives
    // 0.9 and about 0.852. Beyond the end the share is clamped to 1 and the pitch stays at 0.75.
    auto expected = [&](double at) {
        const float t = static_cast<float>((at - thirdStarted) / SlotReelView::kLastReelPitchSeconds);
        return 1 - 0.25f * Engine::EvaluateEase(Engine::Ease::InQuint, std::min(1.f, std::max(0.f, t)));
    };
    for (double until : {1.5, 2.7, 3.3}) {
        // The marks count from the third reel's start, so each pass runs just the time still
        // missing. Running the full figure every time would add them up.
        RunFor(until - (Engine::Time::time() - thirdStarted));
        EXPECT_NEAR(reels[2]->reelsAudioSource->pitch(), expected(Engine::Time::time()), 0.01) << until;
        EXPECT_EQ(reels[0]->reelsAudioSource->pitch(), 1);
        EXPECT_EQ(reels[1]->reelsAudioSource->pitch(), 1);
    }
    EXPECT_FLOAT_EQ(reels[2]->reelsAudioSource->pitch(), SlotReelView::kLastReelPitch);
}

TEST_F(SlotViewTest, TheSpinningSoundPlaysOnlyWhileTheEffectsSwitchIsOn) {
    sfxOn->value = false;
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.4);
    for (SlotReelView* reel : reels) {
        EXPECT_FALSE(reel->reelsAudioSource->isPlaying());
        EXPECT_TRUE(reel->startTween().IsActive()) << "the reels spin all the same";
    }
}

// ---- Stopping.

TEST_F(SlotViewTest, TheReelsStopStrictlyLeftToRightOnTheGivenSymbols) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    // The three reels get different settling times so that the checks below can tell whose
    // settings ended up on which reel; with equal values a mix-up would pass.
    ReelAnticipationData first = Settling(0.2f), second = Settling(0.25f), third = Settling(0.3f);
    third.anticipationTimeToReach = 0.5f;
    third.anticipationDuration = 0.5f;
    const auto anticipation = Anticipation(first, second, third);
    Engine::RoutineHandle stop =
        view->StartRoutine(view->StopSpin({"attack", "gold", "loot"}, anticipation, {}));
    EXPECT_EQ(view->currentAnticipationData(), anticipation);
    // Each reel holds its settings as soon as the stop is started, before its own turn comes. The
    // third reel needs them early, because its slow-down begins while the second is stopping.
    EXPECT_EQ(reels[0]->anticipationData(), first);
    EXPECT_EQ(reels[1]->anticipationData(), second);
    EXPECT_EQ(reels[2]->anticipationData(), third);

    // Per reel: the frame its stop began (the sharp strip) and the frame it came to rest.
    std::vector<int> began(3, -1), settled(3, -1);
    int frame = 0;
    for (; frame < 640 && stop.IsRunning(); ++frame) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The sharp strip marks the start of a stop here because no reel is asked to drop the
            // blur early. With stopBlurEarlyBy set, a reel turns sharp while it still scrolls, and
            // this test of the start would no longer work.
            if (began[i] < 0 && ShowsSharpStrip(*reels[i])) {
                began[i] = frame;
                for (std::size_t later = i + 1; later < 3; ++later) {
                    EXPECT_TRUE(reels[later]->startTween().IsActive()) << later << " still spins";
                }
            }
            if (began[i] >= 0 && settled[i] < 0 && !StripMoves(*reels[i])) {
                settled[i] = frame;
            }
        }
        Frame();
    }
    ASSERT_FALSE(stop.IsRunning());
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_GE(began[i], 0) << i;
        ASSERT_GE(settled[i], began[i]) << i;
        if (i > 0) {
            // Equal frames are allowed: the next reel may begin in the same frame in which the one
            // before it comes to rest, but not sooner.
            EXPECT_GE(began[i], settled[i - 1]) << "reel " << i << " waits for reel " << i - 1;
        }
    }
    EXPECT_EQ(VisibleSymbol(*reels[0]), IndexOf("attack"));
    EXPECT_EQ(VisibleSymbol(*reels[1]), IndexOf("gold"));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("loot"));
    ASSERT_EQ(StopSounds(), 3);
    for (const PlayedSound& played : sound->played) {
        EXPECT_EQ(played.volume, 1);
        EXPECT_EQ(played.pitch, 1);
        EXPECT_FALSE(played.loop);
    }
    for (SlotReelView* reel : reels) {
        EXPECT_FALSE(reel->reelsAudioSource->isPlaying()) << "the spinning sound ends with the stop";
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SlotViewTest, TheThirdReelSlowsDownExactlyWhenTheSecondReelsStopBegins) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    // The second reel settles for long, so that the third still spins when its slow-down is over.
    ReelAnticipationData second = Settling(2.f), third = Settling();
    // Despite its name, this is the time scale the reel is slowed down to, as the check for 0.1
    // near the end shows. The duration in the next statement is the time the slow-down takes.
    third.anticipationTimeToReach = 0.1f;
    third.anticipationDuration = 1.f;
    Engine::RoutineHandle stop = view->StartRoutine(
        view->StopSpin({"spins", "spins", "spins"}, Anticipation(Settling(), second, third), {}));
    bool secondBegan = false;
    int framesBefore = 0;
    for (int frame = 0; frame < 640 && !secondBegan; ++frame) {
        Frame();
        // Read on every frame up to the second reel's stop, so a slow-down that starts even one
        // frame too soon fails in the other branch.
        const float scale = reels[2]->startTween().timeScale();
        if (ShowsSharpStrip(*reels[1])) {
            secondBegan = true;
            EXPECT_LT(scale, 1) << "the slow-down starts with the second reel's stop";
            EXPECT_FALSE(StripMoves(*reels[0])) << "the first reel has stopped";
        } else {
            ++framesBefore;
            EXPECT_EQ(scale, 1) << "frame " << frame << ": no slow-down before the second reel's stop";
        }
    }
    ASSERT_TRUE(secondBegan);
    // Makes sure the branch above really ran a number of times. If the second reel stopped at
    // once, the claim that nothing slows down before it would have been checked on next to no
    // frames.
    EXPECT_GT(framesBefore, 5) << "the first reel's stop took its time";
    // One second is the whole slow-down, while the second reel settles for two. The third reel is
    // therefore still scrolling and its time scale can be read at its final value.
    RunFor(1.0);
    EXPECT_NEAR(reels[2]->startTween().timeScale(), 0.1f, 1e-4f) << "reached and held";
    ASSERT_TRUE(RunUntil([&] { return !stop.IsRunning(); }));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("spins"));
}

TEST_F(SlotViewTest, TheSlowedReelShowsTheSharpStripEarlyWhenAsked) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    ReelAnticipationData second = Settling(2.f), third = Settling();
    third.anticipationTimeToReach = 0.2f;
    third.anticipationDuration = 1.f;
    third.stopBlurEarlyBy = 0.5f;
    Engine::RoutineHandle stop = view->StartRoutine(
        view->StopSpin({"gold", "gold", "gold"}, Anticipation(Settling(), second, third), {}));
    ASSERT_TRUE(RunUntil([&] { return ShowsSharpStrip(*reels[1]); }));
    // The slow-down begins with the second reel's stop, so the moment its strip turns sharp serves
    // as the starting time.
    const double slowDownStarted = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return ShowsSharpStrip(*reels[2]); }));
    // The switch is due 0.5 s after the slow-down began, halfway through its duration of 1 s, give
    // or take one frame.
    EXPECT_NEAR(Engine::Time::time() - slowDownStarted, 0.5, kDt + 1e-6);
    EXPECT_TRUE(reels[2]->startTween().IsActive()) << "sharp, still scrolling";
    EXPECT_TRUE(RunUntil([&] { return !stop.IsRunning(); }));
}

struct StopSoundCase {
    const char* name;
    bool useEaseCurve;
    bool stopSoundOnTweenEnd;
    // In seconds, counted from the start of the settling. The row that uses it has 0.1 s out of a
    // settling time of 0.3 s, hence its expected progress of one third.
    float stopSoundAfterDelay;
    // Where the settling stands when the stop sound plays: 0 at its start, 1 at its end.
    float expectedProgress;
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages; otherwise it
// would fall back on dumping the bytes of the struct.
void PrintTo(const StopSoundCase& c, std::ostream* os) {
    *os << c.name;
}

class StopSoundTimingTest : public Testing::ReelsTest, public ::testing::WithParamInterface<StopSoundCase> {};

TEST_P(StopSoundTimingTest, TheStopSoundPlaysWhereTheStopSettingsSay) {
    const StopSoundCase& c = GetParam();
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    ReelAnticipationData first;
    first.elasticity = 0.3f;
    first.waitForCompletion = true;
    first.useEaseCurve = c.useEaseCurve;
    // Both the curve and the ease kind are linear, so the distance covered equals the share of
    // time gone by and the progress can be read straight off the strip's offset.
    first.easeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    first.easeType = Engine::Ease::Linear;
    first.stopSoundOnTweenEnd = c.stopSoundOnTweenEnd;
    first.stopSoundAfterDelay = c.stopSoundAfterDelay;
    float yAtSound = -1;
    bool movingAtSound = false;
    // Keeps the first sound only. The reels stop from left to right, so that one belongs to the
    // first reel, and later stops must not overwrite its reading.
    sound->onPlay = [&](const PlayedSound&) {
        if (yAtSound < 0) {
            yAtSound = reels[0]->symbolsImage->uvRect().y;
            movingAtSound = StripMoves(*reels[0]);
        }
    };
    ASSERT_TRUE(Stop(view, {"loot", "loot", "loot"}, Anticipation(first, Settling(), Settling())));
    // Still -1 if no sound was played, in which case the progress below would mean nothing.
    ASSERT_GE(yAtSound, 0);
    const float stopY = reels[0]->symbolsImage->uvRect().y;
    // The settling covers the last half item before the resting place. With that as the start, an
    // offset halfway between the two gives a progress of 0.5.
    const float firstStop = stopY - reels[0]->ItemHeight() / 2;
    const float progress = (yAtSound - firstStop) / (stopY - firstStop);
    EXPECT_NEAR(progress, c.expectedProgress, 0.06f);
    // At a progress of 1 the strip must be at rest already; at 0 or one third it must still be
    // moving. This catches a sound that plays at the right place but on the wrong side of the
    // settling's end.
    EXPECT_EQ(movingAtSound, c.expectedProgress < 1) << "the settling is under way, or over";
    EXPECT_EQ(VisibleSymbol(*reels[0]), IndexOf("loot"));
}

// The first row also sets stopSoundOnTweenEnd, yet expects the sound at the start: without the
// ease curve that switch does not hold the sound back.
INSTANTIATE_TEST_SUITE_P(
    Settings, StopSoundTimingTest,
    ::testing::Values(StopSoundCase{"EaseKindPlaysWhenTheSettlingStarts", false, true, 0, 0},
                      StopSoundCase{"EaseCurvePlaysWhenTheSettlingEnds", true, true, 0, 1},
                      StopSoundCase{"EaseCurveWithADelayPlaysAfterIt", true, false, 0.1f, 1.f / 3}),
    [](const ::testing::TestParamInfo<StopSoundCase>& info) { return std::string(info.param.name); });

TEST_F(SlotViewTest, ARandomElasticitySettlesWithinItsRange) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    ReelAnticipationData first;
    first.randomElasticity = true;
    first.waitForCompletion = true;
    Engine::RoutineHandle stop = view->StartRoutine(
        view->StopSpin({"gold", "gold", "gold"}, Anticipation(first, Settling(), Settling()), {}));
    // With an ease kind in place of a curve, the stop sound falls on the start of the settling, so
    // the first one starts the measurement.
    ASSERT_TRUE(RunUntil([&] { return StopSounds() == 1; }));
    const double settleStarted = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return !StripMoves(*reels[0]); }));
    const double took = Engine::Time::time() - settleStarted;
    EXPECT_GE(took, SlotReelView::kMinRandomElasticity - kDt);
    // The length is drawn, so only its bounds can be checked. Both ends are seen at frame
    // boundaries, which is why the limits are widened by whole frames.
    EXPECT_LE(took, SlotReelView::kMaxRandomElasticity + 2 * kDt);
    EXPECT_TRUE(RunUntil([&] { return !stop.IsRunning(); }));
}

// ---- Failures and faults.

TEST_F(SlotViewTest, AfterAFailureEveryReelShowsTheErrorSymbolWithoutSettling) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    Engine::RoutineHandle stop =
        view->StartRoutine(view->StopSpin({"loot", "loot", "loot"}, Anticipation(Settling(1.f)), {}));
    RunFor(0.3);
    // The settling takes a full second, so the stop is caught halfway. Had it ended already, the
    // failure below would have nothing to interrupt.
    ASSERT_TRUE(stop.IsRunning());
    const int soundsBefore = StopSounds();
    view->OnError();
    // Checked without running a frame: the routine must be gone when OnError returns, or its next
    // step could move the reels off the error symbol.
    EXPECT_FALSE(stop.IsRunning());
    const int defense = IndexOf("defense");
    std::vector<Engine::Rect> placed;
    for (SlotReelView* reel : reels) {
        EXPECT_EQ(VisibleSymbol(*reel), defense);
        EXPECT_FALSE(StripMoves(*reel)) << "no settling";
        EXPECT_TRUE(ShowsSharpStrip(*reel));
        EXPECT_FALSE(reel->reelsAudioSource->isPlaying()) << "the spinning sound ends too";
        placed.push_back(reel->symbolsImage->uvRect());
    }
    // A tween left over from the scrolling or the settling would show itself as a changed offset
    // within this second.
    RunFor(1.0);
    for (std::size_t i = 0; i < reels.size(); ++i) {
        EXPECT_EQ(reels[i]->symbolsImage->uvRect(), placed[i]);
    }
    EXPECT_EQ(StopSounds(), soundsBefore);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(SlotViewTest, AnAnimatedStopOfReelsThatDoNotSpinSettlesAtOnceAndEnds) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    // There is no Spin before this, so no scrolling tween exists. A stop that waited for one to
    // finish would never end.
    ASSERT_TRUE(Stop(view, {"spins", "attack", "loot"}, Anticipation(Settling())));
    EXPECT_EQ(VisibleSymbol(*reels[0]), IndexOf("spins"));
    EXPECT_EQ(VisibleSymbol(*reels[1]), IndexOf("attack"));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("loot"));
    for (SlotReelView* reel : reels) {
        EXPECT_FALSE(StripMoves(*reel));
    }
    // One reel on its own, after a finished spin.
    view->Spin();
    RunFor(0.5);
    ASSERT_TRUE(Stop(view, {"gold", "gold", "gold"}, Anticipation(Settling())));
    // The routine is started on the reel itself, without the view's left-to-right sequence, so it
    // must end without help from the view or the other reels.
    Engine::RoutineHandle again = reels[1]->StartRoutine(reels[1]->StopSpinReel("defense"));
    EXPECT_TRUE(RunUntil([&] { return !again.IsRunning(); }, 1));
    EXPECT_EQ(VisibleSymbol(*reels[1]), IndexOf("defense"));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SlotViewTest, AStopOnASymbolTheOrderLacksSettlesOnTheErrorSymbolAndTheNextReelsStillStop) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    // Only the middle reel gets the unknown name. The third reel waits for it to stop, so a middle
    // reel that gave up without settling would leave the third one spinning.
    ASSERT_TRUE(Stop(view, {"gold", "unicorn", "loot"}, Anticipation(Settling())));
    EXPECT_EQ(VisibleSymbol(*reels[0]), IndexOf("gold"));
    EXPECT_EQ(VisibleSymbol(*reels[1]), IndexOf("defense"));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("loot"));
    for (SlotReelView* reel : reels) {
        EXPECT_FALSE(StripMoves(*reel)) << "nothing is left scrolling";
        EXPECT_TRUE(ShowsSharpStrip(*reel));
        EXPECT_FALSE(reel->reelsAudioSource->isPlaying());
    }
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Reel Symbol not found unicorn"});
    EXPECT_EQ(StopSounds(), 3);

    // A result one symbol short stops the last reel the same way.
    view->Spin();
    RunFor(0.5);
    // Two symbols for three reels: the last one has no name to stop on and must take the error
    // symbol too, without reading past the end of the result.
    ASSERT_TRUE(Stop(view, {"spins", "spins"}, Anticipation(Settling())));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("defense"));
    EXPECT_FALSE(StripMoves(*reels[2]));
}

TEST_F(SlotViewTest, TheChallengeSymbolWithoutItsTileOnTheStripCountsAsMissing) {
    // The order names "challenge" after the base symbols; without its tile the strip ends before it, and its
    // position would wrap round onto the first tile.
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    // The case depends on this: with six tiles on the strip, index 6 lies one past the last row.
    // Being named in the order is therefore not enough, and the tile count has to be checked as
    // well.
    ASSERT_GE(IndexOf("challenge"), reels[0]->symbolsCount());
    view->Spin();
    RunFor(0.5);
    ASSERT_TRUE(Stop(view, {"challenge", "challenge", "challenge"}, Anticipation(Settling())));
    for (SlotReelView* reel : reels) {
        EXPECT_EQ(VisibleSymbol(*reel), IndexOf("defense"));
        EXPECT_EQ(reel->state(), SlotReelView::State::Idle);
    }

    // With the challenge's tile added the same stop shows it.
    view->Spin();
    RunFor(0.5);
    // The extra tile makes seven rows, so index 6 now exists and the same name resolves to its own
    // symbol.
    ASSERT_TRUE(Stop(view, {"challenge", "gold", "challenge"}, Anticipation(Settling()),
                     {Tile(Engine::Color(1, 0, 1))}));
    EXPECT_EQ(VisibleSymbol(*reels[0]), IndexOf("challenge"));
    EXPECT_EQ(VisibleSymbol(*reels[1]), IndexOf("gold"));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("challenge"));
}

TEST_F(SlotViewTest, AReelIsSpinningThenSettlingThenIdle) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    EXPECT_EQ(reels[0]->state(), SlotReelView::State::Idle);
    view->Spin();
    RunFor(0.5);
    EXPECT_EQ(reels[0]->state(), SlotReelView::State::Spinning);
    std::vector<SlotReelView::State> seen;
    Engine::RoutineHandle stop =
        view->StartRoutine(view->StopSpin({"loot", "loot", "loot"}, Anticipation(Settling()), {}));
    ASSERT_TRUE(RunUntil([&] {
        // Records a state only when it differs from the last one, so many frames in the same state
        // make one entry and the list shows the order of the changes.
        if (seen.empty() || seen.back() != reels[0]->state()) {
            seen.push_back(reels[0]->state());
        }
        return !stop.IsRunning();
    }));
    EXPECT_EQ(seen,
              (std::vector<SlotReelView::State>{SlotReelView::State::Spinning, SlotReelView::State::Settling,
                                                SlotReelView::State::Idle}));

    view->Spin();
    RunFor(0.5);
    // A failure during the scrolling takes the reels straight to idle, again before any frame has
    // run.
    view->OnError();
    for (SlotReelView* reel : reels) {
        EXPECT_EQ(reel->state(), SlotReelView::State::Idle);
    }
}

TEST_F(SlotViewTest, AStopWhenTheErrorSymbolIsUnknownTooEndsWhereTheReelIs) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    // Takes away the fallback as well, so the reel has no row to settle on. It must still end its
    // scrolling, or the third reel would never get its turn.
    reels[1]->errorSymbol = "nothing";
    view->Spin();
    RunFor(0.5);
    ASSERT_TRUE(Stop(view, {"gold", "unicorn", "loot"}, Anticipation(Settling())));
    EXPECT_FALSE(StripMoves(*reels[1]));
    EXPECT_FALSE(reels[1]->startTween().IsActive());
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("loot"));
    // The order shows the path taken: first the requested symbol is looked up, then the error
    // symbol, and each failed search warns once.
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{"Reel Symbol not found unicorn", "Reel Symbol not found nothing"}));
}

TEST_F(SlotViewTest, ADirectPlacementOfAnUnknownSymbolWarnsAndLeavesTheReel) {
    SlotView* view = BuildAt({"gold", "big_gold", "loot"});
    EXPECT_EQ(VisibleSymbol(*reels[1]), IndexOf("big_gold"));
    const Engine::Rect before = reels[1]->symbolsImage->uvRect();
    SpinResult result;
    result.reels = std::vector<std::string>{"spins", "unicorn", "attack"};
    // This places the reels at once, with no routine and no settling. Unlike an animated stop, it
    // does not fall back to the error symbol, so the middle reel keeps its offset while its
    // neighbours change.
    view->SetReelsSymbols(result);
    EXPECT_EQ(reels[1]->symbolsImage->uvRect(), before);
    EXPECT_EQ(VisibleSymbol(*reels[0]), IndexOf("spins"));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("attack"));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Reel Symbol not found unicorn"});
    // A result without reels places nothing.
    view->SetReelsSymbols(SpinResult{});
    EXPECT_EQ(VisibleSymbol(*reels[0]), IndexOf("spins"));
}

TEST_F(SlotViewTest, AStopWithoutAnticipationDataStopsWithPlainSettings) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    // Null stands for no anticipation at all; every reel then ends up with default settings, not
    // with those of an earlier stop.
    ASSERT_TRUE(Stop(view, {"attack", "attack", "attack"}, nullptr));
    for (SlotReelView* reel : reels) {
        EXPECT_EQ(reel->anticipationData(), ReelAnticipationData{});
        EXPECT_EQ(VisibleSymbol(*reel), IndexOf("attack"));
    }
    // Data that covers only the first reel: the others stop plainly.
    auto partial = std::make_shared<Anticipation::SlotAnticipationData>();
    auto config = std::make_shared<ReelsAnticipationConfig>();
    config->data = Settling(0.1f);
    // Covers two kinds of gap in one list: the second reel has a null entry, and the third has no
    // entry because the list is shorter than the row of reels. Both must come out as defaults.
    partial->reelsAnticiptionConfigs = {config, nullptr};
    view->Spin();
    RunFor(0.5);
    ASSERT_TRUE(Stop(view, {"loot", "loot", "loot"}, partial));
    EXPECT_EQ(reels[0]->anticipationData(), Settling(0.1f));
    EXPECT_EQ(reels[1]->anticipationData(), ReelAnticipationData{});
    EXPECT_EQ(reels[2]->anticipationData(), ReelAnticipationData{});
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("loot"));
}

TEST_F(SlotViewTest, PlainStopSettingsDoNotHoldTheLastReelForEver) {
    // Plain settings slow down to a time scale of 0, which would hold the last reel before its first stop.
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    const ReelAnticipationData plain;
    Engine::RoutineHandle stop =
        view->StartRoutine(view->StopSpin({"spins", "spins", "spins"}, Anticipation(plain), {}));
    // The limit of 2 seconds, here and below, turns a reel that is held for ever into a failed
    // assertion.
    ASSERT_TRUE(RunUntil([&] { return ShowsSharpStrip(*reels[1]); }, 2));
    Frame();
    // One frame into the second reel's stop a slow-down would already show as a scale below 1. A
    // target of 0 has to be skipped altogether, since a tween at scale 0 never reaches the point
    // where the reel can stop.
    EXPECT_EQ(reels[2]->startTween().timeScale(), 1) << "the last reel keeps its pace";
    ASSERT_TRUE(RunUntil([&] { return !stop.IsRunning(); }, 2));
    EXPECT_EQ(VisibleSymbol(*reels[2]), IndexOf("spins"));
}

TEST_F(SlotViewTest, ASpinAfterAStopStartsFromTheTopWithoutTheLastSettling) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    view->Spin();
    RunFor(0.5);
    ReelAnticipationData slow;
    slow.elasticity = 1.f;  // the stop ends before the settling does
    Engine::RoutineHandle stop =
        view->StartRoutine(view->StopSpin({"gold", "gold", "gold"}, Anticipation(slow), {}));
    ASSERT_TRUE(RunUntil([&] { return !stop.IsRunning(); }));
    // The case needs a settling that outlives the stop routine. If the strip were at rest here,
    // the next spin would have nothing to clear away and the count below would prove nothing.
    ASSERT_TRUE(StripMoves(*reels[2]));
    view->Spin();
    RunFor(0.3);
    for (SlotReelView* reel : reels) {
        // The strip's tweens are looked up by its image. Two of them would mean that the old
        // settling still pulls the offset while the new scrolling moves it.
        EXPECT_EQ(Engine::Tweens::TweensById(Engine::TweenKey(reel->symbolsImage.Get())).size(), 1u)
            << "only the scrolling tween moves the strip";
    }
}

TEST_F(SlotViewTest, DeactivatingTheViewStopsItsSequences) {
    SlotView* view = BuildAt({"gold", "gold", "gold"});
    Engine::RoutineHandle start = view->StartRoutine(view->StartSpin());
    // The start routine waits between the reels, so it is still under way when the object is
    // switched off.
    ASSERT_TRUE(start.IsRunning());
    view->gameObject()->SetActive(false);
    // No frame runs in between, so the routine has to end with the deactivation itself and not at
    // the next update.
    EXPECT_FALSE(start.IsRunning());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::Slot

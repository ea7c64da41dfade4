/*
 * Drives shakes frame by frame through an engine harness and measures each position against a
 * fixed rest position, along with the isShaking flag and the number of tweens on the transform.
 * The fixture builds one object with a weak minor and a strong attack asset, and fixes the shake
 * seed so that the lower bounds on the largest offsets give the same result on each run.
 */
#include "core/shake/ScreenShake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/shake/ShakeExtensions.h"
#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI {
namespace {

using Engine::Vec3;

// x and y are whole numbers, so a position snapped to whole units also has a whole offset, which
// is what ShakeTrace tests.
const Vec3 kRest(100, 200, 5);

std::shared_ptr<ScreenShakeEffect> Effect(float amount, float duration) {
    auto effect = std::make_shared<ScreenShakeEffect>();
    effect->amount = amount;
    effect->duration = duration;
    return effect;
}

// The largest offsets from the rest position seen over a shake, frame by frame.
struct ShakeTrace {
    float largestX = 0;
    float largestY = 0;
    float largestXY = 0;
    float largestZ = 0;
    // One fractional offset turns this false for good. It also stays true when nothing moves, so
    // the tests pair it with a lower bound on the movement.
    bool allWhole = true;

    void See(Vec3 position) {
        const Vec3 d = position - kRest;
        largestX = std::max(largestX, std::fabs(d.x));
        largestY = std::max(largestY, std::fabs(d.y));
        largestXY = std::max(largestXY, std::hypot(d.x, d.y));
        largestZ = std::max(largestZ, std::fabs(d.z));
        allWhole = allWhole && d.x == std::round(d.x) && d.y == std::round(d.y);
    }
};

class ScreenShakeTest : public ::testing::Test {
protected:
    ScreenShakeTest() {
        Engine::Tweens::Current().SetShakeSeed(7);
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* o = Engine::GameObject::Create("ShakeRoot", h.scene());
        o->transform()->set_localPosition(kRest);
        shake = o->AddComponent<ScreenShake>();
        shake->minor = Effect(6, 0.5f);
        shake->attack = Effect(40, 1.0f);
    }

    // Frames for `seconds`, tracing the position.
    ShakeTrace Trace(double seconds) {
        ShakeTrace trace;
        // The frame count rounds up, so a trace may run past `seconds` by less than one frame.
        for (double t = 0; t < seconds; t += Engine::EngineHarness::kFrame) {
            h.Tick();
            trace.See(Position());
        }
        return trace;
    }
    Vec3 Position() const { return shake->transform()->localPosition(); }

    // Members are initialised before the constructor body runs, so the harness is ready when the
    // body sets the seed and asks for the scene.
    Engine::EngineHarness h;
    ScreenShake* shake = nullptr;
};

TEST_F(ScreenShakeTest, TheShakeTypeChoosesTheAsset) {
    struct Case {
        const char* type;
        float amount;
        double duration;
    };
    for (const Case& c :
         {Case{"attack", 40, 1.0}, Case{"minor", 6, 0.5}, Case{"", 6, 0.5}, Case{"other", 6, 0.5}}) {
        SCOPED_TRACE(std::string("type '") + c.type + "'");
        shake->DoScreenShake(c.type);
        ASSERT_TRUE(shake->isShaking);
        const ShakeTrace trace = Trace(c.duration - 0.05);
        EXPECT_TRUE(shake->isShaking) << "still shaking just before the asset's duration";
        // With full strength on both axes the offset is amount x sqrt(2), and the extra 1 covers
        // rounding to whole units: about 57.6 for the attack asset and 9.5 for the minor one.
        EXPECT_LE(trace.largestXY, c.amount * std::sqrt(2.f) + 1);
        // For the attack asset this asks for at least 24 on one axis, well above the minor asset's
        // limit of 9.5, so playing the wrong asset fails in either direction.
        EXPECT_GE(std::max(trace.largestX, trace.largestY), c.amount * 0.6f)
            << "the asset's amount on x and y";
        EXPECT_EQ(trace.largestZ, 0) << "an asset shakes on x and y only";
        EXPECT_TRUE(trace.allWhole) << "snapped to whole units";
        // The trace stopped 0.05 s before the end, so another 0.1 s carries the shake past it. The
        // next case needs that, because its request would be ignored while this shake ran.
        h.RunFor(0.1);
        EXPECT_FALSE(shake->isShaking);
        EXPECT_EQ(Position(), kRest) << "it ends where it started";
    }
}

TEST_F(ScreenShakeTest, AnAssetShakeIgnoresTheNextUntilItEnds) {
    shake->DoMinorShake();
    h.RunFor(0.2);
    EXPECT_EQ(Engine::Tweens::TweensByTarget(shake->transform()).size(), 1u);
    shake->DoMinorShake();
    shake->DoAttackShake();
    EXPECT_EQ(Engine::Tweens::TweensByTarget(shake->transform()).size(), 1u) << "both ignored";
    // 0.2 + 0.35 = 0.55 s is past the minor shake's 0.5 s. Had the attack shake been queued or
    // swapped in, its 1.0 s would still be running here.
    h.RunFor(0.35);
    ASSERT_FALSE(shake->isShaking);
    shake->DoMinorShake();
    EXPECT_TRUE(shake->isShaking) << "a new one starts once the first is over";
    EXPECT_EQ(Engine::Tweens::TweensByTarget(shake->transform()).size(), 1u);
}

TEST_F(ScreenShakeTest, AKilledAssetShakeLetsTheNextOneRun) {
    shake->DoAttackShake();
    h.Tick();
    Engine::Tweens::Kill(shake->transform());
    // No frame passes after the kill, so the flag must be cleared by the kill callback itself.
    EXPECT_FALSE(shake->isShaking);
    shake->DoMinorShake();
    EXPECT_TRUE(shake->isShaking);
}

TEST_F(ScreenShakeTest, ARecordShakesByItsVectorTimesItsAmountAndMayOverlap) {
    ScreenShakeData data;  // amount 20, vector (1, 1, 0), 0.7 s
    shake->DoAttackShake();
    shake->ApplyScreenShake(data);
    shake->ApplyScreenShake(data);
    EXPECT_EQ(Engine::Tweens::TweensByTarget(shake->transform()).size(), 3u) << "records are not guarded";
    Engine::Tweens::Kill(shake->transform());
    h.Tick();
    // A killed shake may leave the object displaced, so it is put back before the trace measures
    // from kRest.
    shake->transform()->set_localPosition(kRest);

    shake->ApplyScreenShake(data);
    EXPECT_FALSE(shake->isShaking) << "a record is no asset shake";
    const ShakeTrace trace = Trace(0.8);
    // This limit of 21 is tighter than the 28.3 that 20 on both axes at once would give, so x and
    // y may not both peak in the same frame.
    EXPECT_LE(trace.largestXY, 20.f + 1);
    EXPECT_GE(trace.largestXY, 15.f);
    EXPECT_EQ(trace.largestZ, 0) << "not on z";
    EXPECT_TRUE(trace.allWhole);
    EXPECT_EQ(Position(), kRest);
}

TEST_F(ScreenShakeTest, ARecordWithAnotherVectorShakesAlongItOnly) {
    ScreenShakeData data;
    data.amount = 10;
    data.vector = Vec3(0, 3, 0);
    data.duration = 0.5f;
    ShakeExtensions::Shake(shake->transform(), data);
    const ShakeTrace trace = Trace(0.6);
    // The strength is (0, 3, 0) x 10 = (0, 30, 0), so x must stay at exactly 0 and y may reach 30,
    // plus 1 for rounding.
    EXPECT_EQ(trace.largestX, 0);
    EXPECT_LE(trace.largestY, 30.f + 1);
    EXPECT_GE(trace.largestY, 10.f);
}

TEST_F(ScreenShakeTest, ShakeWithoutARecordUsesTheDefaults) {
    Engine::Tween tween = ShakeExtensions::Shake(shake->transform());
    EXPECT_FLOAT_EQ(tween.Duration(), 0.7f);
    const ShakeTrace trace = Trace(0.75);
    EXPECT_LE(trace.largestXY, 20.f + 1);
    EXPECT_GE(trace.largestXY, 15.f);
    EXPECT_EQ(Position(), kRest);
    EXPECT_THROW(ShakeExtensions::Shake(nullptr), Engine::ArgumentNullException);
}

TEST_F(ScreenShakeTest, AMissingAssetIsASceneErrorThatLeavesTheShakeIdle) {
    shake->minor = nullptr;
    EXPECT_THROW(shake->DoMinorShake(), Engine::NullReferenceError);
    EXPECT_FALSE(shake->isShaking);
    // Only the minor asset is missing, so the attack shake must still start after the throw.
    shake->DoAttackShake();
    EXPECT_TRUE(shake->isShaking);
}

TEST(ScreenShakeEffectTest, TheAuthoringCheckCopiesTheFiveValuesIntoTheRecord) {
    ScreenShakeEffect effect;
    EXPECT_EQ(effect.amount, 50);
    EXPECT_EQ(effect.duration, 2);
    EXPECT_EQ(effect.vibrato, 5);
    EXPECT_EQ(effect.randomness, 10);
    // The effect's vector starts at zero, unlike the record's (1, 1, 0), so validating an effect
    // without setting it gives a record with no strength.
    EXPECT_EQ(effect.vector, Vec3());
    effect.vector = Vec3(1, 0.5f, 0);
    effect.amount = 30;
    effect.OnValidate();
    // The four numbers 30, 2, 5 and 10 all differ, so a swapped position in the record's
    // initialiser list would show up.
    EXPECT_EQ(effect.data.amount, 30);
    EXPECT_EQ(effect.data.duration, 2);
    EXPECT_EQ(effect.data.vibrato, 5);
    EXPECT_EQ(effect.data.randomness, 10);
    EXPECT_EQ(effect.data.vector, Vec3(1, 0.5f, 0));
}

}  // namespace
}  // namespace Tovu::UI

/*
 * Drives whole bursts through the source-and-target overload and watches them from outside. The
 * fixture builds a canvas with a source and a target, and its Burst helper starts a burst whose
 * reach action adds to a counter. Since the particles become children of the target, the tests
 * count looks there to see waves and landings, and compare that with the counter and the state of
 * the promise. The time-dependent tests set the burst's delays so that each check falls between
 * two phases.
 */
#include "slot/rewards/RewardAnimationService.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "engine/fx/ObjectPool.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/rewards/BurstParticleTemplates.h"
#include "slot/rewardviews/ViewToggle.h"

namespace Tovu::Rewards {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vec2;
using Engine::Vec3;

constexpr const char* kParticle = BurstParticlePaths::Gold;

// A source low on the screen and a target high up; bursts of the gold particle between them.
class RewardAnimationServiceTest : public ::testing::Test {
protected:
    // The pool is set up and the particle templates registered before a test can ask for a burst,
    // as both ways of making a particle look it up by its path.
    RewardAnimationServiceTest() {
        h.scene();
        Engine::ObjectPool::Init();
        RegisterBurstParticleTemplates();
        Engine::SceneManager::BuildScope build;
        Engine::Canvas* canvas = Engine::UiFactory::CreateCanvas("Canvas");
        source =
            Engine::UiFactory::CreateRect("Source", canvas->transform(), Vec2(100, 100), Vec2(-100, -200));
        target = Engine::UiFactory::CreateRect("Target", canvas->transform(), Vec2(40, 40), Vec2(150, 400));
        data = std::make_shared<GFX::AnimationData>();
        // A short flight with linear easing on both axes keeps the arrival times easy to bound.
        data->duration = 0.4f;
        data->easeX = Engine::Ease::Linear;
        data->easeY = Engine::Ease::Linear;
    }

    // Writes the amount into the shared data and then starts the burst, so delays and radii have
    // to be set in data before this call.
    Engine::Promise<> Burst(std::vector<std::int32_t> amount) {
        data->explodeParams.amount = std::move(amount);
        return RewardAnimationService::CreateRewardParticles(kParticle, source, target, data,
                                                             [this] { ++reached; });
    }

    // The look a particle shows: the index of its active look.
    static int LookOf(const GameObject& particle) {
        const auto* looks = particle.GetComponent<UI::ViewToggle>();
        for (std::size_t i = 0; looks != nullptr && i < looks->toggleArray.size(); ++i) {
            if (looks->toggleArray[i] && looks->toggleArray[i]->gameObject()->activeSelf()) {
                return static_cast<int>(i);
            }
        }
        // Neither a toggle nor an active look: InFlight leaves such an object out of its counts.
        return -1;
    }
    // The particles on their way (under the target), counted by look.
    std::array<int, 3> InFlight() const {
        std::array<int, 3> looks{};
        for (int i = 0; i < target->childCount(); ++i) {
            const GameObject* child = target->GetChild(i)->gameObject();
            // An object already marked for destruction can still be listed as a child, so it is
            // skipped along with inactive ones.
            if (child->activeSelf() && !child->IsBeingDestroyed()) {
                const int look = LookOf(*child);
                if (look >= 0) {
                    ++looks[static_cast<std::size_t>(look)];
                }
            }
        }
        return looks;
    }
    int Made() const {
        const auto looks = InFlight();
        return looks[0] + looks[1] + looks[2];
    }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    RectTransform* source = nullptr;
    RectTransform* target = nullptr;
    std::shared_ptr<GFX::AnimationData> data;
    int reached = 0;
};

// Uses unequal amounts so that waves, looks and arrivals can be told apart: 10 waves, of which
// only the first three have a look-1 particle left to make.
TEST_F(RewardAnimationServiceTest, ABurstRunsOneWavePerParticleOfLookZeroAndResolvesWhenTheyHaveArrived) {
    data->explodeParams.createDelay = 0.01f;
    auto burst = Burst({10, 3, 10});
    // The first wave is made inside the Burst call, so its time is recorded before the loop runs a
    // frame.
    std::vector<double> waves = {Engine::Time::time()};
    int made = Made();
    EXPECT_EQ(made, 3) << "the first wave is made at once, one particle of each look";
    // Nine waves are still due, and twelve frames leave three to spare. A wave shows as a rise in
    // the count, which works because each wave adds at least its look-0 particle and nothing has
    // landed yet.
    for (int frame = 0; frame < 12; ++frame) {
        h.Tick();
        if (Made() > made) {
            waves.push_back(Engine::Time::time());
            made = Made();
        }
    }
    ASSERT_EQ(waves.size(), 10u) << "ten waves";
    for (std::size_t i = 1; i < waves.size(); ++i) {
        // The small allowance covers rounding in the clock values; a gap shorter than createDelay
        // beyond that fails.
        EXPECT_GE(waves[i] - waves[i - 1], 0.01 - 1e-6) << "wave " << i;
    }
    EXPECT_EQ(InFlight(), (std::array<int, 3>{10, 3, 10})) << "no look has more particles than waves";
    EXPECT_TRUE(burst.IsPending());
    EXPECT_EQ(reached, 0);

    bool lookZeroOutWhilePending = true;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            // No look-0 particle left while the promise is pending would mean it also waits for
            // other looks. The opposite mistake, resolving too soon, is caught by the look-0 count
            // after the run.
            if (burst.IsPending() && InFlight()[0] == 0) {
                lookZeroOutWhilePending = false;
            }
            return !burst.IsPending();
        },
        5));
    EXPECT_TRUE(burst.IsResolved());
    EXPECT_TRUE(lookZeroOutWhilePending) << "it waits for every particle of look 0, and only for those";
    EXPECT_EQ(InFlight()[0], 0);
    // Looks 1 and 2 may still be flying when the promise resolves, so they get another second
    // before the total of 10 + 3 + 10 = 23 is checked.
    h.RunFor(1);
    EXPECT_EQ(reached, 23) << "the reach action runs at every arrival";
    EXPECT_EQ(Made(), 0);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(RewardAnimationServiceTest, ASingleWaveStartsAtTheSourceWithoutAScatter) {
    data->explodeParams.explodeTime = 0.1f;
    // Equal minimum and maximum make the random wait exactly 0.3 seconds. The check at 0.2 thus
    // falls after the 0.1-second scatter and before the flight.
    data->explodeParams.moveMinDelay = 0.3f;
    data->explodeParams.moveMaxDelay = 0.3f;
    auto burst = Burst({1, 0, 0});
    ASSERT_EQ(target->childCount(), 1);
    Engine::Transform* particle = target->GetChild(0);
    const Vec3 from = source->position();
    EXPECT_NEAR(particle->position().x, from.x, 1e-3f);
    EXPECT_NEAR(particle->position().y, from.y, 1e-3f);
    h.RunFor(0.2);
    EXPECT_NEAR(particle->position().x, from.x, 1e-3f) << "the scatter is over and it has not moved";
    EXPECT_NEAR(particle->position().y, from.y, 1e-3f);
    ASSERT_TRUE(h.RunUntil([&] { return !burst.IsPending(); }, 3));
    EXPECT_EQ(reached, 1);
}

TEST_F(RewardAnimationServiceTest, AScatterStaysWithinItsRadius) {
    // Offsets on each axis are whole numbers from -50 to 49, as the upper bound is excluded, so
    // the distance stays under 50 plus a rounding margin.
    data->explodeParams.minRadius = -50;
    data->explodeParams.maxRadius = 50;
    data->explodeParams.explodeTime = 0.1f;
    // At 0.25 seconds the scatters are over, while the earliest flight starts at 0.4, so all eight
    // particles stand at their scattered places.
    data->explodeParams.moveMinDelay = 0.4f;
    data->explodeParams.moveMaxDelay = 0.4f;
    Burst({4, 0, 4});
    h.RunFor(0.25);
    ASSERT_EQ(Made(), 8);
    const Vec3 from = source->position();
    // Without this the bounds above would also hold for particles that never left the point.
    bool anyMoved = false;
    for (int i = 0; i < target->childCount(); ++i) {
        const Vec3 at = target->GetChild(i)->position();
        EXPECT_LT(std::abs(at.x - from.x), 50.f + 1e-3f);
        EXPECT_LT(std::abs(at.y - from.y), 50.f + 1e-3f);
        anyMoved = anyMoved || at.x != from.x || at.y != from.y;
    }
    EXPECT_TRUE(anyMoved);
}

// With pooling the particles come back to the pool after their flight; without, each is a copy that is
// destroyed as it lands.
TEST_F(RewardAnimationServiceTest, ParticlesGoBackToThePoolOrAreDestroyedOnArrival) {
    for (const bool pooling : {true, false}) {
        SCOPED_TRACE(pooling ? "pooled" : "not pooled");
        // Sets the flag for one round and puts it back to true at the end of the round, which the
        // last line of the test confirms.
        Testing::ScopedGlobal<bool> guard(&RewardAnimationService::set_usePooling, pooling, true);
        const int idleBefore = Engine::ObjectPool::CountInactive(kParticle);
        auto burst = Burst({3, 1, 0});
        // Only the first wave exists so far, with one particle each of looks 0 and 1, hence two
        // spawned.
        EXPECT_EQ(Engine::ObjectPool::CountSpawned(kParticle), pooling ? 2 : 0);
        ASSERT_TRUE(h.RunUntil([&] { return !burst.IsPending() && Made() == 0; }, 3));
        // Made skips objects that are being destroyed but childCount does not, so one more frame
        // passes before the children are counted.
        h.Tick();
        EXPECT_EQ(target->childCount(), 0);
        EXPECT_EQ(Engine::ObjectPool::CountSpawned(kParticle), 0);
        // All 3 + 1 pooled particles end up idle. The round without pooling must leave that number
        // as it found it.
        EXPECT_EQ(Engine::ObjectPool::CountInactive(kParticle), pooling ? 4 : idleBefore);
    }
    EXPECT_TRUE(RewardAnimationService::usePooling());
}

TEST_F(RewardAnimationServiceTest, ABurstWithoutAWaveMakesNothingAndIsResolvedAtOnce) {
    // The number of waves comes from look 0 alone, so the five particles of each other look are
    // never made.
    auto burst = Burst({0, 5, 5});
    EXPECT_TRUE(burst.IsResolved());
    h.RunFor(1);
    EXPECT_EQ(Made(), 0);
    EXPECT_EQ(Engine::ObjectPool::CountSpawned(kParticle), 0);
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(Burst({}).IsResolved()) << "no amount at all";
}

// A particle that cannot be made, or dies on its way, counts as arrived: no burst waits for ever.
TEST_F(RewardAnimationServiceTest, ParticlesThatFailOrDieStillLetTheBurstResolve) {
    // Pooling is off so that an unknown path takes the template registry branch, which logs and
    // returns null.
    Testing::ScopedGlobal<bool> guard(&RewardAnimationService::set_usePooling, false, true);
    data->explodeParams.amount = {3, 0, 0};
    auto missing = RewardAnimationService::CreateRewardParticles("Rewards/NoSuchParticle", source, target,
                                                                 data, [this] { ++reached; });
    ASSERT_TRUE(h.RunUntil([&] { return !missing.IsPending(); }, 1));
    EXPECT_TRUE(missing.IsResolved());
    // A particle that was never made is reported without running the reach action, so the burst
    // resolves with the counter still at zero.
    EXPECT_EQ(reached, 0);
    EXPECT_FALSE(capture.Console(Engine::LogType::Error).empty());

    auto cut = Burst({3, 2, 0});
    h.RunFor(0.1);
    // The particles are children of the target and go with it. Their delayed calls still run, find
    // the view gone and land at once; a wave still due finds no parent and reports a failure.
    Engine::DestroyImmediate(target->gameObject());
    ASSERT_TRUE(h.RunUntil([&] { return !cut.IsPending(); }, 2));
    EXPECT_TRUE(cut.IsResolved());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(RewardAnimationServiceTest, ABurstWithoutASourceATargetOrDataIsRejected) {
    data->explodeParams.amount = {1, 0, 0};
    // An empty reach action is allowed, so the missing argument alone causes each rejection, which
    // is there as soon as the call returns.
    EXPECT_TRUE(
        RewardAnimationService::CreateRewardParticles(kParticle, nullptr, target, data, {}).IsRejected());
    EXPECT_TRUE(
        RewardAnimationService::CreateRewardParticles(kParticle, source, nullptr, data, {}).IsRejected());
    EXPECT_TRUE(
        RewardAnimationService::CreateRewardParticles(kParticle, source, target, nullptr, {}).IsRejected());
    EXPECT_EQ(Made(), 0);
}

}  // namespace
}  // namespace Tovu::Rewards

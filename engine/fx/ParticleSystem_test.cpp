/*
 * Tests the particle system by stepping a harness engine with fixed frame times and comparing
 * particle counts, flags and values. MakeSystem gives most tests a predictable emitter: one
 * particle a frame, with no random shape. Tests then change its settings, which mostly take effect
 * from the next frame or emission, and read the particles back through All. Expected counts follow
 * from each frame ageing the old particles before it emits new ones.
 */
#include "engine/fx/ParticleSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {
namespace {

// A power of two, so sums of frames are exact and cycle ends fall exactly on a frame. At 8 per
// second each frame gives exactly one particle.
constexpr float kDt = 0.125f;

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that emits one particle a frame (8 per second at 1/8 s frames), straight up at 2 units/s,
    // each living 0.5 s.
    ParticleSystem* MakeSystem(const std::string& name = "Sparks", bool playOnAwake = true) {
        auto* go = GameObject::Create(name, h.scene());
        // Kept inactive while it is set up, so that OnEnable sees the final playOnAwake and seed.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 0.5f;
        ps->main.startSpeed = 2;
        ps->main.playOnAwake = playOnAwake;
        ps->emission.rateOverTime = 8;
        // Without a shape, particles start at the centre and go straight up, so positions can be
        // predicted.
        ps->shape.enabled = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
        go->SetActive(true);
        return ps;
    }
    static std::vector<Particle> All(const ParticleSystem& ps) {
        std::vector<Particle> out(static_cast<std::size_t>(ps.particleCount()));
        ps.GetParticles(out);
        return out;
    }

    EngineHarness h;
};

TEST_F(ParticleSystemTest, EmitsByRateAndAgesAndMovesEachFrame) {
    ParticleSystem* ps = MakeSystem();
    EXPECT_TRUE(ps->isPlaying());
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        h.Tick(kDt);
        counts.push_back(ps->particleCount());
        if (i == 2) {
            // On the third frame, the first particle has been aged in frames two and three: 0.5 -
            // 2 * 0.125 = 0.25 s left, and 2 * 0.25 = 0.5 units climbed. The third was emitted
            // after the ageing step and is untouched.
            const auto p = All(*ps);
            ASSERT_EQ(p.size(), 3u);
            EXPECT_FLOAT_EQ(p[0].remainingLifetime, 0.25f) << "the first particle has aged two frames";
            EXPECT_FLOAT_EQ(p[0].position.y, 0.5f);
            EXPECT_FLOAT_EQ(p[0].velocity.y, 2);
            EXPECT_FLOAT_EQ(p[0].startLifetime, 0.5f);
            EXPECT_FLOAT_EQ(p[2].remainingLifetime, 0.5f) << "this frame's particle has not aged yet";
            EXPECT_FLOAT_EQ(p[2].position.y, 0);
        }
    }
    // Each lives four frames after the one it was born in.
    EXPECT_THAT(counts, ::testing::ElementsAre(1, 2, 3, 4, 4, 4));
}

TEST_F(ParticleSystemTest, EmitAddsParticlesAtOnceUpToTheMaximum) {
    ParticleSystem* ps = MakeSystem("Idle", false);
    EXPECT_FALSE(ps->isPlaying());
    ps->main.maxParticles = 5;
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_TRUE(ps->IsAlive());
    ps->Emit(10);
    // Three were live, so only two of the ten fit.
    EXPECT_EQ(ps->particleCount(), 5);

    ParticleSystem::EmitParams params;
    params.position = Vec3{1, 2, 0};
    params.velocity = Vec3{0, 0, 0};
    params.startLifetime = 2;
    params.startColor = Color{1, 0, 0, 1};
    params.startSize = 3;
    // The system is at its maximum of 5, and Emit would add nothing without this.
    ps->Clear();
    ps->Emit(params, 1);
    const auto p = All(*ps);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].position, (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(p[0].remainingLifetime, 2);
    EXPECT_FLOAT_EQ(p[0].startSize, 3);
    EXPECT_EQ(p[0].startColor, (Color{1, 0, 0, 1}));
    // Emitted particles live and die without the system playing.
    h.RunFrames(15, kDt);
    // A lifetime of 2 s is 16 frames; after 15 there is 0.125 s left.
    EXPECT_EQ(ps->particleCount(), 1);
    h.Tick(kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, WithLoopOffItStopsEmittingAfterOneCycleAndThenDies) {
    ParticleSystem* ps = MakeSystem();
    // Simulate reads loop and duration on each step, so changing them after activation still
    // affects the running cycle.
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.25f;
    std::vector<bool> emitting, alive, playing;
    std::vector<int> counts;
    for (int i = 0; i < 7; ++i) {
        h.Tick(kDt);
        emitting.push_back(ps->isEmitting());
        alive.push_back(ps->IsAlive());
        playing.push_back(ps->isPlaying());
        counts.push_back(ps->particleCount());
    }
    // A cycle of 0.5 s emits in four frames, and each particle lasts until the second frame after
    // its birth. The fourth frame reaches the cycle's end but still emits its particle, which dies
    // in the sixth.
    EXPECT_THAT(counts, ::testing::ElementsAre(1, 2, 2, 2, 1, 0, 0));
    EXPECT_THAT(emitting, ::testing::ElementsAre(true, true, true, false, false, false, false));
    EXPECT_THAT(alive, ::testing::ElementsAre(true, true, true, true, true, false, false));
    // isPlaying outlasts isEmitting: it turns false in the same frame as the last particle dies.
    EXPECT_THAT(playing, ::testing::ElementsAre(true, true, true, true, true, false, false));
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, TurningLoopOffEndsAfterTheCurrentCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 1;
    h.RunFrames(12, kDt);  // 1.5 s: into the second cycle
    EXPECT_TRUE(ps->isEmitting());
    ps->main.loop = false;
    h.RunFrames(3, kDt);  // 1.875 s
    EXPECT_TRUE(ps->isEmitting());
    h.Tick(kDt);  // 2 s: the cycle ends
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    // The particle born in the cycle's last frame needs four frames to use up its 0.5 s.
    h.RunFrames(4, kDt);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleEvenAcrossALongFrame) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, 5}, {0.25f, 3}};
    ps->main.duration = 0.5f;
    // Long enough that nothing dies during the test, so the counts only grow by bursts.
    ps->main.startLifetime = 100;
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        h.Tick(kDt);
        counts.push_back(ps->particleCount());
    }
    // Frame one covers [0, 0.125) and fires the burst of 5. The burst at 0.25 waits for frame
    // three, whose span starts there. Frame four ends the cycle, so frame five fires the first
    // burst again.
    EXPECT_THAT(counts, ::testing::ElementsAre(5, 5, 8, 8, 13));
    h.Tick(1.0f);  // [0.125, 1.125) of the cycles: 3, then 5 + 3, then 5
    EXPECT_EQ(ps->particleCount(), 13 + 16);
}

TEST_F(ParticleSystemTest, ParticlesWrittenBackByGameCodeStick) {
    ParticleSystem* ps = MakeSystem();
    // With no rate and no bursts, the three particles from Emit are all there are.
    ps->emission.rateOverTime = 0;
    ps->main.startLifetime = 10;
    ps->Emit(3);
    // Sized to the maximum so that all live particles fit.
    std::vector<Particle> buffer(static_cast<std::size_t>(ps->main.maxParticles));
    // Every frame: pull all live particles one unit towards x = 10, kill the last one on frame 2.
    for (int frame = 1; frame <= 3; ++frame) {
        const int n = ps->GetParticles(buffer);
        for (int i = 0; i < n; ++i) {
            buffer[static_cast<std::size_t>(i)].position.x += 1;
        }
        if (frame == 2) {
            // SetParticles drops this one at once, before the frame's tick.
            buffer[static_cast<std::size_t>(n - 1)].remainingLifetime = 0;
        }
        ps->SetParticles(buffer, n);
        h.Tick(kDt);
    }
    const auto p = All(*ps);
    ASSERT_EQ(p.size(), 2u);
    // Velocity points straight up, so x changes only through the three writes.
    EXPECT_FLOAT_EQ(p[0].position.x, 3);
    EXPECT_FLOAT_EQ(p[1].position.x, 3);
    // Writing particles back keeps their remaining lifetime, so ageing goes on through all three
    // ticks.
    EXPECT_FLOAT_EQ(p[0].remainingLifetime, 10 - 3 * kDt);

    std::vector<Particle> small(1);
    EXPECT_EQ(ps->GetParticles(small), 1) << "as many as fit";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto configure = [](ParticleSystem* ps, std::uint32_t seed) {
        ps->shape.enabled = true;
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->main.startSpeed = MinMaxFloat(1, 5);
        ps->main.startSize = MinMaxFloat(0.5f, 2);
        ps->main.startLifetime = MinMaxFloat(1, 3);
        ps->randomSeed = seed;
        // MakeSystem already started the system, and Play leaves a playing system alone. Stopping
        // first makes Play restart it, which reseeds the generator with the new seed.
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play();
    };
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* b = MakeSystem("B");
    ParticleSystem* c = MakeSystem("C");
    configure(a, 42);
    configure(b, 42);
    configure(c, 43);
    h.RunFrames(4, kDt);
    const auto pa = All(*a);
    const auto pb = All(*b);
    const auto pc = All(*c);
    ASSERT_EQ(pa.size(), 4u);
    ASSERT_EQ(pb.size(), 4u);
    bool differs = false;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position);
        EXPECT_EQ(pa[i].velocity, pb[i].velocity);
        EXPECT_EQ(pa[i].startSize, pb[i].startSize);
        EXPECT_GE(pa[i].startSize, 0.5f);
        EXPECT_LE(pa[i].startSize, 2);
        // One particle with another velocity is enough; the seeds need not differ in every draw.
        differs = differs || !(pa[i].velocity == pc[i].velocity);
    }
    EXPECT_TRUE(differs) << "another seed, other particles";
    // Playing again from the start repeats the sequence.
    configure(a, 42);
    h.RunFrames(4, kDt);
    const auto again = All(*a);
    ASSERT_EQ(again.size(), 4u);
    // The restart set the generator back to seed 42, so the first draws are the same again.
    EXPECT_EQ(again[0].velocity, pa[0].velocity);
}

TEST_F(ParticleSystemTest, StopPauseAndClear) {
    ParticleSystem* ps = MakeSystem();
    h.RunFrames(3, kDt);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    // Taken after the pause, to compare with the state five frames later.
    const auto before = All(*ps);
    h.RunFrames(5, kDt);
    const auto after = All(*ps);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_FLOAT_EQ(after[0].remainingLifetime, before[0].remainingLifetime)
        << "a paused system stands still";
    EXPECT_TRUE(ps->IsAlive());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    h.Tick(kDt);
    // The pause cost no lifetime: the first particle still had 0.25 s left, so it survives this
    // frame and the new one makes four.
    EXPECT_EQ(ps->particleCount(), 4);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()) << "the live particles run out";
    // The newest particle had its full 0.5 s left, which is four frames.
    h.RunFrames(4, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    // After Stop this begins a new cycle rather than resuming the old one.
    ps->Play();
    h.RunFrames(2, kDt);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsAfreshOnEveryActivation) {
    ParticleSystem* ps = MakeSystem();
    h.RunFrames(3, kDt);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->gameObject()->SetActive(false);
    h.RunFrames(2, kDt);
    // Disabling removed the frame callback but kept the particles.
    EXPECT_EQ(ps->particleCount(), 3) << "an inactive system does not simulate";
    ps->gameObject()->SetActive(true);
    // OnEnable clears them itself, before any frame has run.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0);
    EXPECT_TRUE(ps->isPlaying());

    ParticleSystem* quiet = MakeSystem("Quiet", false);
    h.RunFrames(2, kDt);
    EXPECT_EQ(quiet->particleCount(), 0);
    // It was never started, so it neither emits nor holds particles.
    EXPECT_FALSE(quiet->IsAlive());
    quiet->Play();
    h.Tick(kDt);
    EXPECT_EQ(quiet->particleCount(), 1);
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelow) {
    ParticleSystem* parent = MakeSystem("Parent");
    auto* childObject = GameObject::Create("Child", parent->transform());
    auto* child = childObject->AddComponent<ParticleSystem>();
    // The child started playing when it was added, but it emits nothing before the first tick, so
    // its rate can still be set to zero here.
    child->emission.rateOverTime = 0;
    child->main.startLifetime = 1;
    h.Tick(kDt);
    // With false, only the parent's own system stops.
    parent->Stop(false);
    EXPECT_TRUE(child->isEmitting());
    EXPECT_TRUE(parent->IsAlive()) << "its child still emits";
    EXPECT_FALSE(parent->isEmitting());
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive());
    child->Emit(1);
    // The particle belongs to the child. The parent counts as alive only when its children are
    // included, as the next check shows.
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_FALSE(parent->IsAlive(false));
}

TEST_F(ParticleSystemTest, SimulationSpaces) {
    ParticleSystem* local = MakeSystem("Local", false);
    ParticleSystem* world = MakeSystem("World", false);
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        ps->transform()->set_position({10, 0, 0});
        // No frame runs in this test, so the stored positions are exactly those set at emission.
        ps->main.startSpeed = 0;
        ps->Emit(1);
        ps->transform()->set_position({20, 0, 0});
    }
    // A Local particle stores just its offset from the object, here zero, so moving the object
    // does not change it. A World particle had the object's position of 10 added when it was
    // emitted.
    EXPECT_EQ(All(*local)[0].position, (Vec3{0, 0, 0})) << "relative to the object, which carries it";
    EXPECT_EQ(All(*world)[0].position, (Vec3{10, 0, 0})) << "where it was emitted";
}

TEST_F(ParticleSystemTest, GravityAndUnscaledTime) {
    ParticleSystem* ps = MakeSystem("Falling", false);
    ps->main.gravityModifier = 1;
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 10;
    // The system is not playing; it is simulated because it holds a live particle.
    ps->Emit(1);
    h.Tick(kDt);
    // One frame of gravity at modifier 1 changes the speed by 9.81 * 0.125, about 1.23 units/s.
    EXPECT_FLOAT_EQ(All(*ps)[0].velocity.y, -9.81f * kDt);

    // Game time now gives steps of 0, which age nothing until the system switches to unscaled
    // time.
    Time::set_timeScale(0);
    h.Tick(kDt);
    EXPECT_FLOAT_EQ(All(*ps)[0].remainingLifetime, 10 - kDt) << "game time stands still";
    ps->main.useUnscaledTime = true;
    h.Tick(kDt);
    EXPECT_FLOAT_EQ(All(*ps)[0].remainingLifetime, 10 - 2 * kDt);
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheObjectsMotion) {
    ParticleSystem* ps = MakeSystem("Trail");
    ps->emission.rateOverTime = 0;
    ps->emission.rateOverDistance = 2;
    h.Tick(kDt);
    // The object has not moved since the start recorded its position.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->transform()->set_position({3, 0, 0});
    h.Tick(kDt);
    // Moving 3 units at 2 per unit gives 6 particles, all in the frame that sees the move.
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleSystemTest, HasARendererWithSortingForTheDrawList) {
    ParticleSystem* ps = MakeSystem();
    auto* r = ps->GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(r, nullptr);
    // renderer() must return the component added on waking, not add a second one.
    EXPECT_EQ(&ps->renderer(), r);
    EXPECT_EQ(r->sortingLayerName(), "Default");
    r->set_sortingLayerName("Effects");
    r->set_sortingOrder(3);
    EXPECT_EQ(ps->renderer().sortingLayerName(), "Effects");
    EXPECT_EQ(ps->renderer().sortingOrder(), 3);
}

}  // namespace
}  // namespace Tovu::Engine

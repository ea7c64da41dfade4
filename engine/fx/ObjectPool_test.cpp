/*
 * Drives the pool through its static calls inside a test engine, using a small component that
 * records its own lifecycle. The tests follow instances from Init through Spawn and Despawn, and
 * check which object comes back, where it sits, what was logged and how the idle and spawned
 * counts move. Ticks come before the checks on destroyed objects and scene loads. The pool belongs
 * to the running engine, so each fixture test starts without one and calls Init itself.
 */
#include "engine/fx/ObjectPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

using ::testing::HasSubstr;

// Counts its lifecycle calls and notes where it was at the moment of OnEnable, which could not be
// told from its state after Spawn has returned.
class Coin : public Behaviour {
public:
    int awakes = 0;
    int enables = 0;
    int disables = 0;
    Vec3 positionAtEnable;
    Transform* parentAtEnable = nullptr;

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        positionAtEnable = transform()->position();
        parentAtEnable = transform()->parent();
    }
    void OnDisable() override { ++disables; }
};

// Builds directly under the given parent, as the pool expects, and adds a child so that the
// instance is a small hierarchy and not a single object.
GameObject* BuildCoin(Transform* parent) {
    auto* go = GameObject::Create("Coin", parent);
    go->AddComponent<Coin>();
    GameObject::Create("Shine", go->transform());
    return go;
}

class ObjectPoolTest : public ::testing::Test {
protected:
    // Must be declared before scene: members are initialised in declaration order, and the
    // reference is taken from the harness.
    EngineHarness h;
    Scene& scene = h.scene();
};

TEST_F(ObjectPoolTest, SpawningBeforeInitIsAnError) {
    EXPECT_FALSE(ObjectPool::IsInitialized());
    // A plain try block, because the message has to be checked as well as the type.
    try {
        ObjectPool::Spawn("Coin");
        FAIL() << "spawned";
    } catch (const InvalidOperationException& e) {
        EXPECT_THAT(e.Message(), HasSubstr("not initialised"));
        EXPECT_THAT(e.Message(), HasSubstr("ObjectPool::Init"));
    }
    // Has to be a live object: Despawn returns early for null and would never ask for the pool.
    auto* loose = GameObject::Create("Loose", scene);
    EXPECT_THROW(ObjectPool::Despawn(loose), InvalidOperationException);
    EXPECT_THROW(ObjectPool::CountInactive("Coin"), InvalidOperationException);
}

TEST_F(ObjectPoolTest, InitMakesIdleInstancesThatDoNotWake) {
    ObjectPool::Init({{"Coin", BuildCoin, 2}});
    EXPECT_TRUE(ObjectPool::IsInitialized());
    EXPECT_TRUE(ObjectPool::HasTemplate("Coin"));
    EXPECT_EQ(ObjectPool::CountInactive("Coin"), 2);
    EXPECT_EQ(ObjectPool::CountSpawned("Coin"), 0);
    Transform* root = ObjectPool::root();
    EXPECT_EQ(root->gameObject()->name(), "ObjectPool");
    EXPECT_TRUE(root->gameObject()->scene()->IsPersistent());
    ASSERT_EQ(root->childCount(), 2);
    // Checks the instance's own flag, not just that it is inactive through the root.
    EXPECT_FALSE(root->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(root->GetChild(0)->GetComponent<Coin>()->awakes, 0);
}

TEST_F(ObjectPoolTest, SpawnReusesAndDespawnReturns) {
    ObjectPool::Init({{"Coin", BuildCoin, 1}});
    // Remembered before the spawn, to prove that this very object is handed out and not a new one.
    GameObject* idle = ObjectPool::root()->GetChild(0)->gameObject();
    auto* target = GameObject::Create("Target", scene);
    // Away from the origin, so a position wrongly taken as local would put the coin at (105, 6, 0)
    // and not at (5, 6, 0).
    target->transform()->set_position({100, 0, 0});

    GameObject* coin = ObjectPool::Spawn("Coin", target->transform(), {5, 6, 0});
    ASSERT_EQ(coin, idle) << "the idle instance is handed out";
    auto* c = coin->GetComponent<Coin>();
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_EQ(coin->transform()->parent(), target->transform());
    EXPECT_EQ(coin->transform()->position(), (Vec3{5, 6, 0}));
    EXPECT_EQ(c->positionAtEnable, (Vec3{5, 6, 0})) << "in place before it enables";
    EXPECT_EQ(c->parentAtEnable, target->transform());
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(ObjectPool::CountInactive("Coin"), 0);
    EXPECT_EQ(ObjectPool::CountSpawned("Coin"), 1);
    EXPECT_TRUE(ObjectPool::IsSpawned(coin));

    // The only idle coin is out, so the pool has to grow. This second one stays out to the end of
    // the test.
    GameObject* second = ObjectPool::Spawn("Coin", target->transform());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, coin) << "none idle: a new one is built";
    EXPECT_EQ(ObjectPool::CountSpawned("Coin"), 2);

    // Each round returns the coin and takes it again. The second coin is still out, so the
    // returned one is the only idle instance and must be the one that comes back.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ObjectPool::Despawn(coin);
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->transform()->parent(), ObjectPool::root());
        EXPECT_FALSE(ObjectPool::IsSpawned(coin));
        EXPECT_EQ(ObjectPool::CountInactive("Coin"), 1);
        h.Tick();
        GameObject* again =
            ObjectPool::Spawn("Coin", target->transform(), Vec3{static_cast<float>(cycle), 0, 0});
        EXPECT_EQ(again, coin);
        h.Tick();
    }
    // Awake ran once in all. The first spawn and three rounds make four enables, and the three
    // despawns make three disables.
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->enables, 4);
    EXPECT_EQ(c->disables, 3);
    EXPECT_EQ(ObjectPool::CountSpawned("Coin"), 2);
    EXPECT_TRUE(h.log.Texts(LogType::Warning).empty());
}

TEST_F(ObjectPoolTest, APooledEffectPlaysAgainWhenSpawnedAgain) {
    ObjectPool::Init({{"Burst",
                       [](Transform* parent) {
                           auto* go = GameObject::Create("Burst", parent);
                           auto* ps = go->AddComponent<ParticleSystem>();
                           // A single burst of four at time zero with no steady rate, so the
                           // particle count is exactly 4 or 0 and a missed restart is easy to see.
                           ps->main.loop = false;
                           ps->main.duration = 0.25f;
                           ps->main.startLifetime = 0.25f;
                           ps->emission.rateOverTime = 0;
                           ps->emission.bursts = {{0, 4}};
                           return go;
                       },
                       1}});
    GameObject* fx = ObjectPool::Spawn("Burst");
    auto* ps = fx->GetComponent<ParticleSystem>();
    // Half the particle lifetime, so the burst has fired and nothing has expired yet.
    h.Tick(0.125f);
    EXPECT_EQ(ps->particleCount(), 4);
    ObjectPool::Despawn(fx);
    fx = ObjectPool::Spawn("Burst");
    EXPECT_EQ(fx->GetComponent<ParticleSystem>(), ps);
    // Checked before the next tick: particles left over from the first run would still be counted
    // here.
    EXPECT_EQ(ps->particleCount(), 0) << "starts afresh";
    h.Tick(0.125f);
    EXPECT_EQ(ps->particleCount(), 4);
    // Brings the time since the second spawn to 0.375, past both the duration and the lifetime of
    // 0.25.
    h.RunFrames(2, 0.125f);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ObjectPoolTest, ARootSpawnGoesToTheActiveSceneAndThePoolOutlivesSceneLoads) {
    h.scenes().registry().Register("Next", [](Scene&) {});
    // Two instances, so that one can leave with its scene while the other waits under the pool's
    // root.
    ObjectPool::Init({{"Coin", BuildCoin, 2}});
    GameObject* loose = ObjectPool::Spawn("Coin");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->scene(), &scene) << "not kept across loads like the pool";
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    // The raw pointer must not be used once the scene is gone; the Ref can still be asked whether
    // the object lives.
    Ref<GameObject> looseRef(loose);

    h.scenes().LoadScene("Next");
    h.Tick();
    EXPECT_FALSE(looseRef.IsAlive()) << "it went with its scene";
    ASSERT_TRUE(ObjectPool::IsInitialized());
    EXPECT_EQ(ObjectPool::CountSpawned("Coin"), 0);
    // Only the instance that never left the pool remains, since the one lost with its scene is not
    // replaced.
    EXPECT_EQ(ObjectPool::CountInactive("Coin"), 1);
    GameObject* fresh = ObjectPool::Spawn("Coin");
    ASSERT_NE(fresh, nullptr);
    // The target scene is looked up at each spawn, so the instance lands in the newly loaded one.
    EXPECT_EQ(fresh->scene()->name(), "Next");
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedWhileOutIsForgotten) {
    ObjectPool::Init({{"Coin", BuildCoin, 0}});
    auto* holder = GameObject::Create("Holder", scene);
    GameObject* coin = ObjectPool::Spawn("Coin", holder->transform());
    // Destroys the coin through its parent, without the pool being told.
    Destroy(holder);
    h.Tick();
    EXPECT_EQ(ObjectPool::CountSpawned("Coin"), 0);
    // The lost instance must not turn up as idle either, so the next Spawn has to build.
    EXPECT_EQ(ObjectPool::CountInactive("Coin"), 0);
    GameObject* next = ObjectPool::Spawn("Coin");
    ASSERT_NE(next, nullptr);
    (void)coin;
}

TEST_F(ObjectPoolTest, DespawningWhatThePoolDidNotHandOut) {
    ObjectPool::Init({{"Coin", BuildCoin, 0}});
    auto* stranger = GameObject::Create("Stranger", scene);
    // Lets the test see the object's end after the tick without touching a pointer to it.
    Ref<GameObject> ref(stranger);
    ObjectPool::Despawn(stranger);
    auto warnings = h.log.Texts(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("\"Stranger\" was not spawned from the pool"));
    h.Tick();
    EXPECT_FALSE(ref.IsAlive());

    GameObject* coin = ObjectPool::Spawn("Coin");
    ObjectPool::Despawn(coin);
    // The second return must not add another idle reference, or two later spawns would share one
    // object; the count of 1 below checks that.
    ObjectPool::Despawn(coin);
    warnings = h.log.Texts(LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[1], HasSubstr("already back in the pool"));
    EXPECT_EQ(ObjectPool::CountInactive("Coin"), 1);
    ObjectPool::Despawn(nullptr);
}

TEST_F(ObjectPoolTest, TemplatesFromTheRegistry) {
    TemplateRegistry::Shared().Register("Fx/Coin", BuildCoin);
    TemplateRegistry::Shared().Register("Fx/Gem", BuildCoin);
    // The empty builder sends the pool to the registry under the same key.
    ObjectPool::Init({{"Fx/Coin", {}, 1}});
    EXPECT_EQ(ObjectPool::CountInactive("Fx/Coin"), 1);
    EXPECT_NE(ObjectPool::Spawn("Fx/Coin"), nullptr);
    // A registry template the pool was not told about joins it on first use.
    EXPECT_FALSE(ObjectPool::HasTemplate("Fx/Gem"));
    // Adds an entry without a builder, so later instances of this key come from the registry as
    // well.
    GameObject* gem = ObjectPool::Spawn("Fx/Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(ObjectPool::HasTemplate("Fx/Gem"));
    ObjectPool::Despawn(gem);
    EXPECT_EQ(ObjectPool::CountInactive("Fx/Gem"), 1);
}

TEST_F(ObjectPoolTest, AnUnknownTemplateGivesNullAndAnError) {
    // Init without templates still makes the pool, so the failure below is about the key and not
    // about a missing pool.
    ObjectPool::Init();
    EXPECT_EQ(ObjectPool::Spawn("Fx/Nothing"), nullptr);
    const auto errors = h.log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("no template \"Fx/Nothing\""));
    // With an initialCount of 0 Init builds nothing, so the null result first shows at Spawn, as
    // the second error.
    ObjectPool::Init({{"Empty", [](Transform*) -> GameObject* { return nullptr; }, 0}});
    EXPECT_EQ(ObjectPool::Spawn("Empty"), nullptr);
    EXPECT_EQ(h.log.Texts(LogType::Error).size(), 2u);
    EXPECT_THROW(ObjectPool::Init({{"", BuildCoin, 1}}), ArgumentException);
}

TEST_F(ObjectPoolTest, InitAgainAddsTemplatesAndTopsUp) {
    ObjectPool& first = ObjectPool::Init({{"Coin", BuildCoin, 1}});
    // "Coin" has one instance and asks for three, so two are built; "Gem" is new and gets its one.
    ObjectPool& second = ObjectPool::Init({{"Coin", BuildCoin, 3}, {"Gem", BuildCoin, 1}});
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(ObjectPool::CountInactive("Coin"), 3);
    EXPECT_EQ(ObjectPool::CountInactive("Gem"), 1);
    // Asking for fewer than there are removes nothing.
    ObjectPool::Init({{"Coin", BuildCoin, 2}});
    EXPECT_EQ(ObjectPool::CountInactive("Coin"), 3);
}

// A plain test without the fixture, because it has to end one engine and start another itself. The
// reference to the pool is static and outlives both, so it must read as empty once the first
// engine is gone.
TEST(ObjectPoolLifetimeTest, APoolEndsWithItsEngine) {
    {
        EngineHarness h;
        ObjectPool::Init({{"Coin", BuildCoin, 1}});
        EXPECT_TRUE(ObjectPool::IsInitialized());
    }
    EngineHarness h;
    EXPECT_FALSE(ObjectPool::IsInitialized());
}

}  // namespace
}  // namespace Tovu::Engine

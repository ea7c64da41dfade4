/*
 * Checks that the registry's list follows systems as they are enabled, disabled, moved, destroyed
 * or unloaded. The fixture's harness supplies the running engine and a scene. Most tests create
 * named objects and compare the names in registry order, which also checks the order of enabling;
 * changes that are deferred need a Tick first.
 */
#include "engine/fx/ParticleSystemRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Clock.h"

namespace Tovu::Engine {
namespace {

class ParticleSystemRegistryTest : public ::testing::Test {
protected:
    // The object is already active when the component is added, so the system registers before
    // this returns.
    ParticleSystem* Make(const std::string& name, Transform* parent = nullptr) {
        auto* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name, h.scene());
        return go->AddComponent<ParticleSystem>();
    }
    // The names of the registered systems of the running engine, in registry order.
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (ParticleSystem* s : ParticleSystemRegistry::Enabled()) {
            out.push_back(s->gameObject()->name());
        }
        return out;
    }

    EngineHarness h;
};

using Names_t = std::vector<std::string>;

TEST_F(ParticleSystemRegistryTest, SystemsJoinWhenEnabledAndLeaveWhenDisabled) {
    ParticleSystem* a = Make("a");
    ParticleSystem* b = Make("b");
    EXPECT_EQ(Names(), (Names_t{"a", "b"}));
    a->set_enabled(false);
    EXPECT_EQ(Names(), (Names_t{"b"}));
    // Disabling erased the entry, so enabling appends a new one behind b.
    a->set_enabled(true);
    EXPECT_EQ(Names(), (Names_t{"b", "a"})) << "in the order they were enabled";
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Names(), (Names_t{"a"}));
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Names(), (Names_t{"a", "b"}));
}

TEST_F(ParticleSystemRegistryTest, AddedToAnInactiveObjectItJoinsOnlyOnceTheObjectIsActive) {
    auto* go = GameObject::Create("later", h.scene());
    go->SetActive(false);
    go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(Names().empty());
    // Activating the object is what enables the component, so the system registers here without a
    // frame passing.
    go->SetActive(true);
    EXPECT_EQ(Names(), (Names_t{"later"}));
}

TEST_F(ParticleSystemRegistryTest, DestroyedSystemsLeave) {
    ParticleSystem* a = Make("a");
    ParticleSystem* b = Make("b");
    Make("c");
    Destroy(a->gameObject());
    EXPECT_EQ(Names(), (Names_t{"a", "b", "c"})) << "a deferred destroy happens at the end of the frame";
    h.Tick();
    EXPECT_EQ(Names(), (Names_t{"b", "c"}));
    // This destroys just the component, and at once, so no Tick is needed before the check.
    DestroyImmediate(b);
    EXPECT_EQ(Names(), (Names_t{"c"}));
}

TEST_F(ParticleSystemRegistryTest, MovingUnderAnInactiveParentLeavesAndMovingBackRejoins) {
    auto* hidden = GameObject::Create("hidden", h.scene());
    hidden->SetActive(false);
    auto* shown = GameObject::Create("shown", h.scene());
    ParticleSystem* a = Make("a", shown->transform());
    Make("b");
    // The new parent is inactive, so the move alone disables the system, although its own object
    // is still set active.
    a->transform()->SetParent(hidden->transform());
    EXPECT_EQ(Names(), (Names_t{"b"}));
    a->transform()->SetParent(shown->transform());
    EXPECT_EQ(Names(), (Names_t{"b", "a"}));
    Destroy(shown);
    h.Tick();
    EXPECT_EQ(Names(), (Names_t{"b"})) << "destroyed with its parent";
}

TEST_F(ParticleSystemRegistryTest, UnloadingASceneTakesItsSystemsOut) {
    Make("kept");
    Scene& other = h.scenes().CreateScene("Other");
    GameObject::Create("gone", other)->AddComponent<ParticleSystem>();
    EXPECT_EQ(Names(), (Names_t{"kept", "gone"}));
    h.scenes().UnloadSceneAsync("Other");
    // The unload is asynchronous; the tick lets it finish before the check.
    h.Tick();
    EXPECT_EQ(Names(), (Names_t{"kept"}));
}

TEST_F(ParticleSystemRegistryTest, SystemsOfAnotherEngineAreNotListedAndNothingOutlivesItsEngine) {
    // size() counts the systems of every engine in the process, so the test compares against a
    // starting count rather than zero.
    const std::size_t before = ParticleSystemRegistry::size();
    Make("outer");
    {
        // While this scope lasts the inner engine is the running one, which hides "outer" from the
        // list. Leaving the scope destroys it and its systems.
        FakeClock clock;
        Engine inner(clock);
        GameObject::Create("inner", inner.scenes().CreateScene("Inner"))->AddComponent<ParticleSystem>();
        EXPECT_EQ(Names(), (Names_t{"inner"})) << "only the running engine's systems";
    }
    EXPECT_EQ(Names(), (Names_t{"outer"}));
    EXPECT_EQ(ParticleSystemRegistry::size(), before + 1);
}

}  // namespace
}  // namespace Tovu::Engine

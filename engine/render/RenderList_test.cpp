/*
 * Runs scenes through the engine and checks the resulting render list, from the interleaving of
 * canvases and particles to the counts a renderer reports. MakeParticles sets up systems with a
 * known number of particles, and Order flattens a list into readable names for comparison. Most of
 * the tests tick the engine before they collect. The last one calls Merge directly on hand-made
 * input and needs no scene.
 */
#include "engine/render/RenderList.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPhaseHook.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

class RenderListTest : public UiTesting::UiTest {
protected:
    // Automatic emission and play on awake are off, so the particles come from the explicit Emit
    // call alone. Zero velocity keeps them at (10, 20), which lets tests expect exact positions. A
    // count of 0 makes a system with nothing to draw.
    ParticleSystem* MakeParticles(const std::string& name, const std::string& layer, int order,
                                  int count = 1) {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->emission.enabled = false;
        ps->main.playOnAwake = false;
        ps->renderer().set_sortingLayerName(layer);
        ps->renderer().set_sortingOrder(order);
        ParticleSystem::EmitParams p;
        p.position = Vec3(10, 20, 0);
        p.velocity = Vec3(0, 0, 0);
        p.startLifetime = 10;
        p.startSize = 4;
        ps->Emit(p, count);
        return ps;
    }

    // "ui:<object>" and "fx:<object>" in drawing order.
    static std::vector<std::string> Order(const RenderList& list) {
        std::vector<std::string> out;
        // Ui and Particles steps index different vectors, so the kind has to be checked before the
        // index is used.
        for (const auto& step : list.steps) {
            if (step.kind == RenderList::Step::Kind::Ui) {
                out.push_back("ui:" + list.items[step.index].source->gameObject()->name());
            } else {
                out.push_back("fx:" + list.particles[step.index].source->gameObject()->name());
            }
        }
        return out;
    }
};

// The systems are created in a different order from the one expected, so creation order cannot
// produce the result by chance. The system that shares layer Default and order 5 with the Mid
// canvas must come right after it.
TEST_F(RenderListTest, ParticlesInterleaveWithCanvasesBySortingLayerAndOrder) {
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    auto* back = MakeCanvas("Back", "Back", 0);
    MakeBox("back", back->transform(), Rect(0, 0, 10, 10));
    auto* mid = MakeCanvas("Mid", "Default", 5);
    MakeBox("mid", mid->transform(), Rect(0, 0, 10, 10));
    auto* front = MakeCanvas("Front", "Front", 0);
    MakeBox("front", front->transform(), Rect(0, 0, 10, 10));
    MakeParticles("onTop", "Front", 1);
    MakeParticles("sameAsMid", "Default", 5);
    MakeParticles("belowAll", "Back", -1);
    MakeParticles("betweenBackAndMid", "Default", 0);
    h.Tick();
    const RenderList list = RenderList::Collect({});
    EXPECT_EQ(Order(list), (std::vector<std::string>{"fx:belowAll", "ui:back", "fx:betweenBackAndMid",
                                                     "ui:mid", "fx:sameAsMid", "ui:front", "fx:onTop"}));
}

TEST_F(RenderListTest, ParticlePositionsFollowTheSystemAndThePixelScale) {
    ParticleSystem* ps = MakeParticles("fx", "Default", 0);
    ps->transform()->set_position(Vec3(100, 200, 0));
    h.Tick();
    RenderList::Options options;
    options.pixelsPerUnit = Vec2(2, 2);
    const RenderList local = RenderList::Collect(options);
    ASSERT_EQ(local.particles.size(), 1u);
    ASSERT_EQ(local.particles[0].particles.size(), 1u);
    EXPECT_EQ(local.particles[0].particles[0].center, Vec2(220, 440));  // (100 + 10, 200 + 20) x 2
    // The start size 4 times the unscaled transform's 1 times 2 pixels per unit.
    EXPECT_EQ(local.particles[0].particles[0].size, 8);

    // The same particle is now read as a world position, so the transform's (100, 200) drops out:
    // (10, 20) x 2. No tick is needed in between because Collect reads the simulation space on
    // each call.
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    const RenderList world = RenderList::Collect(options);
    EXPECT_EQ(world.particles[0].particles[0].center, Vec2(20, 40));
}

// Covers the three separate reasons for skipping a system: the component is disabled, its renderer
// is disabled, or it has no particles.
TEST_F(RenderListTest, DisabledOrEmptySystemsAndRenderersDrawNothing) {
    ParticleSystem* off = MakeParticles("off", "Default", 0);
    ParticleSystem* hidden = MakeParticles("hidden", "Default", 0);
    MakeParticles("empty", "Default", 0, 0);
    off->set_enabled(false);
    hidden->renderer().set_enabled(false);
    h.Tick();
    EXPECT_TRUE(RenderList::Collect({}).particles.empty());
}

TEST_F(RenderListTest, NullRendererCountsWhatAFrameDraws) {
    auto* canvas = MakeCanvas("C");
    MakeBox("a", canvas->transform(), Rect(0, 0, 10, 10));
    MakeBox("b", canvas->transform(), Rect(0, 0, 10, 10));
    auto* label = MakeRect("label", canvas->transform(), Rect(0, 0, 400, 50))->AddComponent<Text>();
    label->set_text("ab c");
    MakeParticles("fx", "Default", 0, 3);

    NullRenderer renderer(540, 960, NullRenderer::Collection::EveryFrame);
    RenderPhaseHook hook(h.engine(), renderer);
    // The hook makes each tick render one frame. lastFrame then holds the second frame alone,
    // while total adds both up.
    h.Tick();
    h.Tick();
    EXPECT_EQ(renderer.framesRendered(), 2);
    EXPECT_EQ(renderer.lastFrame().images, 2);
    EXPECT_EQ(renderer.lastFrame().glyphs, 3);  // white space is not drawn
    EXPECT_EQ(renderer.lastFrame().particleBatches, 1);
    EXPECT_EQ(renderer.lastFrame().particles, 3);
    EXPECT_EQ(renderer.total().images, 4);
    // 2 images + 3 glyphs + 1 batch: a batch counts as one draw however many particles it holds.
    EXPECT_EQ(renderer.lastFrame().draws(), 6);
}

TEST_F(RenderListTest, RenderPhaseHookStopsWithTheHook) {
    // Declared outside the block because the renderer must outlive the hook. The second tick runs
    // after the hook is destroyed and must not add a frame.
    NullRenderer renderer;
    {
        RenderPhaseHook hook(h.engine(), renderer);
        h.Tick();
    }
    h.Tick();
    EXPECT_EQ(renderer.framesRendered(), 1);
}

TEST_F(RenderListTest, SystemsOfEqualSortingDrawInHierarchyOrderWhateverOrderTheyWereEnabledIn) {
    ParticleSystem* first = MakeParticles("first", "Default", 0);
    MakeParticles("second", "Default", 0);
    auto* parent = GameObject::Create("parent");
    ParticleSystem* child = MakeParticles("child", "Default", 0);
    child->transform()->SetParent(parent->transform());
    // Enabled again last: the registry now holds it after the others.
    first->set_enabled(false);
    first->set_enabled(true);
    // Makes sure the system has a live particle after being switched off and on, since one without
    // particles would be missing from the list.
    first->Emit(1);
    h.Tick();
    EXPECT_EQ(Order(RenderList::Collect({})),
              (std::vector<std::string>{"fx:first", "fx:second", "fx:child"}));
}

TEST_F(RenderListTest, MergePlacesBatchesByTheirSorting) {
    std::vector<UiDrawItem> items(2);
    items[1].sortingOrder = 3;
    ParticleBatch batch;
    batch.sortingOrder = 1;
    RenderList list = RenderList::Merge(items, {batch});
    // The batch's order 1 is below the second item's 3, so it is placed before that item, as the
    // middle of three steps.
    ASSERT_EQ(list.steps.size(), 3u);
    EXPECT_EQ(list.steps[1].kind, RenderList::Step::Kind::Particles);
}

}  // namespace
}  // namespace Tovu::Engine

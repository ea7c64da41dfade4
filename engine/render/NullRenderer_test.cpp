/*
 * Checks when NullRenderer collects a frame's list and that a late collection equals one made at
 * the render phase. The fixture builds a small mixed screen, a RenderPhaseHook connects a renderer
 * to the engine, and the tests step the engine and then read counts or lists. Reading is itself an
 * action here, since it can trigger a collection, so the order of the expectations matters.
 */
#include "engine/render/NullRenderer.h"

#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderPhaseHook.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

class NullRendererTest : public UiTesting::UiTest {
protected:
    // A screen with a bit of everything a frame draws: boxes, a label, a clipped box, particles.
    void MakeScreen() {
        // Gives six steps: two boxes, three glyphs (the space in "ab c" makes none) and one batch
        // of two particles.
        auto* canvas = MakeCanvas("C");
        MakeBox("a", canvas->transform(), Rect(0, 0, 10, 10));
        auto* label = MakeRect("label", canvas->transform(), Rect(0, 20, 400, 50))->AddComponent<Text>();
        label->set_text("ab c");
        auto* view = MakeRect("view", canvas->transform(), Rect(100, 100, 50, 50));
        view->AddComponent<RectMask2D>();
        // The box spans 120 to 180 and its mask 100 to 150, so it is partly visible and stays in
        // the list as a clipped item.
        MakeBox("clipped", view->transform(), Rect(120, 120, 60, 60));
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        // With emission off, the two particles emitted below are the whole batch, and their
        // lifetime of 10 keeps them alive over the few frames a test runs.
        ps->emission.enabled = false;
        ParticleSystem::EmitParams p;
        p.position = Vec3(10, 20, 0);
        p.startLifetime = 10;
        p.startSize = 4;
        ps->Emit(p, 2);
    }

    // Every step of the list with what it draws and where.
    static std::vector<std::string> Describe(const RenderList& list) {
        // Text lines keep the drawing order and let a failed comparison print what differs;
        // positions are compared to six decimals, as std::to_string writes them.
        std::vector<std::string> out;
        for (const auto& step : list.steps) {
            if (step.kind == RenderList::Step::Kind::Particles) {
                const ParticleBatch& b = list.particles[step.index];
                std::string line = "fx:" + b.source->gameObject()->name();
                for (const ParticleSprite& s : b.particles) {
                    line += " " + std::to_string(s.center.x) + "," + std::to_string(s.center.y) + "/" +
                            std::to_string(s.size);
                }
                out.push_back(line);
                continue;
            }
            const UiDrawItem& i = list.items[step.index];
            out.push_back("ui:" + i.source->gameObject()->name() + " " +
                          std::to_string(static_cast<int>(i.kind)) + " " + std::to_string(i.rect.x) + "," +
                          std::to_string(i.rect.y) + "," + std::to_string(i.rect.width) + "," +
                          std::to_string(i.rect.height) + (i.clipped ? " clipped" : "") + " " +
                          std::to_string(i.color.a) + " " + std::to_string(static_cast<int>(i.codepoint)));
        }
        return out;
    }
};

TEST_F(NullRendererTest, AFrameNobodyReadsCollectsNothing) {
    MakeScreen();
    NullRenderer renderer;
    RenderPhaseHook hook(h.engine(), renderer);
    h.RunFrames(5);
    // Neither framesRendered nor listsCollected triggers a collection, so these checks do not
    // disturb what they measure.
    EXPECT_EQ(renderer.framesRendered(), 5);
    EXPECT_EQ(renderer.listsCollected(), 0);
}

TEST_F(NullRendererTest, TheFrameIsCollectedOnItsFirstReadOnly) {
    MakeScreen();
    NullRenderer renderer;
    RenderPhaseHook hook(h.engine(), renderer);
    h.RunFrames(3);
    // This first read collects the third frame. The two before it were replaced while pending, so
    // the total below is 2 images and not 6.
    EXPECT_EQ(renderer.lastFrame().images, 2);
    EXPECT_EQ(renderer.lastFrame().glyphs, 3);
    EXPECT_EQ(renderer.lastFrame().particles, 2);
    EXPECT_EQ(renderer.lastList().steps.size(), 6u);
    EXPECT_EQ(renderer.listsCollected(), 1) << "reading again uses the list already made";
    EXPECT_EQ(renderer.total().images, 2) << "only the frame that was read adds to the totals";
    h.Tick();
    // The new frame is pending but unread, so the count stays at 1 until lastFrame is called on
    // the next line.
    EXPECT_EQ(renderer.listsCollected(), 1);
    EXPECT_EQ(renderer.lastFrame().images, 2);
    EXPECT_EQ(renderer.listsCollected(), 2);
}

// The list made on reading is the one a renderer collecting at the render phase made, frame after frame,
// while the screen changes.
TEST_F(NullRendererTest, TheListMadeOnReadingIsTheOneMadeAtTheRenderPhase) {
    MakeScreen();
    NullRenderer lazy;
    NullRenderer eager(540, 960, NullRenderer::Collection::EveryFrame);
    RenderPhaseHook lazyHook(h.engine(), lazy);
    RenderPhaseHook eagerHook(h.engine(), eager);
    // The first change does nothing, so the untouched screen is compared as well.
    const std::vector<std::function<void()>> changes = {
        [] {},
        [] { GameObject::Find("a")->SetActive(false); },
        [] { GameObject::Find("label")->GetComponent<Text>()->set_text("longer text"); },
        [] { GameObject::Find("view")->rectTransform()->set_anchoredPosition(Vec2(90, 80)); },
        [] { GameObject::Find("fx")->GetComponent<ParticleSystem>()->Emit(3); },
        [] { GameObject::Find("fx")->SetActive(false); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        h.Tick();
        // The lazy list is made here, after the tick and before the next change; reading later
        // would collect a scene that has already moved on.
        EXPECT_EQ(Describe(lazy.lastList()), Describe(eager.lastList())) << "after change " << i;
        EXPECT_EQ(lazy.lastFrame().draws(), eager.lastFrame().draws()) << "after change " << i;
        EXPECT_EQ(lazy.lastFrame().clipped, eager.lastFrame().clipped) << "after change " << i;
        EXPECT_EQ(lazy.lastFrame().particles, eager.lastFrame().particles) << "after change " << i;
    }
    EXPECT_EQ(eager.listsCollected(), static_cast<std::int64_t>(changes.size()));
    // Four reads per round still make one list per frame, six in all.
    EXPECT_EQ(lazy.listsCollected(), static_cast<std::int64_t>(changes.size()));
}

TEST_F(NullRendererTest, AListHandedInIsTheLastFrame) {
    MakeScreen();
    NullRenderer renderer;
    RenderPhaseHook hook(h.engine(), renderer);
    // Leaves a pending frame that nobody reads; the empty list handed in next replaces it. Both
    // count as frames, but neither goes through RenderList::Collect, hence 2 frames and 0 lists.
    h.Tick();
    renderer.Render(RenderList{});
    EXPECT_EQ(renderer.framesRendered(), 2);
    EXPECT_EQ(renderer.lastFrame().draws(), 0);
    EXPECT_EQ(renderer.listsCollected(), 0);
}

}  // namespace
}  // namespace Tovu::Engine

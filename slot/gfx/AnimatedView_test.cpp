/*
 * Flies real CollectAnimationView effects built from a registered test template and checks the
 * promise, the created objects, the log and the recorded sounds. The fixture maps nothing to its
 * template itself: each test fills the fake rewards service's paths and places the markers it
 * needs. Time advances only through the harness, so the state right after a call shows what
 * happened synchronously, and deferred destruction shows after a tick.
 */
#include "slot/gfx/AnimatedView.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Find.h"
#include "engine/ui/SortingLayer.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/FlyEffectTestSupport.h"

namespace Tovu::GFX {
namespace {

using Engine::Promise;
using Engine::Ref;
using Engine::Vec2;

constexpr const char* kTemplate = "Test/Fly";

// Rethrows to test the dynamic type, since an exception_ptr cannot be inspected directly. The
// pointer must not be null, so callers first assert that the promise is rejected.
bool IsTovuException(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const Core::Error::TovuException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Puts the project's sorting layers back to the single "Default" when the test ends.
struct SortingLayersGuard {
    explicit SortingLayersGuard(std::vector<std::string> layers) {
        Engine::SortingLayer::SetLayers(std::move(layers));
    }
    // The layers are process-wide, so they are restored in a destructor, which also runs when a
    // failed ASSERT leaves the test early.
    ~SortingLayersGuard() { Engine::SortingLayer::Reset(); }
};

// Adds to the shared fly fixture a half-second effect template and a starting place for the
// effects.
class AnimatedViewTest : public Testing::FlyEffectTest {
protected:
    AnimatedViewTest() {
        flight = std::make_shared<AnimationData>();
        // The tests' timings build on this half second: a flight is still pending after 0.45 s and
        // done after 0.55 s.
        flight->duration = 0.5f;
        flight->easeX = Engine::Ease::Linear;
        flight->easeY = Engine::Ease::Linear;
        // The builder captures the fixture, so the template can be instantiated only while the
        // fixture is alive. It records every view it makes, which lets tests reach effects that
        // CreateAndAnimate does not return.
        Engine::TemplateRegistry::Shared().Register(kTemplate, [this](Engine::Transform* parent) {
            Engine::SceneManager::BuildScope build;
            Engine::GameObject* root = Engine::GameObject::CreateUI("Effect", parent);
            auto* view = root->AddComponent<CollectAnimationView>();
            view->animData = flight;
            made.emplace_back(view);
            return root;
        });
        from = Place("From", Vec2(-200, -300));
    }

    std::shared_ptr<AnimationData> flight;
    // Weak references in order of creation; an entry turns false once its effect has been
    // destroyed.
    std::vector<Ref<CollectAnimationView>> made;
    Engine::RectTransform* from = nullptr;
};

// Covers both ways of having no path: Spins gets no entry here, Packs gets an empty one. The two
// must end alike, with a log line and a resolved promise.
TEST_F(AnimatedViewTest, AnUnmappedCollectTypeLogsAndResolvesWithoutCreatingAnything) {
    rewards->paths[CollectType::Packs] = "";
    for (const std::string type : {CollectType::Spins, CollectType::Packs}) {
        const Promise<> p = AnimatedView::CreateAndAnimate(AnimatedGFXData::Create().From(from).To(type));
        EXPECT_TRUE(p.IsResolved()) << type;
        EXPECT_TRUE(Logged("Can't find animated resource path for reward type: " + type)) << type;
    }
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(from->childCount(), 0);
    // The sound belongs to a created effect, so a type without a path stays silent.
    EXPECT_TRUE(rewards->rewardSounds.empty());
}

// Walks through the three load failures: a path nobody registered, a root without an AnimatedView,
// and a builder that throws. All must surface as the same exception type, whatever was thrown
// inside.
TEST_F(AnimatedViewTest, ATemplateThatDoesNotLoadRejectsWithTheMessageEndingWithThePath) {
    Engine::TemplateRegistry::Shared().Register("Test/NoView", [](Engine::Transform* parent) {
        return Engine::GameObject::CreateUI("NotAnEffect", parent);
    });
    Engine::TemplateRegistry::Shared().Register("Test/Throws", [](Engine::Transform*) -> Engine::GameObject* {
        throw Engine::InvalidOperationException("broken builder");
    });
    rewards->paths = {{CollectType::Spins, "Test/Missing"},
                      {CollectType::Shields, "Test/NoView"},
                      {CollectType::Packs, "Test/Throws"}};
    for (const auto& [type, path] : rewards->paths) {
        const Promise<> p = AnimatedView::CreateAndAnimate(AnimatedGFXData::Create().From(from).To(type));
        ASSERT_TRUE(p.IsRejected()) << type;
        EXPECT_TRUE(IsTovuException(p.error())) << type;
        const std::string message = Message(p.error());
        // Guards the subtraction below: with a message shorter than the path the unsigned
        // difference would wrap round and substr would throw.
        ASSERT_GE(message.size(), path.size());
        EXPECT_EQ(message.substr(message.size() - path.size()), path) << message;
    }
    // Checked without a tick, so the NotAnEffect object must have been destroyed immediately and
    // not merely queued.
    EXPECT_EQ(from->childCount(), 0);
    EXPECT_TRUE(rewards->rewardSounds.empty());
}

// Follows one successful flight from request to destruction, including the record and the extra
// data handed to the view.
TEST_F(AnimatedViewTest, CreateAndAnimateMakesTheEffectUnderTheParentPlaysTheSoundAndFliesIt) {
    rewards->paths[CollectType::TopBarGold] = kTemplate;
    Engine::RectTransform* marker = Marker(CollectType::TopBarGold, Vec2(150, 400));
    const Promise<> p = AnimatedView::CreateAndAnimate(AnimatedGFXData::Create()
                                                           .From(from)
                                                           .To(CollectType::TopBarGold)
                                                           .SetDestroyOnComplete(true)
                                                           .ExtraData(std::string("+5")));
    ASSERT_EQ(made.size(), 1u);
    CollectAnimationView* view = made[0].Get();
    EXPECT_EQ(view->targetType, CollectType::TopBarGold);
    EXPECT_EQ(view->gfxData.toType, CollectType::TopBarGold);
    EXPECT_TRUE(view->gfxData.destroyOnComplete);
    EXPECT_EQ(std::any_cast<std::string>(view->gfxData.extraData), "+5");
    EXPECT_EQ(rewards->rewardSounds, std::vector<std::string>{CollectType::TopBarGold});
    // Made under the parent, so it starts where the parent is; then on its way inside the marker.
    EXPECT_EQ(view->transform()->parent(), marker);
    // Reparenting to the marker keeps the world position, so the effect is still at (-200, -300)
    // although its parent is now at (150, 400).
    EXPECT_NEAR(view->transform()->position().x, from->position().x, 0.01f);
    EXPECT_NEAR(view->transform()->position().y, from->position().y, 0.01f);
    EXPECT_TRUE(p.IsPending());

    // 0.45 s of the 0.5 s flight leaves it pending; the further 0.1 s below brings the total to
    // 0.55 s and completes the x move.
    h.RunFor(0.45);
    EXPECT_TRUE(p.IsPending());
    h.RunFor(0.1);
    EXPECT_TRUE(p.IsResolved());
    // Destruction is deferred, so the effect is gone only after one more tick, later than the
    // promise.
    h.Tick();
    EXPECT_FALSE(made[0]);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AnimatedViewTest, WithoutAMarkerForTheTypeTheFlightLogsAndResolves) {
    rewards->paths[CollectType::TopBarGold] = kTemplate;
    Marker(CollectType::TopBarGold, Vec2(0, 300), false);  // inactive markers are not found
    const Promise<> p =
        AnimatedView::CreateAndAnimate(AnimatedGFXData::Create().From(from).To(CollectType::TopBarGold));
    EXPECT_TRUE(p.IsResolved());
    EXPECT_TRUE(Logged("AnimatedView:Animate can't find target for type: TopBarGold"));
    // Asked to go when done, the stranded effect does not stay where it was made.
    const Promise<> gone = AnimatedView::CreateAndAnimate(
        AnimatedGFXData::Create().From(from).To(CollectType::TopBarGold).SetDestroyOnComplete(true));
    EXPECT_TRUE(gone.IsResolved());
    ASSERT_EQ(made.size(), 2u);
    h.Tick();
    // The first effect was not asked to destroy itself and stays under its parent; the second was,
    // and is gone after the tick.
    EXPECT_TRUE(made[0]);
    EXPECT_FALSE(made[1]);
}

// Checks the order of precedence: a given target, alive or dead, keeps the marker from being
// consulted.
TEST_F(AnimatedViewTest, AGivenTargetWinsOverTheMarkerAndADeadOneResolvesAtOnce) {
    rewards->paths[CollectType::TopBarGold] = kTemplate;
    Marker(CollectType::TopBarGold, Vec2(150, 400));
    Engine::RectTransform* elsewhere = Place("Elsewhere", Vec2(-150, 400));
    // This flight goes to the marker and serves to get an effect whose targetType is already set.
    AnimatedView::CreateAndAnimate(AnimatedGFXData::Create().From(from).To(CollectType::TopBarGold)).Done();
    ASSERT_EQ(made.size(), 1u);
    // The type still has a marker, so ending up under the other rectangle proves that the explicit
    // target was used.
    const Promise<> p = made[0]->Animate(false, elsewhere);
    EXPECT_EQ(made[0]->transform()->parent(), elsewhere);
    h.RunFor(0.6);
    EXPECT_TRUE(p.IsResolved());

    Engine::RectTransform* gone = Place("Gone", Vec2(0, 0));
    Ref<Engine::RectTransform> dead(gone);
    // Leaves a reference whose Raw is set but whose Get is null, which is what makes it count as
    // given.
    Engine::DestroyImmediate(gone->gameObject());
    AnimatedGFXData data = AnimatedGFXData::Create().From(from).To(CollectType::TopBarGold);
    data.target = dead;
    const Promise<> late = AnimatedView::CreateAndAnimate(data);
    EXPECT_TRUE(late.IsResolved());
    ASSERT_EQ(made.size(), 2u);
    // The effect was created but never moved under the marker, although a live one exists for its
    // type.
    EXPECT_EQ(made[1]->transform()->parent(), from);
}

// The expected text is the locator's own, built from the name passed to Require, which shows that
// the exception arrives unwrapped.
TEST_F(AnimatedViewTest, WithoutARewardsServiceTheFlightIsRejected) {
    Services::ServiceLocator::Current()->Unregister<Rewards::IRewardsService>();
    const Promise<> p =
        AnimatedView::CreateAndAnimate(AnimatedGFXData::Create().From(from).To(CollectType::Spins));
    ASSERT_TRUE(p.IsRejected());
    EXPECT_EQ(Message(p.error()), "No rewards service is registered");
}

TEST_F(AnimatedViewTest, SortingLayersGoJustAboveTheParentsCanvas) {
    // The order of this list decides the result: the parent's canvas is on Popups, so the effect
    // has to land on Fx.
    SortingLayersGuard layers({"Back", "Default", "Popups", "Fx", "Top"});
    Engine::Canvas* popups = Engine::UiFactory::CreateCanvas("Popups", "Popups", 3);
    Engine::RectTransform* inside = Place("Inside", Vec2());
    inside->SetParent(popups->transform(), false);

    Engine::GameObject* effect = Engine::TemplateRegistry::Shared().Instantiate(kTemplate, inside);
    Engine::Canvas* own = effect->AddComponent<Engine::Canvas>();
    // Starts on Back, so the check below passes only if nested canvases are overwritten as well as
    // the root's own.
    auto* nested = Engine::UiFactory::CreateCanvas("Nested", "Back", 0, effect->transform());
    Engine::GameObject* sparks = Engine::GameObject::CreateUI("Sparks", nested->transform());
    auto* particles = sparks->AddComponent<Engine::ParticleSystem>();
    made[0]->SetSortingLayers(inside);
    for (Engine::Canvas* c : {own, nested}) {
        EXPECT_TRUE(c->overrideSorting());
        EXPECT_EQ(c->sortingLayerName(), "Fx");
    }
    EXPECT_EQ(particles->renderer().sortingLayerName(), "Fx");

    // The effect's own canvas takes its animated layer while it flies.
    made[0]->animatedLayer = "Top";
    // The flight changes only the canvas on the effect's root, so the nested one keeps the layer
    // from SetSortingLayers.
    made[0]->Animate(false, Place("To", Vec2(0, 100))).Done();
    EXPECT_EQ(own->sortingLayerName(), "Top");
    EXPECT_EQ(nested->sortingLayerName(), "Fx");
}

TEST_F(AnimatedViewTest, TheBuilderChangesAndReturnsTheSameRecord) {
    AnimatedGFXData data = AnimatedGFXData::Create();
    // Called on a named record, the chain uses the lvalue overloads, so the last setter must still
    // refer to that record and not to a copy.
    AnimatedGFXData& same = data.From(from).To(CollectType::Shield2).SetDestroyOnComplete(true).ExtraData(7);
    EXPECT_EQ(&same, &data);
    EXPECT_EQ(data.fromParent.Get(), from);
    EXPECT_EQ(data.toType, "Shield2");
    EXPECT_TRUE(data.destroyOnComplete);
    EXPECT_EQ(std::any_cast<int>(data.extraData), 7);
    // Left unset by the chain, which is what makes a later flight look for the marker.
    EXPECT_EQ(data.target.Raw(), nullptr);
}

}  // namespace
}  // namespace Tovu::GFX

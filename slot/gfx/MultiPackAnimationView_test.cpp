/*
 * Flies three packs from a row to a marker in simulated time and checks when they leave, what is
 * reported and when the promise resolves. Leaving is seen by the pack's new parent, the target,
 * and landing follows from the flight time of 0.5 seconds set in the fixture. Packs are numbered
 * in child order, so pack 2 goes first and pack 0 last.
 */
#include "slot/gfx/MultiPackAnimationView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/sound/SoundIds.h"

namespace Tovu::GFX {
namespace {

using Engine::GameObject;
using Engine::Promise;
using Engine::Ref;
using Engine::Vec2;

// The multi-pack view a flight sits on: it counts how often its effects were switched off.
class CountingPacksView : public Engine::Behaviour, public IMultiPackView {
public:
    int hidden = 0;
    void HideEffects() override { ++hidden; }
};

// Builds a row with packs at x -60, 0 and 60 under one object that carries both the view under
// test and the counting view, where the search for an IMultiPackView finds it. The marker's type
// and targetType are both "Packs", which lets Animate find the target.
class MultiPackAnimationViewTest : public Testing::FlyEffectTest {
protected:
    MultiPackAnimationViewTest() {
        flight = std::make_shared<AnimationData>();
        flight->duration = 0.5f;
        flight->easeX = Engine::Ease::Linear;
        flight->easeY = Engine::Ease::Linear;
        flight->disableAttractorParams = true;
        target = Marker("Packs", Vec2(200, 400));

        Engine::SceneManager::BuildScope build;
        GameObject* root = GameObject::CreateUI("MultiPack", canvas->transform());
        packsView = root->AddComponent<CountingPacksView>();
        view = root->AddComponent<MultiPackAnimationView>();
        view->targetType = "Packs";
        for (int i = 0; i < 3; ++i) {
            GameObject* pack = GameObject::CreateUI("Pack" + std::to_string(i), root->transform());
            pack->rectTransform()->set_anchoredPosition(Vec2(-60 + 60.f * i, 0));
            auto* fly = pack->AddComponent<CollectAnimationView>();
            fly->animData = flight;
            packs.emplace_back(fly);
        }
    }

    // A destroyed pack answers false, because the Ref is tested before it is followed.
    bool Left(int i) const { return packs[i] && packs[i]->transform()->parent() == target; }
    int PackSounds() const {
        int count = 0;
        for (const std::string& id : sound->played) {
            count += id == Audio::SoundIds::RewardLayerCardpack ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<AnimationData> flight;
    Engine::RectTransform* target = nullptr;
    CountingPacksView* packsView = nullptr;
    MultiPackAnimationView* view = nullptr;
    std::vector<Ref<CollectAnimationView>> packs;
};

// With a delay the packs leave that far apart, last pack first, each with the pack sound; every landing
// reports 50 and the promise resolves when all have landed.
TEST_F(MultiPackAnimationViewTest, WithADelayThePacksLeaveThatFarApartLastFirst) {
    view->delayBetweenAnimations = 0.2f;
    std::vector<float> progress;
    const Promise<> landed = view->Animate(true);
    landed.Progress([&](float p) { progress.push_back(p); });
    EXPECT_EQ(packsView->hidden, 1);
    EXPECT_TRUE(Left(2));
    EXPECT_FALSE(Left(1));
    EXPECT_EQ(PackSounds(), 1);

    // Packs are due to leave at 0, 0.2 and 0.4 seconds; the checks fall at 0.15, 0.22 and 0.42, a
    // little beside those moments to allow for frame steps.
    h.RunFor(0.15);
    EXPECT_FALSE(Left(1));
    h.RunFor(0.07);
    EXPECT_TRUE(Left(1));
    EXPECT_FALSE(Left(0));
    EXPECT_EQ(PackSounds(), 2);
    h.RunFor(0.2);
    EXPECT_TRUE(Left(0));
    EXPECT_EQ(PackSounds(), 3);
    EXPECT_TRUE(landed.IsPending());

    // The last pack leaves at about 0.4 and lands at about 0.9, well inside the extra second.
    ASSERT_TRUE(h.RunUntil([&] { return landed.IsResolved(); }, 1));
    // The combined progress reaches the same listener, so the exact 50s are counted rather than
    // the length of the list.
    EXPECT_EQ(std::count(progress.begin(), progress.end(), MultiPackAnimationView::kPackLandedProgress), 3);
    h.Tick();
    for (const auto& pack : packs) {
        EXPECT_FALSE(pack.IsAlive()) << "destroyed on arrival when asked";
    }
    EXPECT_TRUE(failures.empty());
}

// Without a delay each pack leaves when the one before has landed; no pack sound is played here.
TEST_F(MultiPackAnimationViewTest, WithoutADelayEachPackLeavesWhenTheOneBeforeHasLanded) {
    // Pack 1 is skipped by the search for active children, so pack 0 follows pack 2 directly, at
    // about 0.5 seconds.
    packs[1]->gameObject()->SetActive(false);
    const Promise<> landed = view->Animate(false);
    EXPECT_TRUE(Left(2));
    EXPECT_FALSE(Left(0));
    h.RunFor(0.3);
    EXPECT_FALSE(Left(0));
    ASSERT_TRUE(h.RunUntil([&] { return Left(0); }, 0.5));
    EXPECT_FALSE(Left(1)) << "an inactive pack stays";
    EXPECT_TRUE(landed.IsPending());
    ASSERT_TRUE(h.RunUntil([&] { return landed.IsResolved(); }, 1));
    EXPECT_TRUE(packs[2].IsAlive()) << "kept when not asked to destroy";
    EXPECT_EQ(PackSounds(), 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(MultiPackAnimationViewTest, WithoutATargetNothingFliesButTheEffectsGoOff) {
    target->gameObject()->SetActive(false);  // no active "Packs" marker
    for (const float delay : {-1.f, 0.2f}) {
        view->delayBetweenAnimations = delay;
        EXPECT_TRUE(view->Animate(false).IsResolved()) << delay;
        EXPECT_TRUE(view->ExecuteAnimation(nullptr, true).IsResolved()) << delay;
    }
    // Both delays run both calls, but only ExecuteAnimation reaches HideEffects, once a round,
    // hence 2.
    EXPECT_EQ(packsView->hidden, 2) << "Animate stops before the flight without a marker";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Left(i));
    }
    EXPECT_EQ(PackSounds(), 0);
}

// Disabled half way: the packs not sent stay, and the promise resolves once the ones on their way have
// landed.
TEST_F(MultiPackAnimationViewTest, ADisabledViewResolvesWhenThePacksOnTheirWayHaveLanded) {
    view->delayBetweenAnimations = 0.2f;
    const Promise<> landed = view->Animate(false);
    h.RunFor(0.22);
    ASSERT_TRUE(Left(1));
    // At 0.22 seconds packs 2 and 1 are already children of the target, so switching the row off
    // does not stop them; pack 0, due at 0.4, never leaves. At 0.52 pack 2 has landed and pack 1,
    // due at about 0.7, keeps the promise pending.
    view->gameObject()->SetActive(false);
    h.RunFor(0.3);
    EXPECT_FALSE(Left(0));
    EXPECT_TRUE(landed.IsPending());
    ASSERT_TRUE(h.RunUntil([&] { return landed.IsResolved(); }, 1));
    EXPECT_FALSE(Left(0));
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::GFX

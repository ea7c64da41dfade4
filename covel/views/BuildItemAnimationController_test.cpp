/*
 * Runs a building's construction animation through its start, end, overlap, cleanup and hiding,
 * with the harness clock moved by hand. Most steps enter through BuildingsLayout, which passes a
 * building id on to that item's BuildItemAnimationController; a few tests call the controller
 * directly. The fixture's sound record, log and promises then show what happened. The waits are
 * chosen around the authored times: the entry scale lasts 0.3 s with its effect at 0.15 s, the
 * exit scale lasts 0.35 s and the loop stops 0.2 s after the end begins. Changing those assets
 * means changing the waits here.
 */
#include "covel/views/BuildItemAnimationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "covel/views/BuildItemView.h"
#include "covel/views/BuildUpgradeScaleData.h"
#include "covel/views/BuildingsLayout.h"
#include "covel/views/CovelViewsTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticlesAutoDestroy.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Covel {
namespace {

using Testing::CovelViewsTest;
namespace fs = std::filesystem;

TEST(BuildUpgradeScaleDataTest, TheBuiltInInstancesReadAsAuthored) {
    Engine::EngineHarness h;
    RegisterCovelViewAssetTypes();
    struct Case {
        const char* path;
        float time;
        float targetScale;
        Engine::Ease ease;
    };
    const Case cases[] = {
        {BuildUpgradeScaleData::EntryPath, 0.3f, 0.9f, Engine::Ease::OutQuad},
        {BuildUpgradeScaleData::ExitPath, 0.35f, 1.f, Engine::Ease::OutBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The file is added under the path with ".json", while Load is given the bare path.
        h.resources->Add(std::string(c.path) + ".json",
                         Testing::ReadFile(fs::path(TOVU_RESOURCES_DIR) / (std::string(c.path) + ".json")));
        auto data = BuildUpgradeScaleData::Load(c.path);
        ASSERT_NE(data, nullptr);
        EXPECT_FLOAT_EQ(data->time, c.time);
        EXPECT_FLOAT_EQ(data->targetScale, c.targetScale);
        EXPECT_EQ(data->ease(), c.ease);
        // With a trigger ratio of 0.5 this is 0.15 s for the entry and 0.175 s for the exit.
        EXPECT_FLOAT_EQ(data->triggerTime(), 0.5f * c.time);
        EXPECT_FLOAT_EQ(data->endSoundDelay, 0.2f);
    }
}

class BuildAnimationTest : public CovelViewsTest {
protected:
    // Shows two buildings so that a test can tell the one being built from its neighbour. The
    // layout is added to the view's own object and must be given the view before it can find items
    // by id.
    void SetUp() override {
        UsePacks("c1");
        view = MakeView();
        ASSERT_NE(view, nullptr);
        view->SetData({Building("house", 2), Building("farm", 3)}, true);
        h.RunFrames(2);
        house = view->Item("house");
        ASSERT_NE(house, nullptr);
        controller = house->GetComponent<BuildItemAnimationController>();
        ASSERT_NE(controller, nullptr);
        layout = view->gameObject()->AddComponent<BuildingsLayout>();
        layout->SetCovelView(view);
    }
    float IconScale() const { return house->icon->transform()->localScale().x; }
    // Counts starts recorded since the list was last cleared, whether or not the sound is still
    // playing.
    int Plays(const std::string& id) const {
        int n = 0;
        for (const auto& p : sounds->played) {
            n += p.id == id ? 1 : 0;
        }
        return n;
    }
    // The effect is parented to animationRoot, so its child count tells whether one exists.
    int Effects() const { return house->animationRoot->childCount(); }

    CovelView* view = nullptr;
    BuildItemView* house = nullptr;
    BuildItemAnimationController* controller = nullptr;
    BuildingsLayout* layout = nullptr;
};

TEST_F(BuildAnimationTest, ABuildShrinksTheIconLoopsTheSoundAndStartsTheEffect) {
    layout->OnBuildStarted("house");
    EXPECT_TRUE(layout->IsBuilding("house"));
    EXPECT_FALSE(layout->IsBuilding("farm"));
    ASSERT_EQ(sounds->Ids(), std::vector<std::string>{BuildItemAnimationController::LoopSound});
    EXPECT_TRUE(sounds->played[0].loop);
    // The controller must hold the very source that plays the loop, since that is the one it has
    // to stop later.
    EXPECT_EQ(controller->audioSource.Get(), sounds->played[0].source.Get());
    EXPECT_EQ(Effects(), 0);

    // At 0.1 s the 0.15 s trigger has not been reached; at 0.2 s it has. The last wait brings the
    // total to 0.4 s, past the 0.3 s entry, so the icon rests at 0.9.
    h.RunFor(0.1);
    EXPECT_EQ(controller->animationObject.Get(), nullptr) << "the effect waits for half the entry's time";
    h.RunFor(0.1);
    ASSERT_NE(controller->animationObject.Get(), nullptr);
    EXPECT_EQ(controller->animationObject->name(), CovelViewResources::BuildAnimation);
    EXPECT_EQ(controller->animationObject->transform()->parent(), house->animationRoot.Get());
    h.RunFor(0.2);
    EXPECT_NEAR(IconScale(), 0.9f, 1e-4);
}

TEST_F(BuildAnimationTest, TheEndScalesBackSoundsTheUpgradeAndResolvesOnceTheEffectIsGone) {
    layout->OnBuildStarted("house");
    h.RunFor(1.0);
    ASSERT_NE(controller->animationObject.Get(), nullptr);
    // A reference of the test's own, because the controller clears its member at the end. It reads
    // false once the object is destroyed.
    Engine::Ref<Engine::GameObject> effect = controller->animationObject;

    Engine::Promise<> done = layout->EndBuildAnimation("house");
    EXPECT_TRUE(done.IsPending());
    EXPECT_TRUE(controller->isScaleAnimationRunning);
    // Counted from the end call, the checks fall at 0.1 s (before the 0.2 s sound delay), 0.25 s
    // (after it) and 0.4 s (after the 0.35 s exit scale).
    h.RunFor(0.1);
    EXPECT_EQ(Plays(BuildItemAnimationController::UpgradedSound), 0);
    h.RunFor(0.15);
    EXPECT_EQ(controller->audioSource.Get(), nullptr) << "the loop stops after the end sound delay";
    EXPECT_EQ(Plays(BuildItemAnimationController::UpgradedSound), 1);
    EXPECT_EQ(Plays(BuildItemAnimationController::CompleteSound), 0);
    h.RunFor(0.15);
    EXPECT_FALSE(controller->isScaleAnimationRunning);
    EXPECT_NEAR(IconScale(), 1.f, 1e-4);
    ASSERT_TRUE(effect) << "the faded effect runs its particles out";
    // With looping off, the particles already alive can run out, and the effect can go away by
    // itself.
    for (auto* system : effect->GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        EXPECT_FALSE(system->main.loop);
    }
    EXPECT_TRUE(done.IsPending());

    // The scale is over by now, so what the promise still waits for is the effect's removal.
    EXPECT_TRUE(h.RunUntil([&] { return !done.IsPending(); }, 5));
    EXPECT_TRUE(done.IsResolved());
    EXPECT_FALSE(effect);
    EXPECT_EQ(controller->animationObject.Get(), nullptr);
    EXPECT_FALSE(layout->IsBuilding("house"));
    EXPECT_EQ(Plays(BuildItemAnimationController::LoopSound), 1);
}

TEST_F(BuildAnimationTest, TheEndSoundTellsACompletedBuildingFromAnUpgrade) {
    struct Case {
        Data::BuildingData building;
        const char* sound;
    };
    // Level 4 undamaged counts as completed. Level 3, or level 4 while damaged, gets the upgrade
    // sound.
    const Case cases[] = {
        {Building("house", 3), BuildItemAnimationController::UpgradedSound},
        {Building("house", 4), BuildItemAnimationController::CompleteSound},
        {Building("house", 4, true), BuildItemAnimationController::UpgradedSound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building.progress);
        // The cases share one fixture, so sounds of the previous case would otherwise spoil the
        // exact comparison below.
        sounds->played.clear();
        controller->StartUpgradeAnimation();
        // The new data arrives between start and end, as a reply would bring it, and the end sound
        // is chosen from it.
        house->SetData(c.building, true);
        Engine::Promise<> done = controller->EndUpgradeAnimation();
        EXPECT_TRUE(h.RunUntil([&] { return !done.IsPending(); }, 5));
        EXPECT_EQ(sounds->Ids(),
                  (std::vector<std::string>{BuildItemAnimationController::LoopSound, c.sound}));
    }
}

TEST_F(BuildAnimationTest, AFastReplyBeforeTheEffectResolvesWhenTheScaleEnds) {
    layout->OnBuildStarted("house");
    // 0.05 s is before the 0.15 s trigger, so the end comes while no effect exists and the promise
    // depends on the exit scale alone.
    h.RunFor(0.05);
    Engine::Promise<> done = layout->EndBuildAnimation("house");
    h.RunFor(0.3);
    EXPECT_TRUE(done.IsPending()) << "the exit scale takes 0.35 s";
    EXPECT_TRUE(h.RunUntil([&] { return !done.IsPending(); }, 0.1));
    EXPECT_TRUE(done.IsResolved());
    EXPECT_NEAR(IconScale(), 1.f, 1e-4);
    // Runs well past the moment at which the entry would have started its effect, to show that the
    // pending step was dropped.
    h.RunFor(0.5);
    EXPECT_EQ(Effects(), 0) << "no effect starts once the build has ended";
    EXPECT_EQ(controller->animationObject.Get(), nullptr);
}

TEST_F(BuildAnimationTest, ASecondStartWhileRunningLogsAndChangesNothing) {
    controller->StartUpgradeAnimation();
    // Taken before the second start, so that a replaced promise would be noticed.
    Engine::Promise<> first = controller->promise;
    h.RunFor(0.1);
    controller->StartUpgradeAnimation();
    const auto errors = logs.Console(Engine::LogType::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), BuildItemAnimationController::AlreadyAnimating),
              errors.end());
    EXPECT_EQ(Plays(BuildItemAnimationController::LoopSound), 1);
    EXPECT_EQ(controller->promise, first);
    h.RunFor(0.2);
    EXPECT_NE(controller->animationObject.Get(), nullptr) << "the running animation goes on";
    Engine::Promise<> done = controller->EndUpgradeAnimation();
    // The end hands back the promise made by the start, so everyone who holds it is resolved
    // together.
    EXPECT_EQ(done, first);
    EXPECT_TRUE(h.RunUntil([&] { return !done.IsPending(); }, 5));
}

// A caller that waits on an end without a start must not hang, so the promise comes back already
// resolved and no sound is played.
TEST_F(BuildAnimationTest, EndingWithoutAStartGivesASettledPromise) {
    EXPECT_TRUE(controller->EndUpgradeAnimation().IsResolved());
    EXPECT_TRUE(sounds->played.empty());
}

TEST_F(BuildAnimationTest, CleanupAndDisablingStopTheSoundAndRemoveTheEffect) {
    layout->OnBuildStarted("house");
    h.RunFor(0.3);
    ASSERT_NE(controller->animationObject.Get(), nullptr);
    Engine::Ref<Engine::GameObject> effect = controller->animationObject;
    layout->CleanupAll();
    h.RunFrames(1);
    EXPECT_FALSE(effect);
    EXPECT_EQ(controller->audioSource.Get(), nullptr);

    // Ends the house's build and lets it run out before the farm's begins.
    controller->EndUpgradeAnimation();
    h.RunFor(1);
    controller = nullptr;
    layout->OnBuildStarted("farm");
    BuildItemAnimationController* farm = view->Item("farm")->GetComponent<BuildItemAnimationController>();
    h.RunFor(0.3);
    effect = farm->animationObject;
    ASSERT_TRUE(effect);
    // Hiding the item removes the sound, effect and tween but must leave this promise pending for
    // the later end call.
    Engine::Promise<> waiting = farm->promise;
    view->Item("farm")->gameObject()->SetActive(false);
    h.RunFrames(1);
    EXPECT_FALSE(effect);
    EXPECT_EQ(farm->audioSource.Get(), nullptr);
    EXPECT_FALSE(Engine::Tweens::IsTweening(view->Item("farm")->icon->transform()));
    EXPECT_TRUE(waiting.IsPending()) << "the build ends when its reply comes";

    // Shown again, the reply's end runs afresh, and the building builds as before.
    view->Item("farm")->gameObject()->SetActive(true);
    Engine::Promise<> ended = layout->EndBuildAnimation("farm");
    EXPECT_EQ(ended, waiting);
    EXPECT_TRUE(h.RunUntil([&] { return !ended.IsPending(); }, 5));
    // Drops the loops of the earlier builds, so the count of one below belongs to the farm's
    // second build.
    sounds->played.clear();
    layout->OnBuildStarted("farm");
    EXPECT_TRUE(layout->IsBuilding("farm"));
    EXPECT_EQ(Plays(BuildItemAnimationController::LoopSound), 1);
    Engine::Promise<> done = layout->EndBuildAnimation("farm");
    EXPECT_TRUE(h.RunUntil([&] { return !done.IsPending(); }, 5));
}

// An unknown id logs an error, leaves no building state behind, and still gives a resolved promise
// to wait on.
TEST_F(BuildAnimationTest, ABuildingNoViewShowsIsReported) {
    layout->OnBuildStarted("castle");
    EXPECT_FALSE(layout->IsBuilding("castle"));
    EXPECT_TRUE(layout->EndBuildAnimation("castle").IsResolved());
    EXPECT_FALSE(logs.Console(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tovu::Covel

// The collect animation of the rewards service on the game's slot screen: a reward row flies onto the
// counters of a top bar, frame by frame, with the rewards layer and its mask above everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "core/ui/CollectAnimationTarget.h"
#include "core/ui/HighlightCanvas.h"
#include "core/ui/OriginalParentData.h"
#include "core/ui/RewardLayerMove.h"
#include "core/variables/VarType.h"
#include "engine/fx/ObjectPool.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiFactory.h"
#include "server/api/ApiTestSupport.h"
#include "server/records/collectibles/PackData.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/HighlightId.h"
#include "slot/rewards/BurstParticleTemplates.h"
#include "slot/rewards/RewardsService.h"
#include "slot/rewards/RewardsTopBar.h"
#include "slot/rewards/RewardsTopBarBuilder.h"
#include "slot/rewardviews/DynamicPacksView.h"
#include "slot/rewardviews/RewardViewTemplates.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"
#include "slot/rewardviews/ViewToggle.h"
#include "slot/screen/SlotScreenTestSupport.h"
#include "slot/spinbutton/SpinsBarBuilder.h"

namespace Tovu::Rewards {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;
using Services::API::Testing::FakeApi;
using UI::Testing::Item;
using UI::Testing::Pack;

// The time scale expected while a row flies. This fixture does not set it on the service, so it
// has to equal the service's own collectAnimationTimeScale; the first test compares the two
// exactly on each pending frame.
constexpr float kCollectScale = 1.4f;

// A destination that counts its reactions (the shake of the packs button).
class CountingTarget final : public GFX::CollectAnimationTarget {
public:
    // Held against packsNotified in the packs test: a flight that shakes the button twice notifies
    // the model three times, the last time at its end.
    int reactions = 0;
    void React() override {
        ++reactions;
        CollectAnimationTarget::React();
    }
};

// The slot screen with a top bar of its own making: a strip with the gold counter (highlight "TopBarGold",
// its coin the destination "TopBarGold") and the spins counter (highlight "Spins", its icon the destination
// "TopBarSpins"); the slot screen's spin balance bar is the destination "SpinsBar". Above them the rewards
// layer, whose list names the two counters, and a popup holding a reward row.
class RewardsCollectAnimationTest : public Slot::Testing::SlotScreenTest {
protected:
    // The counters need strip as their parent and the top bar needs the counters, so those steps
    // keep this order. The service gets its models after Build. failuresBefore is read last, which
    // keeps failures reported during set-up out of NewFailures.
    RewardsCollectAnimationTest() {
        Engine::ObjectPool::Init();
        UI::RegisterRewardViewTemplates();
        RegisterBurstParticleTemplates();
        Build(f.api);
        rewards->screenState = screenState;
        rewards->packsModel = packs;
        screenState->value = RewardsService::kSlotScreen;
        // The tests leave the packs themselves unchanged; the service just calls Notify, and this
        // handler counts those calls. packsHeard keeps the subscription as long as the fixture.
        packsHeard = packs->Updated.Subscribe([this](const Collectibles::PacksData&) { ++packsNotified; });

        Transform* canvas = screen.root->transform()->parent();
        // The fixture's own gold destination gives way to the top bar's.
        Engine::DestroyImmediate(canvas->Find("TopBarGold")->gameObject());
        Engine::SceneManager::BuildScope build;
        strip = UiFactory::CreateRect("TopBarStrip", canvas, Vec2(540, 80), Vec2(0, 440));
        gold =
            Counter("GoldCounter", GFX::HighlightId::TopBarGold, Vec2(-160, 0), GFX::CollectType::TopBarGold);
        spins = Counter("SpinsCounter", GFX::HighlightId::Spins, Vec2(40, 0), GFX::CollectType::TopBarSpins);
        spinsBar = canvas->Find(std::string("SlotScreen/") + Slot::SpinsBarNames::Root);
        // Makes the spin balance bar the place spins fly to while screenState names the slot
        // screen; the icon of the spins counter serves the other screens.
        spinsBar->gameObject()->AddComponent<GFX::CollectAnimationTarget>()->type =
            GFX::CollectType::SpinsBar;
        // There is no entry for shields or card packs: some tests rely on those types having no
        // top-bar item to raise.
        bar = BuildRewardsTopBar(canvas, {{"gold", gold}, {"spins", spins}});
        popup = UiFactory::CreateRect("Popup", canvas, Vec2(540, 400), Vec2(0, -60));
        row = UI::CreateRewardsRow("Row", popup, Vec2(540, 220));
        failuresBefore = h.UnhandledReports().size();
    }

    // Failures that escaped engine callbacks since the screen was built (the screen reports its own missing
    // countdown service as it wakes).
    std::size_t NewFailures() const { return h.UnhandledReports().size() - failuresBefore; }

    // The highlight id sits on the item and the destination on its icon, a child, so raising the
    // item takes the destination along. The shake does not play by itself, and its id, such as
    // "Shake_GoldCounter", tells the counters apart. The item ends shown, so a test that wants it
    // hidden has to hide it.
    UI::UIAnimatedItem* Counter(const std::string& name, const char* highlightId, Vec2 at, const char* type) {
        RectTransform* item = UiFactory::CreateRect(name, strip, Vec2(180, 64), at);
        item->gameObject()->AddComponent<UI::HighlightCanvas>()->id = highlightId;
        RectTransform* icon = UiFactory::CreateRect(name + "Icon", item, Vec2(56, 56), Vec2(-60, 0));
        icon->gameObject()->AddComponent<GFX::CollectAnimationTarget>()->type = type;
        auto* shake = icon->gameObject()->AddComponent<Engine::TweenAnimation>();
        shake->property = Engine::TweenProperty::ShakePosition;
        shake->to = Engine::Vec3(6, 6, 0);
        shake->duration = 0.2f;
        shake->autoPlay = false;
        shake->id = "Shake_" + name;
        auto* animated = item->gameObject()->AddComponent<UI::UIAnimatedItem>();
        animated->Show();
        return animated;
    }

    // Fills the row and lets its views open.
    void Fill(const RewardItemList& items) {
        // The promise of Set is let go and half a second of frames takes its place, after which a
        // test can read rewardViews.
        row->Set(items).Done();
        RunFor(0.5);
    }

    // The burst particles of a template: those handed out by the pool, and those back in it whose look is 0.
    static int Out(const char* particle) { return Engine::ObjectPool::CountSpawned(particle); }
    // Walks the direct children of the pool's root and matches by part of the name and by the
    // first toggle being active. Gives 0 while the pool has no root.
    static int LandedOfLookZero(const std::string& name) {
        int landed = 0;
        Transform* pool = Engine::ObjectPool::root();
        for (int i = 0; pool != nullptr && i < pool->childCount(); ++i) {
            GameObject* idle = pool->GetChild(i)->gameObject();
            const auto* looks = idle->GetComponent<UI::ViewToggle>();
            if (idle->name().find(name) != std::string::npos && looks != nullptr &&
                !looks->toggleArray.empty() && looks->toggleArray[0]->gameObject()->activeSelf()) {
                ++landed;
            }
        }
        return landed;
    }
    float MaskAlpha() const { return bar->collectMask->GetComponent<Engine::CanvasGroup>()->alpha(); }
    // Something seen after the frame just run (the journal's own notes carry the frame they happened in).
    void Seen(const std::string& what) { journal.push_back({what, frame - 1}); }
    // FrameOf is negative for an entry not yet in the journal, so the first frame on which the
    // condition held is kept and later frames change nothing.
    void SeenOnce(const std::string& what, bool now) {
        if (now && FrameOf(what) < 0) {
            Seen(what);
        }
    }
    // Matches whole entries: Count("gold") leaves out "gold particle" and "gold burst", which the
    // first test adds itself.
    int Count(const std::string& what) const {
        const auto all = Journal();
        return static_cast<int>(std::count(all.begin(), all.end(), what));
    }
    bool Logged(Engine::LogType type, const std::string& part) const {
        const std::vector<std::string> lines = capture.Console(type);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // Burst particles of that name on their way into `target`.
    static int ParticlesUnder(const Transform* target, const std::string& name) {
        // Looks at direct children alone, which is enough because a particle hangs under its
        // destination while it flies there.
        int count = 0;
        for (int i = 0; i < target->childCount(); ++i) {
            count += target->GetChild(i)->gameObject()->name().find(name) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    // Two separate checks: an item could be back under the strip and still be marked as lifted.
    void ExpectPutBack(const UI::UIAnimatedItem* item) {
        EXPECT_EQ(item->transform()->parent(), strip) << item->gameObject()->name();
        EXPECT_FALSE(UI::RewardLayerMove::IsLifted(item->transform())) << item->gameObject()->name();
    }

    FakeApi f;
    Testing::ScopedGlobal<float> timeScale_{&Engine::Time::set_timeScale, 1.f, 1.f};
    Testing::ScopedGlobal<std::vector<std::string>> layers_{
        &Engine::SortingLayer::SetLayers, {"Default", "Effects", "Dialogs"}, {"Default"}};
    // Shared with the service, so a test changes the screen by writing value, with no further
    // call.
    std::shared_ptr<User::ScreenStateData> screenState = std::make_shared<User::ScreenStateData>();
    std::shared_ptr<Core::VarType<Collectibles::PacksData>> packs =
        std::make_shared<Core::VarType<Collectibles::PacksData>>();
    Engine::Subscription packsHeard;
    int packsNotified = 0;
    std::size_t failuresBefore = 0;
    RectTransform* strip = nullptr;
    UI::UIAnimatedItem* gold = nullptr;
    UI::UIAnimatedItem* spins = nullptr;
    Transform* spinsBar = nullptr;
    RewardsTopBar* bar = nullptr;
    RectTransform* popup = nullptr;
    UI::GenericRewardsView* row = nullptr;
};

// Follows one row from the raising of its counters to their return: gold flies first, spins a
// delay later, and the promise settles when both have landed. The frames noted on the way prove
// the order, which the end state alone could not show.
TEST_F(RewardsCollectAnimationTest, ARowOfGoldThenSpinsLandsOnTheSlotScreensCounters) {
    Fill({Item("gold", 500), Item("spins", 5)});
    ASSERT_EQ(row->rewardViews.size(), 2u);
    // The row's types are gold and spins, and this overload adds gold once more; the second gold
    // makes no second entry in the list of raised items.
    rewards->HighlightBars(row);
    EXPECT_EQ(gold->transform()->parent(), bar->transform()) << "the counters are raised above the mask";
    EXPECT_EQ(spins->transform()->parent(), bar->transform());

    const double start = Engine::Time::time();
    auto done = rewards->AnimateRewardLayer(row, true);
    EXPECT_EQ(row->transform()->parent(), bar->transform());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), kCollectScale);
    EXPECT_TRUE(bar->collectMask->activeSelf());
    // No frame has run yet, so the first view must start inside the AnimateRewardLayer call
    // itself.
    EXPECT_GT(Out(BurstParticlePaths::Gold), 0) << "gold starts at once";
    EXPECT_EQ(Out(BurstParticlePaths::Spin), 0);

    double spinsStarted = -1;
    bool scaledThroughout = true;
    int spinsAtTheBar = 0;
    onFrame = [&] {
        // The comparison is exact on purpose: the scale is set once at the start, so another value
        // in a pending frame means that something changed it.
        if (done.IsPending() && Engine::Time::timeScale() != kCollectScale) {
            scaledThroughout = false;
        }
        // A value of -1 means no spin particle has been seen yet; the first sighting fixes the
        // time, in scaled seconds from start.
        if (spinsStarted < 0 && Out(BurstParticlePaths::Spin) > 0) {
            spinsStarted = Engine::Time::time() - start;
        }
        spinsAtTheBar = std::max(spinsAtTheBar, ParticlesUnder(spinsBar, "ExplodeSpin"));
        // A particle back in the pool has landed, so the first nonzero count marks the first
        // arrival.
        SeenOnce("gold particle", Engine::ObjectPool::CountInactive(BurstParticlePaths::Gold) > 0);
        SeenOnce("spins particle", Engine::ObjectPool::CountInactive(BurstParticlePaths::Spin) > 0);
        // Ten look-zero coins back in the pool are taken as the landed burst, and the mask's fade
        // is measured against this frame.
        SeenOnce("gold burst", LandedOfLookZero("ExplodeGold") >= 10);
        // The mask object stays active during its fade, so a lowered alpha on an active mask is
        // the fade itself.
        SeenOnce("mask fades", bar->collectMask->activeSelf() && MaskAlpha() < 1);
    };
    ASSERT_TRUE(RunUntil([&] { return !done.IsPending(); }, 10));
    // The hook refers to local variables of this test, so it comes off once they have been filled.
    onFrame = nullptr;

    EXPECT_TRUE(done.IsResolved());
    EXPECT_TRUE(scaledThroughout) << "the game runs faster throughout";
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1) << "and at its own pace afterwards";
    // Together the two bounds allow one frame of slack. With a kDt of 0.02, for instance, a frame
    // is 0.028 scaled seconds, and spins must start between 0.999 and just over 1.028.
    EXPECT_GE(spinsStarted, 1.0 - 1e-3) << "spins start one scaled second after gold";
    EXPECT_LT(spinsStarted, 1.0 + kCollectScale * kDt + 1e-6);
    EXPECT_GT(spinsAtTheBar, 0) << "spins fly to the slot screen's spin bar";
    // One entry per counter, although the first arrival and the end of the burst both try to move
    // it.
    EXPECT_EQ(Count("gold"), 1);
    EXPECT_EQ(Count("spins"), 1);
    ASSERT_GE(FrameOf("gold particle"), 0);
    EXPECT_EQ(FrameOf("gold"), FrameOf("gold particle")) << "the gold counter moves as the first coin lands";
    EXPECT_EQ(FrameOf("spins"), FrameOf("spins particle"));
    ASSERT_GE(FrameOf("gold burst"), 0);
    ASSERT_GE(FrameOf("mask fades"), 0);
    EXPECT_GE(FrameOf("mask fades"), FrameOf("gold burst")) << "the mask fades once the gold has landed";
    EXPECT_LE(FrameOf("mask fades"), FrameOf("gold burst") + 1);
    ExpectPutBack(gold);
    ExpectPutBack(spins);
    EXPECT_EQ(row->transform()->parent(), popup) << "the row goes back, empty";
    EXPECT_TRUE(row->rewardViews.empty());
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());
    EXPECT_EQ(NewFailures(), 0u);
}

// In any state but the slot screen, spins map to "TopBarSpins". Both destinations are found at the
// first lookup and HighlightBars is not called, so no counter has a reason to leave the strip.
TEST_F(RewardsCollectAnimationTest, OffTheSlotScreenSpinsFlyToTheTopBarAndNothingIsRaisedByHighlight) {
    screenState->value = "build";
    Fill({Item("gold", 500), Item("spins", 5)});
    Transform* topBarSpins = spins->transform()->Find("SpinsCounterIcon");
    auto done = rewards->AnimateRewardLayer(row, false);
    EXPECT_FALSE(bar->collectMask->activeSelf());
    int spinsAtTheTopBar = 0;
    int spinsAtTheSlotBar = 0;
    bool highlightsStayed = true;
    // Checked on each frame, because a counter raised and put back in flight would look untouched
    // at the end.
    onFrame = [&] {
        spinsAtTheTopBar = std::max(spinsAtTheTopBar, ParticlesUnder(topBarSpins, "ExplodeSpin"));
        spinsAtTheSlotBar = std::max(spinsAtTheSlotBar, ParticlesUnder(spinsBar, "ExplodeSpin"));
        highlightsStayed =
            highlightsStayed && gold->transform()->parent() == strip && spins->transform()->parent() == strip;
    };
    ASSERT_TRUE(RunUntil([&] { return !done.IsPending(); }, 10));
    onFrame = nullptr;
    EXPECT_GT(spinsAtTheTopBar, 0);
    EXPECT_EQ(spinsAtTheSlotBar, 0);
    EXPECT_TRUE(highlightsStayed);
    EXPECT_EQ(gold->GetComponent<UI::OriginalParentData>(), nullptr) << "the highlight canvas is not touched";
    EXPECT_EQ(Count("gold"), 1);
    EXPECT_EQ(Count("spins"), 1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(RewardsCollectAnimationTest, ARowEndingInPacksNotifiesThePacksModelAtEachLandingAndAtTheEnd) {
    auto* packsButton = UiFactory::CreateRect("PacksButton", strip, Vec2(60, 60), Vec2(230, 0))
                            ->gameObject()
                            ->AddComponent<CountingTarget>();
    packsButton->type = GFX::CollectType::Packs;
    Fill({Item("gold", 500), Pack("small", 1), Pack("medium", 1)});
    // Three items make two views: both packs share one DynamicPacksView, which flies as a single
    // step of the row.
    ASSERT_EQ(row->rewardViews.size(), 2u);
    ASSERT_NE(dynamic_cast<UI::DynamicPacksView*>(row->rewardViews[1].Get()), nullptr);
    auto done = rewards->AnimateRewardLayer(row, true);
    int packsArrived = 0;
    onFrame = [&] { packsArrived = std::max(packsArrived, packsButton->transform()->childCount()); };
    ASSERT_TRUE(RunUntil([&] { return !done.IsPending(); }, 10));
    EXPECT_TRUE(done.IsResolved());
    EXPECT_GE(packsButton->reactions, 2) << "a shake at each landing";
    // Two landings give two reactions but three notifications, as AnimatePacks notifies once more
    // when the flight resolves, without a shake.
    EXPECT_EQ(packsNotified, packsButton->reactions + 1) << "each progress notification, and the end";
    EXPECT_GT(packsArrived, 0) << "the pack pictures fly to the packs button";
    EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "reward_layer_cardpack"),
              sound->played.end());
    EXPECT_EQ(Count("gold"), 1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

// RaiseBar finds no card pack item in the top bar, so the second lookup fails like the first.
// AnimatePacks then returns before it starts a flight or notifies the model, and gold, second in
// the row, still gets its turn.
TEST_F(RewardsCollectAnimationTest, WithoutAPacksTargetTheErrorIsLoggedAndTheRowGoesOn) {
    Fill({Pack("small", 1), Item("gold", 500)});
    ASSERT_EQ(row->rewardViews.size(), 2u);
    auto done = rewards->AnimateRewardLayer(row, true);
    ASSERT_TRUE(RunUntil([&] { return !done.IsPending(); }, 10));
    EXPECT_TRUE(done.IsResolved());
    EXPECT_TRUE(Logged(Engine::LogType::Error, "AnimateReward: Can't find collect target for type: Packs"));
    EXPECT_EQ(Count("gold"), 1) << "the gold view still lands";
    EXPECT_EQ(packsNotified, 0);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

// A view that cannot fly counts as a failed view: logged, and the row still lands and ends.
TEST_F(RewardsCollectAnimationTest, AViewWithoutACollectTypeOrABurstTemplateFailsAloneAndTheRowEnds) {
    struct Case {
        const char* name;
        RewardItemList items;
        bool dropSpinBurst;
        const char* logged;
    };
    // The order counts: the second case removes the spin burst from the service's own map, and it
    // stays removed. Console lines are not cleared between the cases, so each one looks for a
    // message of its own.
    const std::vector<Case> cases = {
        {"a letter token",
         {UI::Testing::Token("A"), Item("gold", 500)},
         false,
         "Reward type token doesn't have a defined mapping to collect target"},
        {"spins without a burst",
         {Item("spins", 5), Item("gold", 500)},
         true,
         "No burst template for reward type: spins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the gold landing of the first case would still be counted in the second,
        // giving 2.
        journal.clear();
        if (c.dropSpinBurst) {
            // With the entry gone, GetRewardTemplate gives an empty path, and AnimateRewardItem
            // throws before it raises a counter or makes a particle.
            std::erase_if(rewards->typeToTemplateMap->map, [](const RewardTypeToTemplate& entry) {
                return entry.type == RewardTemplateType::ExplodeSpin;
            });
        }
        Fill(c.items);
        ASSERT_EQ(row->rewardViews.size(), 2u);
        rewards->HighlightBars(row);
        auto done = rewards->AnimateRewardLayer(row, true);
        ASSERT_TRUE(RunUntil([&] { return !done.IsPending(); }, 10));
        EXPECT_TRUE(done.IsResolved());
        EXPECT_TRUE(Logged(Engine::LogType::Exception, c.logged));
        EXPECT_EQ(Count("gold"), 1);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
        ExpectPutBack(gold);
        // The failed view leaves the mask alone; the landing of the gold fades it, and the fade
        // needs some frames to finish.
        RunFor(0.5);
        EXPECT_FALSE(bar->collectMask->activeSelf()) << "the mask has faded";
    }
}

// The rewards layer disabled or destroyed mid-way stops the sequence: the game runs at its own pace again
// and the row's promise settles; a layer that is only disabled gives the row and the counters back.
TEST_F(RewardsCollectAnimationTest, StoppingTheRewardsLayerMidWayPutsBackWhatTheAnimationChanged) {
    // Disabling comes first because the bar can be enabled again, while destroying it leaves
    // nothing for another pass.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        Fill({Item("gold", 500), Item("spins", 5)});
        rewards->HighlightBars(row);
        auto done = rewards->AnimateRewardLayer(row, true);
        // Even at the faster pace 0.3 seconds make at most 0.42 scaled ones, less than the one
        // second before spins start, so the stop comes in the sequence's first wait.
        RunFor(0.3);
        ASSERT_TRUE(done.IsPending());
        ASSERT_FLOAT_EQ(Engine::Time::timeScale(), kCollectScale);
        if (destroy) {
            Engine::DestroyImmediate(bar->gameObject());
        } else {
            bar->set_enabled(false);
        }
        // No frame has run since the stop, so the end step must have run inside it. It resolves
        // the promise, as a stop is not a failure.
        EXPECT_TRUE(done.IsResolved());
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
        if (!destroy) {
            ExpectPutBack(gold);
            ExpectPutBack(spins);
            EXPECT_EQ(row->transform()->parent(), popup);
            EXPECT_TRUE(row->rewardViews.empty());
            bar->set_enabled(true);
        }
        // Gives leftover flights and waits the time to show whether they would touch the time
        // scale.
        RunFor(2);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1) << "nothing sets it again";
    }
    // The cached reference emptied when the bar was destroyed, and the new search finds no other
    // bar.
    EXPECT_EQ(rewards->TopBar(), nullptr);
    EXPECT_TRUE(rewards->AnimateRewardLayer(row, true).IsRejected()) << "no rewards layer any more";
    EXPECT_EQ(NewFailures(), 0u);
}

TEST_F(RewardsCollectAnimationTest, ABurstThatMakesNoParticleStillLandsItsValue) {
    // With an amount of zeros the burst has no particles, so no arrival can move the counter.
    rewards->typeToTemplateMap->GetAnimationDataFromRewardType("gold")->explodeParams.amount = {0, 0, 0};
    Fill({Item("gold", 500)});
    auto done = rewards->AnimateRewardLayer(row, false);
    EXPECT_EQ(Out(BurstParticlePaths::Gold), 0);
    // Read before any frame has run: the burst's promise is already resolved, and its handler
    // moves the counter in place of a first arrival.
    EXPECT_EQ(Count("gold"), 1) << "the counter is told at once";
    ASSERT_TRUE(RunUntil([&] { return !done.IsPending(); }, 5));
    EXPECT_EQ(Engine::ObjectPool::CountInactive(BurstParticlePaths::Gold), 0);
}

// An item's own burst (as the economy-change popup runs it) shows a hidden counter for the flight and hides
// it again afterwards, off the slot screen.
TEST_F(RewardsCollectAnimationTest, AnItemBurstShowsAHiddenCounterForItsFlightAndHidesItAfterwards) {
    // Off the slot screen a hidden counter may be raised; on it, TopBarItem would turn the
    // inactive item down.
    screenState->value = "map";
    gold->Hide().Done();
    RunFor(0.1);
    ASSERT_FALSE(gold->gameObject()->activeSelf());
    auto done = rewards->AnimateRewardItem(Item("gold", 300), popup, true);
    EXPECT_TRUE(gold->gameObject()->activeSelf());
    EXPECT_EQ(gold->transform()->parent(), bar->transform());
    ASSERT_TRUE(RunUntil([&] { return !done.IsPending(); }, 5));
    // The item's promise does not wait for the counter to hide and go back, so a few more frames
    // come before the checks.
    RunFor(0.1);
    EXPECT_EQ(Count("gold"), 1);
    ExpectPutBack(gold);
    EXPECT_FALSE(gold->gameObject()->activeSelf()) << "hidden again";
    EXPECT_TRUE(rewards->visibleRewardTargets.empty());
}

TEST_F(RewardsCollectAnimationTest, HidingTheRaisedBarsHidesThemWhereTheyAre) {
    // The overload for items adds no gold of its own, unlike the one for rows, and shield has no
    // top-bar item, so spins alone is raised.
    rewards->HighlightBars(RewardItemList{Item("spins", 5), Item("shield", 1)});
    ASSERT_EQ(rewards->highlightedItems.size(), 1u) << "only the types with a top-bar item";
    rewards->HideHighlightedBars();
    RunFor(0.1);
    EXPECT_TRUE(rewards->highlightedItems.empty());
    EXPECT_FALSE(spins->gameObject()->activeSelf());
    EXPECT_EQ(spins->transform()->parent(), bar->transform()) << "not moved back";
    EXPECT_EQ(gold->transform()->parent(), strip);
}

TEST_F(RewardsCollectAnimationTest, ATypeWithoutACollectTargetIsNamedAndRejectedOrLogged) {
    EXPECT_EQ(RewardsService::CollectTypeOf("gold", true), "TopBarGold");
    EXPECT_EQ(RewardsService::CollectTypeOf("spins", true), "SpinsBar");
    EXPECT_EQ(RewardsService::CollectTypeOf("spins", false), "TopBarSpins");
    EXPECT_EQ(RewardsService::CollectTypeOf("shield", false), "Shields");
    EXPECT_EQ(RewardsService::CollectTypeOf("cardPack", false), "Packs");
    EXPECT_THROW(RewardsService::CollectTypeOf("xp", true), Engine::ArgumentOutOfRangeException);
    // The rejection comes from the template lookup, which throws for xp before a destination is
    // asked for.
    EXPECT_TRUE(rewards->AnimateRewardItem(Item("xp", 10), popup, false).IsRejected());

    // With the bar inactive its destination is no longer found. AnimateRewardItem then raises the
    // spins counter, but that icon is "TopBarSpins", so the second lookup for "SpinsBar" fails as
    // well.
    spinsBar->gameObject()->SetActive(false);
    auto missing = rewards->AnimateRewardItem(Item("spins", 3), popup, false);
    EXPECT_TRUE(missing.IsResolved());
    EXPECT_TRUE(
        Logged(Engine::LogType::Error, "AnimateReward: Can't find collect target for type: SpinsBar"));
}

}  // namespace
}  // namespace Tovu::Rewards

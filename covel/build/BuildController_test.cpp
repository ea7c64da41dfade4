/*
 * Drives the build screen through the shared fixture and checks that local gold, the
 * pending-actions counter, the requests sent, the reported errors and the run's result agree at
 * each stage of a build. Each test sets the state the screen loads, such as gold, covel data or
 * failure switches, then calls Open, presses buttons or calls the handlers, and moves time forward
 * itself. A reply can be given only once the request delay has run and the request is out.
 * Table-driven suites cover gold, throwing and completion; the remaining tests each take one
 * behaviour of the screen.
 */
#include "covel/build/BuildController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "covel/build/BuildScreenTestSupport.h"
#include "covel/build/CovelCompleteController.h"
#include "covel/buildmenus/BuildMenusLayout.h"
#include "covel/buildmenus/UpgradeButtonsLayout.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/BuildingsLayout.h"
#include "covel/views/CovelView.h"
#include "engine/base/Exception.h"

namespace Tovu::Covel {
namespace {

using Testing::BuildScreenTest;

// One step of a build script, with what must hold right after it.
struct Step {
    // Press clicks the upgrade button by its name, while Command calls the handler directly, so a
    // repeated command reaches the controller whatever state the button is in. Wait runs just past
    // the request delay; Settle runs until the fixture reports idle.
    enum Kind { Press, Command, Answer, Fail, Wait, Settle } kind;
    // Read by Press, Command and Answer only; on a Fail step it merely tells the reader which
    // build is meant.
    std::string type;
    std::int64_t serverGold = 0;  // Answer: the gold the server's reply carries
    std::int64_t gold = 0;        // the local gold afterwards
    // An Answer does not lower it by itself, because a build holds the counter until its end
    // animation has finished; a Fail lowers it at once.
    int pending = 0;              // the pending-actions counter afterwards
    // A running total for the whole script, so it never falls from one step to the next.
    std::size_t requests = 0;     // the "/build" requests sent so far
};

// A script with its starting gold. The errors and offers are compared after the last step, not
// step by step.
struct RoutineCase {
    const char* name;
    std::int64_t startGold;
    std::vector<Step> steps;
    std::size_t errors = 0;
    // The costs passed to the out-of-coins offer, in order. With 99 gold and a farm at 100 the
    // entry is 100, the full cost and not the 1 that is short.
    std::vector<long long> offers;
};

// Costs of the covel's buildings: farm 100, house 200 (the table's gold is what each step leaves).
const RoutineCase kRoutineCases[] = {
    {"SingleBuild",
     10000,
     {{Step::Press, "farm", 0, 9900, 1, 0},
      {Step::Wait, "", 0, 9900, 1, 1},
      {Step::Answer, "farm", 9900, 9900, 1, 1},
      {Step::Settle, "", 0, 9900, 0, 1}},
     0,
     {}},
    {"TwoBuildingsOverlap",
     10000,
     {{Step::Press, "farm", 0, 9900, 1, 0},
      {Step::Press, "house", 0, 9700, 2, 0},
      {Step::Wait, "", 0, 9700, 2, 2},
      // The server has taken only the farm: the house's cost goes off its gold again.
      {Step::Answer, "farm", 9900, 9700, 2, 2},
      {Step::Answer, "house", 9700, 9700, 2, 2},
      {Step::Settle, "", 0, 9700, 0, 2}},
     0,
     {}},
    {"FailureKeepsTheDeduction",
     10000,
     {{Step::Press, "farm", 0, 9900, 1, 0},
      {Step::Wait, "", 0, 9900, 1, 1},
      {Step::Fail, "farm", 0, 9900, 0, 1},
      {Step::Settle, "", 0, 9900, 0, 1}},
     1,
     {}},
    {"DoublePressStartsOneBuild",
     10000,
     {{Step::Command, "farm", 0, 9900, 1, 0},
      {Step::Command, "farm", 0, 9900, 1, 0},
      {Step::Wait, "", 0, 9900, 1, 1},
      {Step::Command, "farm", 0, 9900, 1, 1},
      {Step::Answer, "farm", 9900, 9900, 1, 1},
      {Step::Settle, "", 0, 9900, 0, 1}},
     0,
     {}},
    {"GoldEqualToTheCostBuilds",
     100,
     {{Step::Press, "farm", 0, 0, 1, 0},
      {Step::Wait, "", 0, 0, 1, 1},
      {Step::Answer, "farm", 0, 0, 1, 1},
      {Step::Settle, "", 0, 0, 0, 1}},
     0,
     {}},
    {"TooLittleGoldShowsTheOfferAndSendsNothing",
     99,
     {{Step::Press, "farm", 0, 99, 0, 0}, {Step::Wait, "", 0, 99, 0, 0}},
     0,
     {100}},
};

class BuildRoutineTest : public BuildScreenTest, public ::testing::WithParamInterface<RoutineCase> {};

// The overlap row shows the gold rule: 10000 less 100 and 200 leaves 9700. The farm's reply says
// 9900, from which the house's 200 still in flight is taken, giving 9700 again. When the house's
// reply says 9700 nothing is in flight, so the value stands as sent.
TEST_P(BuildRoutineTest, GoldAndCounterFollowEachStep) {
    const RoutineCase& c = GetParam();
    // Set before Open, so the screen loads with this amount and no change needs to be notified.
    user->gold->value = c.startGold;
    Open();
    ASSERT_NE(Screen(), nullptr);
    ASSERT_EQ(pending->value, 0);
    int step = 0;
    for (const Step& s : c.steps) {
        // The checks below are shared by all steps, so the zero-based step number is what tells in
        // a failure message which row broke.
        SCOPED_TRACE("step " + std::to_string(step++));
        switch (s.kind) {
            case Step::Press:
                Press("UpgradeButton_" + s.type);
                break;
            case Step::Command:
                Screen()->HandleUpgradeCommand(s.type);
                break;
            case Step::Answer:
                Answer(s.type, 1, s.serverGold);
                break;
            case Step::Fail:
                Fail();
                break;
            case Step::Wait:
                // 0.2 s plus 0.1 s: long enough for the delayed request to leave.
                h.RunFor(BuildController::kRequestDelay + 0.1);
                break;
            case Step::Settle:
                ASSERT_TRUE(RunUntilIdle());
                break;
        }
        EXPECT_EQ(user->gold->value, s.gold);
        EXPECT_EQ(pending->value, s.pending);
        EXPECT_EQ(Requests(), s.requests);
    }
    EXPECT_EQ(errors.size(), c.errors);
    for (const auto& e : errors) {
        // A failed build asks for a refresh, which fits the row where the deducted 100 is not
        // given back locally.
        EXPECT_EQ(e.errorHandle, Error::ErrorEventArgs::ErrorHandle::Refresh);
    }
    EXPECT_EQ(sales->outOfCoinsCosts, c.offers);
    // Failed builds must leave these too. A cost left in the sum would be taken off the gold of
    // every later reply.
    EXPECT_TRUE(Screen()->activeBuilds.empty());
    EXPECT_EQ(Screen()->activeBuildsCost, 0);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BuildRoutineTest, ::testing::ValuesIn(kRoutineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildScreenTest, ABuildStartsAtOnceAndTheRequestLeavesAFifthOfASecondLater) {
    Open();
    std::vector<std::string> started;
    auto heard = Screen()->buildStarted.Subscribe([&](const std::string& type) { started.push_back(type); });
    Press("UpgradeButton_house");
    EXPECT_EQ(started, std::vector<std::string>{"house"});
    EXPECT_TRUE(container->controller->buildLayout->IsBuilding("house"));
    EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), BuildController::kBuySound),
              sound->played.end());
    // At 0.15 s the 0.2 s delay is still running; the next 0.1 s brings the total to 0.25 s and
    // the request is out.
    h.RunFor(0.15);
    EXPECT_EQ(Requests(), 0u);
    h.RunFor(0.1);
    ASSERT_EQ(Requests(), 1u);
    EXPECT_NE(f.transport->requests().back().body.find(R"("type":"house")"), std::string::npos);
    const auto names = analytics->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "item_upgrade_pressed"), names.end());

    Answer("house", 2, 9800);
    ASSERT_TRUE(RunUntilIdle());
    // The xp of the build flew from the building, and the portrait and control came back.
    EXPECT_EQ(rewards->flights, (std::vector<std::pair<std::string, std::int64_t>>{{"xp", 10}}));
    EXPECT_FALSE(container->controller->buildLayout->IsBuilding("house"));
}

// Where the handling of the farm's reply throws, while the house's build is still in flight.
enum class ThrowPoint { WhileCompleting, AfterAnAtOnceCompletion };

class ReplyThrowTest : public BuildScreenTest, public ::testing::WithParamInterface<ThrowPoint> {};

// Both builds start, so 10000 becomes 9700 and the counter 2. The first reply carries 9900 and its
// handling throws: the counter must drop to 1, not 0, and the gold must be 9900 less the house's
// 200. Lowering twice would free the screen while the house is still in flight.
TEST_P(ReplyThrowTest, TheFailurePathRunsOnceAndTheCounterIsLoweredOnceForThatBuild) {
    std::string type = "farm";
    bool thrown = false;
    // Declared outside the branch because the listener must still be subscribed when the reply
    // arrives further down.
    Engine::Subscription shield;
    if (GetParam() == ThrowPoint::WhileCompleting) {
        // The shield value is notified while the finished build is completed; its listener throws once.
        shield = user->shieldModel->Updated.Subscribe([&](const Data::ShieldData&) {
            if (!thrown) {
                // Raised before the throw, so that later notifications, such as the one from the
                // house's completion, pass and the error count stays at one.
                thrown = true;
                throw Engine::InvalidOperationException("shield display broke");
            }
        });
    } else {
        // A building the covel view has no slot for has no animation to wait for: its build completes as its
        // reply arrives, and the reply's handling throws after that (the xp flight).
        type = "well";
        // The covel data is copied, extended and put back whole before Open, so the screen loads
        // with the extra building already in it.
        User::CovelData covel = user->covelConfig->value;
        covel.buildingsState.push_back(Testing::Building("well", 0, 100));
        user->covelConfig->value = covel;
        rewards->throwOnFlight = true;
    }
    Open();
    Screen()->HandleUpgradeCommand(type);
    Screen()->HandleUpgradeCommand("house");
    // Both requests must be out before the first reply, otherwise the two builds would not
    // overlap.
    ASSERT_TRUE(RunUntilRequests(2));
    ASSERT_EQ(pending->value, 2);
    Answer(type, 1, 9900);
    // A fixed time rather than a run to idle, since the house is unanswered and has to stay in
    // flight for the checks that follow.
    h.RunFor(2);
    EXPECT_EQ(pending->value, 1) << "the house still holds the counter";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::Refresh);
    EXPECT_EQ(user->gold->value, 9700) << "the house's cost stays off the server's gold";
    Answer("house", 2, 9700);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(pending->value, 0);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(user->gold->value, 9700);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplyThrowTest,
                         ::testing::Values(ThrowPoint::WhileCompleting, ThrowPoint::AfterAnAtOnceCompletion),
                         [](const auto& info) {
                             return std::string(info.param == ThrowPoint::WhileCompleting
                                                    ? "WhileCompleting"
                                                    : "AfterAnAtOnceCompletion");
                         });

// The three flags go into the server's reply. In these rows the covel completes when moveOn comes
// with claimable rewards, or when finishedAll is set; moveOn alone is not enough.
struct CompletionCase {
    const char* name;
    bool moveOn;
    bool claimable;
    bool finishedAll;
    bool completes;
};

const CompletionCase kCompletionCases[] = {
    {"MoveOnWithoutRewardsDoesNotComplete", true, false, false, false},
    {"MoveOnWithRewardsCompletes", true, true, false, true},
    {"AnyBuildAfterTheLastCovelCompletes", false, false, true, true},
    {"APlainBuildDoesNotComplete", false, false, false, false},
};

class BuildCompletionTest : public BuildScreenTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(BuildCompletionTest, TheCovelCompletesOnlyWithRewardsOrAfterTheLastCovel) {
    const CompletionCase& c = GetParam();
    Open();
    Screen()->HandleUpgradeCommand("tower");
    ASSERT_TRUE(RunUntilRequests(1));
    Answer("tower", 4, 9500, c.moveOn, c.claimable, c.finishedAll);
    // Waits on the building itself, because in the completing rows the counter stays at 1
    // afterwards and cannot mark the end of the build.
    ASSERT_TRUE(h.RunUntil([&] { return !Screen()->buildLayout->IsBuilding("tower"); }, 5));
    h.Tick();
    EXPECT_EQ(Screen()->shouldMoveToNextCovel, c.completes);
    EXPECT_EQ(Screen()->covelCompleteView() != nullptr, c.completes);
    EXPECT_EQ(ButtonNamed("NextCovelButton") != nullptr, c.completes);
    EXPECT_EQ(pending->value, c.completes ? 1 : 0) << "the complete view holds the counter";
    EXPECT_EQ(Screen()->layoutState == BuildController::LayoutState::Completed, c.completes);
    // One false means the top bar was switched off exactly once; an empty list means it was never
    // toggled.
    EXPECT_EQ(topBar, c.completes ? std::vector<bool>{false} : std::vector<bool>{});
    // Completion alone does not end the run; the result comes only when the player presses the
    // next-covel button.
    EXPECT_TRUE(run.IsPending());
    if (c.completes) {
        EXPECT_FALSE(ButtonNamed("BuildModeButton")->gameObject()->activeInHierarchy());
        EXPECT_FALSE(ButtonNamed("BackToSlotsButton")->gameObject()->activeInHierarchy());
        Press("NextCovelButton");
        ASSERT_TRUE(run.IsResolved());
        EXPECT_TRUE(run.value());
        EXPECT_EQ(pending->value, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildCompletionTest, ::testing::ValuesIn(kCompletionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildScreenTest, AFailedBragOnlyWritesALine) {
    brag->fail = true;
    int unhandled = 0;
    // Counts rejected promises that nobody handled. A failed brag must be caught by the screen, so
    // it may show up neither here nor among the error events.
    auto hook =
        Engine::PromiseBase::UnhandledRejection().Subscribe([&](const std::exception_ptr&) { ++unhandled; });
    Open();
    // Shows the covel-complete view directly, with no build needed to reach it.
    Screen()->MoveToNextCovel();
    Press("BragButton");
    h.Tick();
    EXPECT_EQ(brag->covelBrags, std::vector<std::string>{"Builder"});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(unhandled, 0);
    EXPECT_TRUE(Logged("The covel-complete brag failed"));
    EXPECT_TRUE(run.IsPending()) << "bragging does not end the screen";
}

// Closing is a normal end: the run resolves with false instead of being rejected, and by the next
// tick the screen's object is gone.
TEST_F(BuildScreenTest, LeavingTheScreenResolvesWithFalse) {
    Open();
    container->Dispose();
    ASSERT_TRUE(run.IsResolved());
    EXPECT_FALSE(run.value());
    h.Tick();
    EXPECT_EQ(Engine::GameObject::Find("BuildScreen"), nullptr);
}

TEST_F(BuildScreenTest, BackToSlotsAsksForTheSlotScreen) {
    Open();
    std::vector<std::string> actions;
    auto heard = uiAction->Subscribe([&](const std::any& payload) {
        // The pointer form of any_cast gives null for a payload of another type, so such actions
        // are skipped instead of throwing.
        if (const auto* action = std::any_cast<std::string>(&payload)) {
            actions.push_back(*action);
        }
    });
    Press("BackToSlotsButton");
    EXPECT_EQ(actions, std::vector<std::string>{"Spin"});
    EXPECT_TRUE(run.IsPending()) << "the flow manager decides whether the screen closes";
}

TEST_F(BuildScreenTest, EnteringAgainReplacesTheScreenLeftFromTheEarlierRun) {
    Open();
    // Keeps the first run's promise, since the second Open replaces `run`.
    const Engine::Promise<bool> first = run;
    BuildController* earlier = Screen();
    Open();
    EXPECT_TRUE(first.IsRejected()) << "the earlier run is cancelled, not left waiting";
    const auto screens = container->gameObject()->GetComponentsInChildren<BuildController>(true);
    ASSERT_EQ(screens.size(), 1u);
    // The earlier pointer is only compared, never dereferenced, as its screen has been replaced by
    // then.
    EXPECT_NE(screens[0], earlier);
    EXPECT_EQ(screens[0], Screen());
    EXPECT_TRUE(run.IsPending());
}

TEST_F(BuildScreenTest, TheBuildModeButtonSwitchesBetweenButtonsAndMenus) {
    Open();
    auto* buttons = Screen()->upgradeLayout.Get();
    auto* menus = Screen()->buildMenuLayout.Get();
    EXPECT_TRUE(buttons->gameObject()->activeSelf());
    EXPECT_FALSE(menus->gameObject()->activeSelf());
    Press("BuildModeButton");
    EXPECT_EQ(Screen()->layoutState, BuildController::LayoutState::BuildMenu);
    EXPECT_FALSE(buttons->gameObject()->activeSelf());
    EXPECT_TRUE(menus->gameObject()->activeSelf());
    EXPECT_NE(Engine::GameObject::Find("BuildMenu_farm"), nullptr);
    // The menu's button starts the same kind of build: the farm's 100 leaves the gold at once. The
    // mode is then switched back while that build is still unanswered.
    Press("BuildMenuBuildButton_farm");
    EXPECT_EQ(user->gold->value, 9900);
    Press("BuildModeButton");
    EXPECT_EQ(Screen()->layoutState, BuildController::LayoutState::Upgrade);
    std::vector<std::string> flags;
    std::vector<std::string> names;
    for (const auto& event : analytics->events()) {
        names.push_back(event.Name());
        if (event.Name() == "build_menu_pressed") {
            flags.push_back(event.EventData().at(0).second);
        }
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"true", "false"}));
    EXPECT_NE(std::find(names.begin(), names.end(), "item_menu_upgrade_pressed"), names.end());
    std::vector<std::string> menuSounds;
    // Buying plays a sound as well, so only the two menu sounds are kept before their order is
    // compared.
    for (const auto& id : sound->played) {
        if (id == BuildController::kMenuOpenSound || id == BuildController::kMenuCloseSound) {
            menuSounds.push_back(id);
        }
    }
    EXPECT_EQ(menuSounds,
              (std::vector<std::string>{BuildController::kMenuOpenSound, BuildController::kMenuCloseSound}));
}

TEST_F(BuildScreenTest, ABuildingTheCovelLacksChangesNothing) {
    Open();
    Screen()->HandleUpgradeCommand("castle");
    // Well past the 0.2 s delay, so a request started by mistake would have been counted.
    h.RunFor(0.5);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(user->gold->value, 10000);
    EXPECT_EQ(pending->value, 0);
    EXPECT_TRUE(Logged("Item with id castle not found"));
}

// Goes through three states in order: an update during a build is ignored, an idle update of the
// same covel reaches the views, and an idle update under another active index raises a restart
// error.
TEST_F(BuildScreenTest, CovelUpdatesWaitForTheBuildsAndAnotherCovelIsAnError) {
    Open();
    Screen()->HandleUpgradeCommand("farm");
    User::CovelData changed = user->covelConfig->value;
    changed.buildingsState[0].progress = 3;
    user->covelConfig->SetAndNotify(changed);
    EXPECT_NE(Screen()->covelView->Item("farm")->Data.progress, 3) << "ignored while a build is in flight";
    ASSERT_TRUE(RunUntilRequests(1));
    Answer("farm", 1, 9900);
    ASSERT_TRUE(RunUntilIdle());

    // Idle, the same covel: the views take the new state.
    changed.buildingsState[1].progress = 3;
    user->covelConfig->SetAndNotify(changed);
    EXPECT_EQ(Screen()->covelView->Item("house")->Data.progress, 3);
    EXPECT_TRUE(errors.empty());

    // Idle, and the player stands on another covel: the screen cannot show it.
    covels->activeIndex = 1;
    user->covelConfig->SetAndNotify(changed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::Restart);
    EXPECT_EQ(Engine::DescribeException(errors[0].exception).find(BuildController::kDifferentCovel) !=
                  std::string::npos,
              true);
}

// The view's load failure ends the run itself, so whoever opened the screen learns of it through
// the promise.
TEST_F(BuildScreenTest, ACovelViewThatCannotLoadRejectsTheScreen) {
    covels->failView = true;
    Open();
    EXPECT_TRUE(run.IsRejected());
}

TEST_F(BuildScreenTest, TheBadgeCountsTheAffordableUpgrades) {
    // Each upgrade is held against the full gold on its own: 100 and 200 both fit into 250 and
    // count as 2, although together they cost 300.
    user->gold->value = 250;  // the farm (100) and the house (200)
    Open();
    Engine::GameObject* badge = Engine::GameObject::Find("AvailableUpgradesBadge", true);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(Screen()->availableUpgradesBadge->text(), "2");
    // The screen is open now, so the change must be notified to reach the badge. At 50 not even
    // the farm is affordable, and the badge hides instead of showing zero.
    user->gold->SetAndNotify(50);
    h.Tick();
    EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
}  // namespace Tovu::Covel

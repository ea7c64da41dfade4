// The attack screen over a scripted server: states, the summary choice, target changes, friends and revenge,
// and what the screen does with failures and with replies that lack what it needs.
#include "covel/attack/AttackController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/logger/TovuException.h"
#include "covel/attack/AttackScreenTestSupport.h"
#include "covel/attack/AttackTargeting.h"
#include "covel/attack/AttackTopBar.h"
#include "covel/attacking/AttackingLayout.h"
#include "covel/attacking/SuperAttackPet.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelView.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "server/api/ApiExceptions.h"

namespace Tovu::Covel::Testing {
namespace {

using State = AttackController::State;
using Engine::HttpFailure;

// A blocked attack with "superDefense" gives the super block popup whatever the attack type.
// Failing that, a super attack gives the super popup, blocked or not, and the rest split into
// blocked and regular. The second row shows that the block type counts for nothing while isBlocked
// is false.
TEST(AttackSummaryChoiceTest, TheOutcomeAndTheAttackTypeChooseThePopup) {
    struct Row {
        bool isBlocked;
        const char* blockType;
        bool isSuper;
        UI::PopupType popup;
    };
    const Row rows[] = {
        {false, "", true, UI::PopupType::Of<SuperAttackSummaryPopup>()},
        {false, "superDefense", false, UI::PopupType::Of<RegularAttackSummaryPopup>()},
        {true, "superDefense", false, UI::PopupType::Of<SuperBlockAttackSummaryPopup>()},
        {true, "shield", true, UI::PopupType::Of<SuperAttackSummaryPopup>()},
        {true, "shield", false, UI::PopupType::Of<BlockAttackSummaryPopup>()},
    };
    for (const Row& row : rows) {
        // Popup types are compared by their full names, and the row's three inputs are printed
        // because the loop alone would not tell which row failed.
        EXPECT_EQ(AttackController::SummaryPopupType(row.isBlocked, row.blockType, row.isSuper).fullName,
                  row.popup.fullName)
            << row.isBlocked << " " << row.blockType << " " << row.isSuper;
    }
    // Here both special cases meet: "superDefense" wins over the super attack, while in the fourth
    // row a plain "shield" loses to it.
    EXPECT_EQ(AttackController::SummaryPopupType(true, "superDefense", true).fullName,
              UI::PopupType::Of<SuperBlockAttackSummaryPopup>().fullName);
}

// The default target has five buildings, and the farm is one of those left without a button
// because it has no level to lose. Opening also records the spin's target as lastTargetId, which
// later target changes are measured against.
TEST_F(AttackScreenTest, ActivationShowsTheTargetWithButtonsOnlyOnBuildingsThatCanBeHit) {
    Open();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->state, State::TargetSelection);
    EXPECT_EQ(TargetButtons(), (std::vector<std::string>{"house", "ship", "tower"}));
    EXPECT_EQ(Screen()->lastTargetId, std::optional<std::string>("rival"));
    auto* name = Engine::GameObject::Find(AttackScreenNames::TargetName)->GetComponent<Engine::Text>();
    EXPECT_EQ(name->text(), "ATTACK Rival!");
    ASSERT_NE(Engine::GameObject::Find(AttackScreenNames::MultiplierBadge), nullptr);
    EXPECT_TRUE(Engine::GameObject::Find(AttackScreenNames::RevengeButton) != nullptr);
    // Find does not return inactive objects, so a null result here means hidden, not that the
    // button was never built.
    EXPECT_EQ(Engine::GameObject::Find(AttackScreenNames::FriendsButton), nullptr) << "hidden for now";
    // An ordinary attack keeps the cannon out of sight until the attack.
    EXPECT_FALSE(Screen()->attackingLayout->gameObject()->activeSelf());
    // Either no pet at all or an inactive one passes, since what matters is that none is visible.
    EXPECT_FALSE(Screen()->superAttackPet && Screen()->superAttackPet->gameObject()->activeInHierarchy());
    // Opening the screen must not spend the attack: the request belongs to the press on a
    // building.
    EXPECT_EQ(Requests("/attack"), 0u);
}

// What the player sees: a crosshair drawn over each building that can be hit, none over the others, and the
// top bar across the top.
TEST_F(AttackScreenTest, TheScreenDrawsCrosshairsOverTheBuildingsAndTheBarOnTop) {
    // Half a second of frames runs before the picture is taken, so the pixels are read from a
    // screen that has already been opened and updated.
    Open();
    h.RunFor(0.5);
    Engine::OffscreenRenderer offscreen(540, 960);
    offscreen.set_clearColor(Engine::Color(0, 0, 0, 1));
    offscreen.RenderFrame();
    // The picture is written to disk just when the variable names a folder; an ordinary run leaves
    // no file behind.
    if (const char* dir = std::getenv("TOVU_SNAPSHOT_DIR")) {
        offscreen.SavePng((std::filesystem::path(dir) / "attack_screen.png").string());
    }
    // Red has to lead both other channels by 0.2, so white and grey do not count. The crosshair's
    // fallback colour (0.95, 0.2, 0.15) passes: 0.95 is above 0.5, above 0.4 and above 0.35.
    auto reddish = [](const Engine::Color& c) { return c.r > 0.5f && c.r > c.g + 0.2f && c.r > c.b + 0.2f; };
    // The crosshair's ring, left of its centre, over the house (design 400, 660: y downwards).
    auto ringAt = [&](Engine::Vec2 centre) {
        // Nine neighbouring pixels are tried and one red one is enough, so the ring may shift
        // slightly. For the house that is x 368 to 376 on row 960 - 660 = 300, as GetPixel counts
        // rows from the bottom.
        for (int dx = -32; dx <= -24; ++dx) {
            if (reddish(
                    offscreen.GetPixel(static_cast<int>(centre.x) + dx, static_cast<int>(960 - centre.y)))) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(ringAt({400, 660})) << "house";
    EXPECT_TRUE(ringAt({420, 360})) << "tower";
    // The farm is the counter-check: without it, a reddish background would let the two checks
    // above pass with no crosshair drawn.
    EXPECT_FALSE(ringAt({120, 640})) << "the farm has nothing to lose";
    // The top bar's dark red card.
    EXPECT_TRUE(reddish(offscreen.GetPixel(270, 960 - 130)) || offscreen.GetPixel(270, 960 - 130).r > 0.2f);
}

// The badge is hidden at 1, but the number is still written to its text, so the text is right even
// while nobody sees it.
TEST_F(AttackScreenTest, AMultiplierOfOneHidesTheBadge) {
    Open(MakeAttack("attack", 1));
    EXPECT_EQ(Engine::GameObject::Find(AttackScreenNames::MultiplierBadge), nullptr);
    EXPECT_EQ(Screen()->topBar->multiplier->text(), "1");
}

TEST_F(AttackScreenTest, NothingShowsBeforeTheTransitionActivatesTheScreen) {
    // Enter is called directly in place of Open so that the test can look at the screen between
    // entering and activation. The true argument leaves the activation to the call below.
    run = container->Enter(MakeAttack(), true);
    h.Tick();
    EXPECT_TRUE(TargetButtons().empty());
    EXPECT_EQ(Engine::GameObject::Find(AttackScreenNames::TopBar), nullptr);
    container->Activate();
    EXPECT_EQ(TargetButtons().size(), 3u);
}

// The view's promise is held open, so the screen is active with nothing to aim at. It must neither
// fail nor offer buttons in that time, and must finish its setup by itself once the view arrives.
TEST_F(AttackScreenTest, TheButtonsWaitForACovelViewThatIsStillOnItsWay) {
    covels->holdView = true;
    Open();
    EXPECT_TRUE(TargetButtons().empty());
    EXPECT_TRUE(run.IsPending());
    covels->heldView.Resolve(FiveBuildingCovelView());
    h.Tick();
    EXPECT_EQ(TargetButtons(), (std::vector<std::string>{"house", "ship", "tower"}));
    EXPECT_EQ(Screen()->state, State::TargetSelection);
}

// Follows one attack from the press to the resolved run: request, bombing, win delay, summary,
// close. The run must stay pending until the summary is closed, since its value is what hands the
// rewards on.
TEST_F(AttackScreenTest, AnOrdinaryAttackBombsWaitsTheWinDelayAndResolvesWithTheRewardsAfterTheSummary) {
    Open();
    Press(AttackScreenNames::TargetButton("house"));
    // There is no tick between the press and this check, so the request has to leave within the
    // press itself.
    ASSERT_EQ(Requests("/attack"), 1u);
    EXPECT_NE(LastBody("/attack").find(R"("type":"house")"), std::string::npos) << LastBody("/attack");
    // Before any reply: the buttons are gone and the cannon is up.
    EXPECT_EQ(Screen()->state, State::Attack);
    EXPECT_TRUE(TargetButtons().empty());
    EXPECT_TRUE(Screen()->attackingLayout->gameObject()->activeInHierarchy());
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"attack_target_pressed"}));
    // Nothing else can be chosen once the attack is on its way.
    EXPECT_EQ(ButtonNamed(AttackScreenNames::RevengeButton), nullptr);
    // The handlers are called directly because the buttons are already gone. This tests that the
    // controller itself refuses input in the Attack state, which stops a second request for the
    // same attack.
    Screen()->HandleRevengeClick();
    Screen()->HandleAttackTarget("ship");
    EXPECT_EQ(popups->TopPopup(), nullptr);
    EXPECT_EQ(Requests("/attack"), 1u);

    f.Reply("/attack", 200, AttackReply("house", 0, false, "", 300));
    ASSERT_TRUE(h.RunUntil([&] { return Screen()->state == State::Won; }, 10));
    // The win delay runs before the summary.
    const double wonAt = Engine::Time::time();
    // The time is taken when the state turns to Won, so the 0.9 covers just the delay after the
    // bombing and not the bombing's own length.
    ASSERT_TRUE(h.RunUntil([&] { return Top<RegularAttackSummaryPopup>() != nullptr; }, 3));
    EXPECT_NEAR(Engine::Time::time() - wonAt, 0.9, 0.05);
    EXPECT_TRUE(run.IsPending());
    // The popup is on top before its close button can be found, so the test waits for the button
    // separately before pressing it.
    ASSERT_TRUE(h.RunUntil([&] { return ButtonNamed(AttackPopupNames::CloseButton) != nullptr; }, 3));
    Press(AttackPopupNames::CloseButton);
    h.Tick();
    ASSERT_TRUE(run.IsResolved()) << FailureText();
    ASSERT_EQ(run.value().size(), 1u);
    // The 300 given to the reply comes out unchanged as the run's single reward.
    EXPECT_EQ(run.value()[0].reward->quantity, 300);
    EXPECT_EQ(user->gold->value, 1600) << "the state manager wrote the server's balance";
    EXPECT_TRUE(errors.empty());
}

// A super attack differs in three ways: cannon and pet are visible from the start, the delay
// before the summary is 1.5 and not 0.9, and a "shield" block still leads to the super popup.
TEST_F(AttackScreenTest, ASuperAttackShowsThePetWaitsLongerAndPutsTheAttackerOnTheBuilding) {
    Open(MakeAttack("superAttack", 3));
    EXPECT_TRUE(Screen()->IsSuper());
    EXPECT_TRUE(Screen()->attackingLayout->gameObject()->activeInHierarchy()) << "the cannon stands ready";
    ASSERT_TRUE(Screen()->superAttackPet);
    EXPECT_TRUE(Screen()->superAttackPet->gameObject()->activeInHierarchy());
    Press(AttackScreenNames::TargetButton("tower"));
    f.Reply("/attack", 200, AttackReply("tower", 0, true, "shield", 90));
    ASSERT_TRUE(h.RunUntil([&] { return Screen()->state == State::Won; }, 15));
    // The holder belongs to the building that was hit, and a child under it means that the
    // portrait was made there.
    Engine::GameObject* holder = Screen()->targetItem->AttackerHolder.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_GT(holder->transform()->childCount(), 0) << "the attacker's portrait is on the hit building";
    const double wonAt = Engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return Top<SuperAttackSummaryPopup>() != nullptr; }, 3));
    EXPECT_NEAR(Engine::Time::time() - wonAt, 1.5, 0.05);
}

// Both cases send an ordinary attack that is blocked, so the block type in the reply is the one
// thing that decides between the popups. This checks the whole path, where the table test above
// calls the choice alone.
TEST_F(AttackScreenTest, TheSummaryIsChosenByTheReply) {
    struct Case {
        const char* type;
        bool blocked;
        const char* blockType;
        std::string popup;
    };
    const Case cases[] = {
        {"attack", true, "shield", UI::PopupType::Of<BlockAttackSummaryPopup>().fullName},
        {"attack", true, "superDefense", UI::PopupType::Of<SuperBlockAttackSummaryPopup>().fullName},
    };
    for (const Case& c : cases) {
        Open(MakeAttack(c.type, 2));
        Press(AttackScreenNames::TargetButton("ship"));
        f.Reply("/attack", 200, AttackReply("ship", 2, c.blocked, c.blockType, 60));
        ASSERT_TRUE(h.RunUntil([&] { return popups->TopPopup() != nullptr; }, 15)) << c.blockType;
        // typeid on the dereferenced popup gives its real class, not the base class that the
        // service hands out.
        EXPECT_EQ(UI::PopupTypeName(typeid(*popups->TopPopup())), c.popup);
        // Popups are closed and the container disposed before the next case, so that a leftover
        // popup cannot satisfy the next wait on TopPopup.
        popups->CloseAllPopups();
        h.Tick();
        container->Dispose();
        h.Tick();
    }
}

// A lost connection can be tried again, so it is reported on the error channel and the run stays
// pending. Compare the next test, where the server did answer and the run ends.
TEST_F(AttackScreenTest, ALostConnectionGoesToTheErrorChannelAndTheButtonsWorkAgain) {
    Open();
    Press(AttackScreenNames::TargetButton("house"));
    f.Fail("/attack", HttpFailure::Network);
    h.Tick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::None);
    EXPECT_TRUE(Engine::IsException<Services::API::ConnectionLostException>(errors[0].exception));
    EXPECT_EQ(Screen()->state, State::TargetSelection);
    // The failed attempt stays readable as the previous state after the return to choosing.
    EXPECT_EQ(Screen()->previousState, State::Attack);
    EXPECT_TRUE(run.IsPending());
    EXPECT_EQ(TargetButtons(), (std::vector<std::string>{"house", "ship", "tower"}));
    // A second press must send a second request. If the screen stayed locked after the failure,
    // the player would be stuck with a pending run.
    Press(AttackScreenNames::TargetButton("ship"));
    EXPECT_EQ(Requests("/attack"), 2u);
    EXPECT_EQ(Screen()->state, State::Attack);
}

// A 500 is an answer and not a lost connection: the failure goes to whoever awaits the run, and
// the error channel stays silent so that it is not reported twice.
TEST_F(AttackScreenTest, ARefusedAttackEndsTheRunWithTheFailure) {
    Open();
    Press(AttackScreenNames::TargetButton("house"));
    f.Reply("/attack", 500, R"({"error":"internal"})");
    h.Tick();
    ASSERT_TRUE(run.IsRejected());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Screen()->state, State::TargetSelection);
}

// Error code 4103 is handled as an end without rewards, not as a failure. The player's data is
// refreshed first, and the run resolves with an empty list when that reply is in.
TEST_F(AttackScreenTest, NoPendingAttackRefreshesThePlayerAndReturnsWithoutRewards) {
    Open();
    Press(AttackScreenNames::TargetButton("house"));
    f.Reply("/attack", 400, R"({"errorCode":4103,"message":"no pending attack"})");
    ASSERT_EQ(Requests("/user/refresh"), 1u);
    EXPECT_TRUE(run.IsPending()) << "the run waits for the server's balance";
    f.Reply("/user/refresh", 200, R"({"userData":{"uid":"me","currencies":{"gold":{"balance":2500}}}})");
    h.Tick();
    ASSERT_TRUE(run.IsResolved()) << FailureText();
    EXPECT_TRUE(run.value().empty());
    EXPECT_TRUE(errors.empty());
}

// With claimedRewards absent the attack has still happened, so the bombing plays out. A summary
// would have nothing to show; the balance comes from a refresh instead, and the missing field is
// logged by name.
TEST_F(AttackScreenTest, AReplyWithoutRewardsStillBombsThenRefreshesAndReturnsWithoutASummary) {
    Open();
    Press(AttackScreenNames::TargetButton("house"));
    f.Reply("/attack", 200, AttackReply("house", 0, false, "", std::nullopt));
    // The wait is for the refresh request because no popup marks the end of the bombing in this
    // case.
    ASSERT_TRUE(h.RunUntil([&] { return Requests("/user/refresh") == 1; }, 15));
    EXPECT_EQ(Screen()->state, State::Won) << "the bombing played";
    EXPECT_EQ(Screen()->covelView->Item("house")->Data.progress, 0);
    EXPECT_EQ(popups->TopPopup(), nullptr);
    EXPECT_TRUE(Logged("claimedRewards"));
    f.Reply("/user/refresh", 200, R"({"userData":{"uid":"me","currencies":{"gold":{"balance":2500}}}})");
    h.Tick();
    ASSERT_TRUE(run.IsResolved()) << FailureText();
    EXPECT_TRUE(run.value().empty());
    EXPECT_EQ(user->gold->value, 2500);
}

// Three ways to lack a building: the reply has no newBuildingState, the reply names one the covel
// does not have, or the press does. Each must end the run with a TovuException that carries the
// name, and log it too.
TEST_F(AttackScreenTest, RecordsWithoutWhatTheScreenNeedsEndTheRunNamingIt) {
    struct Case {
        std::string reply;  // empty: the press itself names an unknown building
        std::string named;
    };
    const Case cases[] = {
        {R"({"isBlocked":false,"claimedRewards":[]})", "newBuildingState"},
        {AttackReply("castle", 0, false, "", 10), "castle"},
        {"", "keep"},
    };
    for (const Case& c : cases) {
        Open();
        // No button exists for "keep", so that case goes straight to the handler and no reply is
        // given.
        if (c.reply.empty()) {
            Screen()->HandleAttackTarget("keep");
        } else {
            Press(AttackScreenNames::TargetButton("house"));
            f.Reply("/attack", 200, c.reply);
        }
        h.Tick();
        ASSERT_TRUE(run.IsRejected()) << c.named;
        EXPECT_TRUE(Engine::IsException<Tovu::Core::Error::TovuException>(run.error())) << FailureText();
        EXPECT_NE(FailureText().find(c.named), std::string::npos) << FailureText();
        EXPECT_TRUE(Logged(c.named));
        container->Dispose();
        h.Tick();
    }
}

// The covel is removed before the screen opens, so the run must already be rejected when Open
// returns, without a press.
TEST_F(AttackScreenTest, ATargetWithoutACovelEndsTheRun) {
    AttackData attack = MakeAttack();
    attack.response->target->covel.reset();
    Open(attack);
    ASSERT_TRUE(run.IsRejected());
    EXPECT_NE(FailureText().find("has no covel"), std::string::npos) << FailureText();
}

// The same lack as above, but found after a target change. Loading has started by then, so it must
// also be ended, or the loading cover would outlive the run.
TEST_F(AttackScreenTest, ANewTargetWithoutACovelEndsTheRun) {
    Open();
    Press(AttackScreenNames::RevengeButton);
    h.Tick();
    Press(AttackPopupNames::TargetRowButton("avenger"));
    f.Reply("/attack/change", 200, R"({"actionData":{"type":"attack","target":{"uid":"avenger"}}})");
    h.Tick();
    ASSERT_TRUE(run.IsRejected());
    EXPECT_NE(FailureText().find("avenger has no covel"), std::string::npos) << FailureText();
    EXPECT_TRUE(Logged("avenger has no covel"));
    EXPECT_EQ(loading.back(), "end AttackScreen");
}

// The view is missing rather than late, so waiting would not help; the message names the bundle
// that was searched.
TEST_F(AttackScreenTest, APackWithoutACovelViewEndsTheRunNamingThePack) {
    covels->noView = true;
    Open();
    ASSERT_TRUE(run.IsRejected());
    EXPECT_NE(FailureText().find("Can't load covel view in current bundle c1"), std::string::npos)
        << FailureText();
}

// The spin's own target is already known, so choosing RANDOM needs no request. Loading is still
// started and ended once, which makes the row behave like the others for listeners.
TEST_F(AttackScreenTest, TheRandomRowGoesBackToTheSpinsTargetWithoutACallAndStillShowsLoading) {
    Open();
    Press(AttackScreenNames::RevengeButton);
    h.Tick();
    auto* list = Top<RevengeListPopup>();
    ASSERT_NE(list, nullptr);
    // Three rows: the random one, then the two players that revenge can be taken on.
    ASSERT_EQ(list->rows().size(), 3u);
    EXPECT_EQ(list->rows()[0]->id, "RANDOM") << "the random row comes first";
    EXPECT_EQ(list->rows()[1]->id, "avenger");
    EXPECT_EQ(Screen()->state, State::Revenge);
    Press(AttackPopupNames::TargetRowButton("RANDOM"));
    h.Tick();
    EXPECT_EQ(Requests("/attack/change"), 0u);
    EXPECT_EQ(loading, (std::vector<std::string>{"start AttackScreen", "end AttackScreen"}));
    EXPECT_EQ(Screen()->state, State::TargetSelection);
    EXPECT_EQ(Screen()->lastTargetId, std::optional<std::string>("rival"));
    EXPECT_EQ(TargetButtons().size(), 3u);
}

// The covel is the same, so the view object is kept and just its contents change. In "44000" each
// digit is one building's level: farm and house stand at 4 and get buttons, the other three at 0
// get none.
TEST_F(AttackScreenTest, ARevengeTargetOnTheSameCovelRefillsTheViewInPlace) {
    Open();
    CovelView* before = Screen()->covelView.Get();
    Press(AttackScreenNames::RevengeButton);
    h.Tick();
    Press(AttackPopupNames::TargetRowButton("avenger"));
    ASSERT_EQ(Requests("/attack/change"), 1u);
    EXPECT_NE(LastBody("/attack/change").find(R"("uid":"avenger")"), std::string::npos);
    f.Reply("/attack/change", 200, ChangeReply("avenger", "Avenger", "1", "44000"));
    h.Tick();
    // The same pointer before and after is the proof that no new view was made.
    EXPECT_EQ(Screen()->covelView.Get(), before);
    EXPECT_TRUE(packs.loads.empty());
    EXPECT_EQ(TargetButtons(), (std::vector<std::string>{"farm", "house"}));
    EXPECT_EQ(Screen()->targetName, "Avenger");
    EXPECT_EQ(Screen()->lastTargetId, std::optional<std::string>("avenger"));
    EXPECT_EQ(Screen()->state, State::TargetSelection);
    EXPECT_EQ(loading, (std::vector<std::string>{"start AttackScreen", "end AttackScreen"}));
}

// Another covel needs its pack before its view can be made. While the pack is held, the old target
// stays on screen complete with its name, so the player does not see a mix of the two.
TEST_F(AttackScreenTest, ATargetOnAnotherCovelLoadsThatCovelsPackFirst) {
    packs.hold = true;
    Open();
    Press(AttackScreenNames::RevengeButton);
    h.Tick();
    Press(AttackPopupNames::TargetRowButton("avenger"));
    f.Reply("/attack/change", 200, ChangeReply("avenger", "Avenger", "2", "01000"));
    h.Tick();
    ASSERT_EQ(packs.loads, (std::vector<std::string>{"c2|c1"}));
    EXPECT_EQ(covels->viewRequests, 1) << "the view waits for the pack";
    EXPECT_EQ(Screen()->targetName, "Rival");
    packs.held.Resolve();
    h.Tick();
    // One view request came from opening and the second follows the pack, which shows the order of
    // the two loads.
    EXPECT_EQ(covels->viewRequests, 2);
    EXPECT_EQ(Screen()->targetName, "Avenger");
    // The new view has to be the first child: siblings are drawn in order, so at a later place it
    // would cover the bar and the buttons.
    EXPECT_EQ(Screen()->transform()->GetChild(0), Screen()->covelView->transform());
    EXPECT_EQ(TargetButtons(), (std::vector<std::string>{"house"}));
}

// The covel "22222" has plenty to hit, so protection alone is what turns the target down. The
// shown target and lastTargetId stay as they were, and closing the popup sends a change request
// for that last target, "rival".
TEST_F(AttackScreenTest, AProtectedTargetKeepsTheShownTargetAndClosingAsksForTheLastOneAgain) {
    Open();
    Press(AttackScreenNames::RevengeButton);
    h.Tick();
    Press(AttackPopupNames::TargetRowButton("bully"));
    f.Reply("/attack/change", 200, ChangeReply("bully", "Bully", "1", "22222", true));
    h.Tick();
    ASSERT_NE(Top<TargetProtectedPopup>(), nullptr);
    EXPECT_EQ(Screen()->lastTargetId, std::optional<std::string>("rival"));
    EXPECT_EQ(Screen()->targetName, "Rival");
    EXPECT_EQ(Screen()->previousState, State::TargetSelection);
    Press(AttackPopupNames::CloseButton);
    h.Tick();
    ASSERT_EQ(Requests("/attack/change"), 2u);
    EXPECT_NE(LastBody("/attack/change").find(R"("uid":"rival")"), std::string::npos)
        << LastBody("/attack/change");
}

// Unlike a protected target, this one is accepted: lastTargetId moves to "bully". All five levels
// are 0, so there are no buttons, and closing the popup leads back to the list for another choice.
TEST_F(AttackScreenTest, ATargetWithNothingToHitBecomesTheTargetAndTheListOpensAgain) {
    Open();
    Press(AttackScreenNames::RevengeButton);
    h.Tick();
    Press(AttackPopupNames::TargetRowButton("bully"));
    f.Reply("/attack/change", 200, ChangeReply("bully", "Bully", "1", "00000"));
    h.Tick();
    ASSERT_NE(Top<NoTargetsPopup>(), nullptr);
    EXPECT_EQ(Screen()->lastTargetId, std::optional<std::string>("bully"));
    EXPECT_TRUE(TargetButtons().empty());
    Press(AttackPopupNames::CloseButton);
    h.Tick();
    EXPECT_NE(Top<RevengeListPopup>(), nullptr);
    EXPECT_EQ(Screen()->state, State::Revenge);
}

// A timeout counts as a lost connection too. The old target stays, the run goes on and loading is
// ended in spite of the failure.
TEST_F(AttackScreenTest, AFailedTargetChangeOverALostConnectionStaysOnTheScreen) {
    Open();
    Press(AttackScreenNames::RevengeButton);
    h.Tick();
    Press(AttackPopupNames::TargetRowButton("avenger"));
    f.Fail("/attack/change", HttpFailure::Timeout);
    h.Tick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(run.IsPending());
    EXPECT_EQ(loading.back(), "end AttackScreen");
    EXPECT_EQ(Screen()->targetName, "Rival");
}

// With sign-in and permission both present, no offer comes in between. The handler is called
// directly because the button is hidden. The list has one row for one friend, so it has no random
// row.
TEST_F(AttackScreenTest, FriendsWithPermissionOpenTheFriendsList) {
    facebookSignedIn = true;
    friendsPermission = true;
    user->friendsData->items = {Player("pal", "Pal")};
    Open();
    Screen()->HandleFriendsClick();
    h.Tick();
    auto* list = Top<AttackListPopup>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Screen()->state, State::Friends);
    ASSERT_EQ(list->rows().size(), 1u);
    Press(AttackPopupNames::TargetRowButton("pal"));
    EXPECT_NE(LastBody("/attack/change").find(R"("uid":"pal")"), std::string::npos);
}

// Accepting leads to a connection attempt, and then to the list, or to the rewards popup if there
// are no friends. A failed connection or a refusal opens nothing. In all four cases the run stays
// pending.
TEST_F(AttackScreenTest, WithoutFacebookTheOfferComesFirst) {
    struct Case {
        bool answer;
        bool connected;
        bool haveFriends;
        int connects;
        const char* next;  // "list", "rewards" or "" (nothing)
    };
    const Case cases[] = {{true, true, true, 1, "list"},
                          {true, true, false, 1, "rewards"},
                          {true, false, true, 1, ""},
                          {false, true, true, 0, ""}};
    for (const Case& c : cases) {
        // The counter and the friends live in the fixture and would carry over from case to case,
        // so both are reset here.
        connects = 0;
        connectSucceeds = c.connected;
        user->friendsData->items.clear();
        if (c.haveFriends) {
            user->friendsData->items = {Player("pal", "Pal")};
        }
        Open();
        Screen()->HandleFriendsClick();
        h.Tick();
        auto* offer = Top<StandInFriendsOfferPopup>();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->shownWith, std::optional<bool>(false));
        offer->Answer(c.answer);
        h.Tick();
        EXPECT_EQ(connects, c.connects);
        const std::string next = c.next;
        EXPECT_EQ(Top<AttackListPopup>() != nullptr, next == "list")
            << c.answer << c.connected << c.haveFriends;
        EXPECT_EQ(Top<StandInFriendRewardsPopup>() != nullptr, next == "rewards");
        EXPECT_TRUE(run.IsPending());
        popups->CloseAllPopups();
        h.Tick();
        container->Dispose();
        h.Tick();
    }
}

// A failed offer is not a refusal: refusing leaves the run pending, while a failure inside the
// popup rejects it.
TEST_F(AttackScreenTest, AFailedOfferEndsTheRun) {
    Open();
    Screen()->HandleFriendsClick();
    h.Tick();
    ASSERT_NE(Top<StandInFriendsOfferPopup>(), nullptr);
    Top<StandInFriendsOfferPopup>()->Fail();
    h.Tick();
    EXPECT_TRUE(run.IsRejected());
}

// The press travels from the popup to the controller, which knows the names: the attacker comes
// first in the pair, the target second.
TEST_F(AttackScreenTest, TheSummarysBragButtonBragsAboutTheTarget) {
    Open(MakeAttack("attack", 1));
    Press(AttackScreenNames::TargetButton("ship"));
    f.Reply("/attack", 200, AttackReply("ship", 1, false, "", 30));
    ASSERT_TRUE(h.RunUntil([&] { return ButtonNamed(AttackPopupNames::BragButton) != nullptr; }, 15));
    Press(AttackPopupNames::BragButton);
    ASSERT_EQ(brag->attackBrags.size(), 1u);
    EXPECT_EQ(brag->attackBrags[0], (std::pair<std::string, std::string>("Hero", "Rival")));
    EXPECT_TRUE(run.IsPending()) << "bragging does not end the attack";
}

// The exit is raised once, on disposal and not on opening, and the container's reference to the
// controller is empty afterwards.
TEST_F(AttackScreenTest, LeavingTheScreenRaisesTheExitChannel) {
    Open();
    EXPECT_EQ(exits, 0);
    container->Dispose();
    h.Tick();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(container->controller);
}

// With the tutorial unfinished, the container makes no controller, and the run is neither resolved
// nor rejected by opening.
TEST_F(AttackScreenTest, DuringTheTutorialTheContainerMakesNoScreen) {
    container->isFtueComplete = [] { return false; };
    Open();
    EXPECT_FALSE(container->controller);
    EXPECT_TRUE(run.IsPending());
    EXPECT_TRUE(TargetButtons().empty());
}

}  // namespace
}  // namespace Tovu::Covel::Testing

/*
 * Drives the test popups through real scene frames and checks when their show promises settle, how
 * often, and with what outcome. The fixture swaps in a recording crash reporter, so a logged
 * warning can be counted through crash->lines(). Most popup tests instantiate a template, show it,
 * act on it and then look at the promise handle kept from the show. The last two groups need no
 * popup: one walks the tint position of a holder through its limits, the other checks routine
 * waits on settled and pending promises.
 */
#include "core/popups/PromisePopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "core/popups/PopupCancelledException.h"
#include "core/popups/PopupHolder.h"
#include "core/popups/PopupTesting.h"
#include "core/popups/WaitForPromise.h"
#include "engine/async/Routine.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/time/Time.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::UI::Testing {
namespace {

using Engine::GameObject;
using Engine::Promise;

class PromisePopupTest : public PopupSceneTest {
protected:
    // The crash member has its initializer, so it exists before this body hands it to the
    // reporter.
    PromisePopupTest() {
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        Platform::CrashReporter::SetCurrent(crash);
    }
    // Undoes the constructor's global changes while the crash member is still alive, so the next
    // test starts without this recorder.
    ~PromisePopupTest() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
    }

    // Instantiates the template under the given parent, or under the fixture's other object when
    // none is given. T is looked up on the template's root object.
    template <class T>
    T* Make(const char* path, Engine::Transform* parent = nullptr) {
        GameObject* root =
            Engine::TemplateRegistry::Shared().Instantiate(path, parent ? parent : other->transform());
        return root->GetComponent<T>();
    }

    std::shared_ptr<Platform::RecordingCrashReporter> crash =
        std::make_shared<Platform::RecordingCrashReporter>();
};

TEST_F(PromisePopupTest, TheCloseButtonReachesClosePopupRequestedOnlyWhenThePopupOverridesIt) {
    auto* choice = Make<ChoicePopup>(TestPopupPaths::Choice);
    bool answer = true;
    bool answered = false;
    choice->ShowPopup("?").Then([&](bool yes) {
        answered = true;
        answer = yes;
    });
    h.Tick();
    Click(choice->CloseButton());
    EXPECT_TRUE(answered) << "no animator: AnimateClose resolves at once";
    EXPECT_FALSE(answer);

    auto* silent = Make<SilentPopup>(TestPopupPaths::SilentWithCloseButton);
    Promise<> shown = silent->ShowPopup();
    h.Tick();
    Click(silent->CloseButton());
    // The direct call covers the handler itself, besides the route through the button's click.
    silent->CloseButtonClicked();
    EXPECT_TRUE(shown.IsPending()) << "the base's ClosePopupRequested does nothing";
}

TEST_F(PromisePopupTest, AnimateCloseResolvesAtOnceWithoutAnAnimatorAndOnlyInTheClosedStateWithOne) {
    auto* plain = Make<ChoicePopup>(TestPopupPaths::Choice);
    EXPECT_TRUE(plain->AnimateClose().IsResolved());

    auto* animated = Make<ChoicePopup>(TestPopupPaths::AnimatedChoice);
    h.Tick();
    Promise<> closing = animated->AnimateClose();
    EXPECT_TRUE(animated->animator->IsTriggerSet("close"));
    // The close animation must still be running after 0.25 s and has to reach its closed state
    // within the following 0.1 s.
    h.RunFor(0.25);
    EXPECT_TRUE(closing.IsPending());
    ASSERT_TRUE(h.RunUntil([&] { return !closing.IsPending(); }, 0.1));
    EXPECT_TRUE(closing.IsResolved());
    EXPECT_EQ(animated->animator->GetCurrentStateName(0), "Base Layer.closed");
    // The trigger must be used up by the transition; one left set could start another close later.
    EXPECT_FALSE(animated->animator->IsTriggerSet("close"));
}

TEST_F(PromisePopupTest, ClosingTwiceDoesNotSettleTwice) {
    auto* animated = Make<ChoicePopup>(TestPopupPaths::AnimatedChoice);
    int answers = 0;
    animated->ShowPopup("?").Then([&](bool) { ++answers; });
    h.Tick();
    animated->CloseButtonClicked();
    animated->CloseButtonClicked();  // replaces the first close animation's wait, which is cancelled
    h.RunFor(0.5);
    EXPECT_EQ(answers, 1);
    // Had the cancelled wait gone on to resolve the popup, the second resolve would have met a
    // settled promise and logged a warning here.
    EXPECT_TRUE(crash->lines().empty()) << "the cancelled wait never resolved the popup";
    EXPECT_TRUE(failures.empty());
}

TEST_F(PromisePopupTest, ASecondShowCancelsTheFirstShowsPromise) {
    auto* choice = Make<ChoicePopup>(TestPopupPaths::Choice);
    Promise<bool> first = choice->ShowPopup("first");
    bool firstThenRan = false;
    first.Then([&](bool) { firstThenRan = true; });
    // BeginShow puts the new promise in place before it rejects the old one, so the handle kept in
    // first sees the cancellation while the popup already has a pending show.
    Promise<bool> second = choice->ShowPopup("second");
    EXPECT_TRUE(first.IsRejected());
    EXPECT_TRUE(Engine::IsException<Core::PopupCancelledException>(first.error()));
    EXPECT_TRUE(choice->HasPendingShow());
    EXPECT_EQ(choice->shownQuestion, "second");
    choice->Answer(true);
    EXPECT_TRUE(second.IsResolved());
    EXPECT_TRUE(second.value());
    // The handler was registered for success only, and a rejection does not run it.
    EXPECT_FALSE(firstThenRan);
}

TEST_F(PromisePopupTest, SettlingASettledShowIsIgnoredWithAWarningAndSilentlyAfterACancellation) {
    auto* choice = Make<ChoicePopup>(TestPopupPaths::Choice);
    Promise<bool> shown = choice->ShowPopup("?");
    choice->Answer(true);
    // The promise is already resolved with true and holds no cancellation error, so this answer is
    // dropped and exactly one warning is logged.
    EXPECT_NO_THROW(choice->Answer(false));
    EXPECT_TRUE(shown.value());
    ASSERT_EQ(crash->lines().size(), 1u);
    EXPECT_NE(crash->lines()[0].find("settled its life-cycle promise again"), std::string::npos);

    // Emptying the recorder lets the last check count only what happens after the cancellation.
    crash->Clear();
    Promise<bool> again = choice->ShowPopup("?");
    EXPECT_TRUE(choice->CancelShow("restart"));
    EXPECT_FALSE(choice->CancelShow("restart")) << "nothing pending any more";
    EXPECT_NO_THROW(choice->Answer(true));
    EXPECT_TRUE(again.IsRejected());
    EXPECT_TRUE(crash->lines().empty());
}

TEST_F(PromisePopupTest, WhenShowSettlesFollowsTheCurrentShowEitherWay) {
    auto* silent = Make<SilentPopup>(TestPopupPaths::Silent);
    // A new life-cycle promise is itself pending, so it is the shown_ flag that makes this false
    // before the first show.
    EXPECT_FALSE(silent->HasPendingShow()) << "never shown";
    silent->ShowPopup();
    // Must be taken after ShowPopup: each show replaces the promise, and this one follows the
    // promise current at the call. Its rejection handler turns the failure below into a plain
    // resolution.
    Promise<> settled = silent->WhenShowSettles();
    silent->Fail("broken");
    EXPECT_TRUE(settled.IsResolved());
    EXPECT_FALSE(silent->HasPendingShow());
}

TEST_F(PromisePopupTest, ThePromiseTimerRunsOnScaledTimeOnlyWhileThePopupIsActiveAndBeforeOnUpdate) {
    auto* silent = Make<SilentPopup>(TestPopupPaths::Silent);
    Promise<> shown = silent->ShowPopup();
    silent->ResolveAfter(1.f);
    Engine::Time::set_timeScale(2.f);
    // At time scale 2 these 0.25 s advance the timer by 0.5 s, half of the 1 s wait.
    h.RunFor(0.25);
    EXPECT_TRUE(shown.IsPending());
    silent->gameObject()->SetActive(false);
    h.RunFor(2.0);
    EXPECT_TRUE(shown.IsPending()) << "an inactive popup's timer does not advance";
    silent->gameObject()->SetActive(true);
    const int updatesBefore = silent->updates;
    ASSERT_TRUE(h.RunUntil([&] { return !shown.IsPending(); }, 1.0));
    // The remaining 0.5 s of game time takes 0.25 s at scale 2, which is 15 updates at 60 frames a
    // second; the tolerance allows one frame either way.
    EXPECT_NEAR(static_cast<double>(silent->updates - updatesBefore), 15.0, 1.0)
        << "the remaining 0.5 s of game time at time scale 2";
    EXPECT_EQ(silent->pendingWaitsSeenInUpdate, 0u) << "OnUpdate runs after the timer advanced";
}

// The mask starts between A and B, at sibling index 1, and inactive. Each step checks position,
// sibling index and visibility separately, because the three do not always change together.
TEST(PopupHolderTest, TheTintPositionRulesAtTheEdges) {
    Engine::EngineHarness h;
    h.scene();
    GameObject* holderObject = GameObject::Create("Holder", h.scene());
    auto* holder = holderObject->AddComponent<Core::UI::PopupHolder>();
    GameObject::Create("A", holderObject->transform());
    GameObject* mask = GameObject::Create("Mask", holderObject->transform());
    GameObject::Create("B", holderObject->transform());
    mask->SetActive(false);
    holder->mask = mask;

    holder->IncreaseTintPosition();
    EXPECT_EQ(holder->tintPosition, 0) << "-1 gives 0";
    EXPECT_EQ(mask->transform()->GetSiblingIndex(), 0);
    EXPECT_FALSE(holder->IsTintVisible()) << "increasing never shows the tint";
    holder->IncreaseTintPosition();
    EXPECT_EQ(holder->tintPosition, 1);
    EXPECT_EQ(mask->transform()->GetSiblingIndex(), 1);

    holder->Hide();
    EXPECT_EQ(holder->tintPosition, -1);
    EXPECT_EQ(mask->transform()->GetSiblingIndex(), 1) << "hiding leaves the sibling index";
    holder->DecreaseTintPosition();
    EXPECT_EQ(holder->tintPosition, 0) << "from -1 it gives 0";
    EXPECT_FALSE(holder->IsTintVisible());

    // Show moves the position as well as showing the tint: it goes from 0 to 1.
    holder->Show();
    EXPECT_TRUE(holder->IsTintVisible());
    EXPECT_EQ(holder->tintPosition, 1);
    holder->DecreaseTintPosition();
    // The first decrease goes from 1 to 0, and this second one has to stay at 0.
    holder->DecreaseTintPosition();
    EXPECT_EQ(holder->tintPosition, 0) << "not below 0";
    EXPECT_TRUE(holder->IsTintVisible()) << "decreasing never hides the tint";
    EXPECT_EQ(mask->transform()->GetSiblingIndex(), 0);

    holder->mask = nullptr;
    EXPECT_NO_THROW(holder->Show());
    EXPECT_EQ(holder->tintPosition, 1) << "without a mask only the position moves";
}

// The promise is taken by value, so the coroutine keeps its own handle across the suspension. The
// counter is a reference and must outlive the routine.
Engine::Routine WaitThenCount(Promise<> promise, int& resumed) {
    co_await Core::WaitForPromise(promise);
    ++resumed;
}

TEST(WaitForPromiseTest, EndsOnRejectionAsOnResolutionAndAtOnceWhenAlreadySettled) {
    Engine::EngineHarness h;
    Promise<> rejected;
    Core::WaitForPromise waitOnRejection(rejected);
    EXPECT_TRUE(waitOnRejection.keepWaiting());
    rejected.Reject(std::runtime_error("no"));
    EXPECT_FALSE(waitOnRejection.keepWaiting());

    Promise<int> typed;
    // The wait ignores the value, so a typed promise can be awaited like an empty one.
    Core::WaitForPromise waitOnValue(typed);
    typed.Resolve(3);
    EXPECT_FALSE(waitOnValue.keepWaiting());

    int resumed = 0;
    Engine::RoutineRunner::Start(WaitThenCount(Promise<>::Resolved(), resumed));
    EXPECT_EQ(resumed, 1) << "an already settled promise does not wait at all";

    Promise<> later;
    Engine::RoutineRunner::Start(WaitThenCount(later, resumed));
    h.RunFrames(3);
    EXPECT_EQ(resumed, 1);
    later.Reject(std::runtime_error("failed"));
    // The rejection settles the wait at once, yet the count stays at 1 until the next tick runs
    // the routine.
    EXPECT_EQ(resumed, 1) << "a routine resumes in its routine step";
    h.Tick();
    EXPECT_EQ(resumed, 2);
}

}  // namespace
}  // namespace Tovu::UI::Testing

/*
 * Checks the popup stack, the tint and what callers' promises deliver, first by calling the
 * service directly and then by driving a running scene through its input. The direct tests open a
 * popup, keep its promise's outcome in a Seen record through Watch, settle the popup by hand and
 * compare the stack with the holder. HolderChildren lists the holder's children in order, with the
 * tint as "[tint]" while visible and "(tint)" while hidden. Removed popups stay in the scene until
 * the frame ends, so tests call h.Tick() before they compare children after a removal. The scene
 * tests add a BackKeyRouter and record results in Outcome, including the frame in which they
 * arrived.
 */
#include "core/popups/PopupService.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/popups/ErrorPopupController.h"
#include "core/popups/MessagePopup.h"
#include "core/popups/PopupCancelledException.h"
#include "core/popups/PopupTesting.h"
#include "core/popups/QuitDialog.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Destroy.h"
#include "engine/time/Time.h"

namespace Tovu::UI::Testing {
namespace {

using Engine::Promise;

// What a caller's promise did, seen from its handlers; shared so that a promise still pending when the test
// ends may settle safely.
template <class T = void>
struct Seen {
    // False here together with a null failure means the promise is still pending, so a test can
    // tell three states apart.
    bool resolved = false;
    std::optional<T> value;
    std::exception_ptr failure;
};
// A promise without a value has nothing to store, so this version leaves out the value field.
template <>
struct Seen<void> {
    bool resolved = false;
    std::exception_ptr failure;
};

// The Catch hangs on the promise returned by Then, so a rejection passes through the skipped Then
// handler and ends up in failure.
std::shared_ptr<Seen<>> Watch(const Promise<>& p) {
    auto seen = std::make_shared<Seen<>>();
    p.Then([seen] { seen->resolved = true; }).Catch([seen](const std::exception_ptr& e) {
        seen->failure = e;
    });
    return seen;
}
// Same chain for promises with a result; the value is copied into the record because the handler
// sees it only by reference.
template <class T>
std::shared_ptr<Seen<T>> Watch(const Promise<T>& p) {
    auto seen = std::make_shared<Seen<T>>();
    p.Then([seen](const T& v) {
         seen->resolved = true;
         seen->value = v;
     }).Catch([seen](const std::exception_ptr& e) { seen->failure = e; });
    return seen;
}

using PopupServiceTest = PopupSceneTest;

// Follows one popup through its whole life: opened, on top with the tint below it, settled, off
// the stack and, one frame later, gone from the holder.
TEST_F(PopupServiceTest, ThePlainShowStacksTheTintedPopupAboveTheTintAndRemovesItWhenItSettles) {
    auto seen = Watch(service->CreateAndShowPopup<SilentPopup>());
    ASSERT_EQ(service->popups().size(), 1u);
    auto* popup = service->popups().back().Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "SilentPopup"}));
    // tintPosition is the tint's index among the holder's children: 0 puts it first, below the
    // popup at index 1.
    EXPECT_EQ(holder->tintPosition, 0);
    EXPECT_EQ(popup->gameObject()->layer(), PopupService::DialogLayerNumber);
    EXPECT_EQ(popupOpenCount, 1);
    EXPECT_TRUE(service->HasOpenPopups());
    EXPECT_TRUE(service->IsOpen<SilentPopup>());
    EXPECT_FALSE(service->IsOpen<ChoicePopup>());
    EXPECT_TRUE(service->IsTopPopup(popup));

    // Finish settles the promise within the call, so the stack and tint can be checked straight
    // after it. The popup pointer stays usable until the Tick below.
    static_cast<SilentPopup*>(popup)->Finish();
    EXPECT_TRUE(seen->resolved);
    EXPECT_TRUE(service->popups().empty());
    EXPECT_FALSE(holder->IsTintVisible());
    EXPECT_TRUE(popup->gameObject()->IsBeingDestroyed()) << "destroyed at the end of the frame";
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)"}));
    EXPECT_TRUE(failures.empty());
}

// Guards the order in which a settled show is handled: the caller's handler may still use the
// popup, and the service removes it afterwards.
TEST_F(PopupServiceTest, TheCallersContinuationsRunBeforeThePopupIsRemoved) {
    Promise<bool> answer = service->CreateAndShowPopup<ChoicePopup, std::string, bool>("Sure?");
    auto* popup = dynamic_cast<ChoicePopup*>(service->popups().back().Get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shownQuestion, "Sure?");
    EXPECT_EQ(popup->awakeCount, 1) << "the popup woke with its fields set, before its show";
    // Locals captured by reference are fine here, as Answer settles the promise before the test
    // returns.
    bool stillTopWhenAnswered = false;
    bool answerSeen = false;
    answer.Then([&](bool yes) {
        answerSeen = yes;
        // Recorded inside the handler, since after Answer the popup is off the stack and the check
        // would be false in either order.
        stillTopWhenAnswered = service->IsTopPopup(popup) && !popup->gameObject()->IsBeingDestroyed();
    });
    popup->Answer(true);
    EXPECT_TRUE(answerSeen);
    EXPECT_TRUE(stillTopWhenAnswered);
    EXPECT_FALSE(service->HasOpenPopups());
}

// The second popup opens while the first is still stacked. The tint goes from 0 to 1 for the new
// popup, then the first one's removal steps it back to 0, which is right below the popup that
// remains.
TEST_F(PopupServiceTest, ANextPopupOpenedFromTheContinuationLeavesTheTintJustBelowIt) {
    Promise<bool> first = service->CreateAndShowPopup<ChoicePopup, std::string, bool>("First?");
    auto* firstPopup = dynamic_cast<ChoicePopup*>(service->popups().back().Get());
    first.Then([&](bool) { service->CreateAndShowPopup<SilentPopup>(); });
    firstPopup->Answer(false);
    ASSERT_EQ(service->popups().size(), 1u);
    EXPECT_TRUE(service->IsOpen<SilentPopup>());
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "SilentPopup"}));
    EXPECT_EQ(holder->tintPosition, 0);
}

// Two opens take the tint to 0 and then 1. Finishing the upper popup steps it down to 0, and
// removing the last one hides it, which sets the position to -1.
TEST_F(PopupServiceTest, TwoTintedPopupsPutTheTintBetweenThemAndRemovalsStepItDown) {
    service->CreateAndShowPopup<SilentPopup>();
    service->CreateAndShowPopup<CountPopup, int>(3);
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"SilentPopup", "[tint]", "CountPopup"}));
    auto* count = dynamic_cast<CountPopup*>(service->popups().back().Get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->shown, 3);
    count->Finish();
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "SilentPopup"}));
    service->RemoveTopPopup();
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)"}));
    EXPECT_EQ(holder->tintPosition, -1);
}

// Two popups in the holder put the tint at 1. The third lives under another parent and leaves it
// there, but RemoveEntry does not ask where a popup lived, so its removal takes the tint to 0.
TEST_F(PopupServiceTest, APopupUnderItsOwnParentLeavesTheTintOnOpenButStepsItDownOnRemoval) {
    service->CreateAndShowPopup<SilentPopup>();
    service->CreateAndShowPopup<SilentPopup>();
    ASSERT_EQ(holder->tintPosition, 1);
    auto own = Watch(service->CreateAndShowPopup<SilentPopup>(other->transform()));
    EXPECT_EQ(holder->tintPosition, 1) << "a given parent does not move the tint";
    ASSERT_EQ(service->popups().size(), 3u);
    EXPECT_EQ(service->popups().back()->gameObject()->transform()->parent(), other->transform());
    static_cast<SilentPopup*>(service->popups().back().Get())->Finish();
    EXPECT_TRUE(own->resolved);
    EXPECT_EQ(holder->tintPosition, 0) << "but its removal does";
}

// Needs the first open and removal: a show under a given parent does no holder lookup, and without
// a cached holder the last removal would have no tint to hide.
TEST_F(PopupServiceTest, TheLastPopupUnderItsOwnParentHidesTheTintWhenRemoved) {
    service->CreateAndShowPopup<SilentPopup>();  // finds and caches the holder
    service->RemoveTopPopup();
    service->CreateAndShowPopup<SilentPopup>(other->transform());
    EXPECT_FALSE(holder->IsTintVisible());
    service->RemoveTopPopup();
    EXPECT_FALSE(holder->IsTintVisible());
    EXPECT_EQ(holder->tintPosition, -1);
}

// A data show that declines the tint hides it for the whole holder. The first popup stays stacked
// but has no tint any more.
TEST_F(PopupServiceTest, ADataShowWithoutTintHidesTheTintEvenOverTintedPopups) {
    service->CreateAndShowPopup<SilentPopup>();
    ASSERT_TRUE(holder->IsTintVisible());
    service->CreateAndShowPopup<CountPopup, int>(1, /*supportTint=*/false);
    EXPECT_FALSE(holder->IsTintVisible());
    EXPECT_EQ(holder->tintPosition, -1);
    EXPECT_EQ(service->popups().size(), 2u);
}

// The table's last two entries are SilentPopup and CountPopup, in that order. The first pop leaves
// SilentPopup in place, so its first show works; the second pop makes the next show of it fail.
TEST_F(PopupServiceTest, AClassMissingFromTheTableRejectsAfterTheTintWasShownAndHidesIt) {
    service->map->list.pop_back();  // CountPopup
    int tintShownDuringOpen = 0;
    // Counts raises of the popup-open channel. It ends at 1 because the failed open never got as
    // far as stacking a popup.
    popupOpened->RegisterListener([&] { ++tintShownDuringOpen; });
    auto seen = Watch(service->CreateAndShowPopup<SilentPopup>());
    service->map->list.pop_back();  // SilentPopup
    auto missing = Watch(service->CreateAndShowPopup<SilentPopup>());
    ASSERT_TRUE(missing->failure);
    EXPECT_TRUE(Engine::IsException<Core::Error::TovuException>(missing->failure));
    EXPECT_EQ(Engine::AsException<Core::Error::TovuException>(missing->failure)->Message(),
              "Can't load popup with type: " + PopupType::Of<SilentPopup>().fullName);
    EXPECT_EQ(PopupType::Of<SilentPopup>().fullName, "Tovu.UI.Testing.SilentPopup");
    EXPECT_FALSE(holder->IsTintVisible()) << "a failed open hides the tint, also over an open tinted popup";
    EXPECT_EQ(service->popups().size(), 1u) << "a failed open stacks nothing";
    EXPECT_EQ(tintShownDuringOpen, 1);
    // The popup opened earlier is untouched by the failure, so its caller has heard nothing.
    EXPECT_FALSE(seen->failure);
}

// Which text a failed open carries depends on the kind of show. A data show names the path even
// when the path came from the table, while a show with a result names the class even when the
// caller gave the path.
TEST_F(PopupServiceTest, DataShowsNameThePathTheyCouldNotLoad) {
    auto atPath = Watch(service->CreateAndShowPopup<CountPopup, int>("Popups/Nope", other->transform(), 1));
    EXPECT_EQ(Engine::AsException<Core::Error::TovuException>(atPath->failure)->Message(),
              "Can't load popup from path: Popups/Nope");
    // A null path is printed as empty text, so the message ends right after the colon and the
    // space.
    auto nullPath = Watch(service->CreateAndShowPopup<CountPopup, int>(std::nullopt, other->transform(), 1));
    EXPECT_EQ(Engine::AsException<Core::Error::TovuException>(nullPath->failure)->Message(),
              "Can't load popup from path: ");
    // Drops CountPopup, the table's last entry, so the lookup by class finds no path and the
    // message matches the null-path one.
    service->map->list.pop_back();
    auto byTable = Watch(service->CreateAndShowPopup<CountPopup, int>(1));
    EXPECT_EQ(Engine::AsException<Core::Error::TovuException>(byTable->failure)->Message(),
              "Can't load popup from path: ");
    auto result = Watch(
        service->CreateAndShowPopup<ChoicePopup, std::string, bool>("Tests/Nope", other->transform(), "?"));
    EXPECT_EQ(Engine::AsException<Core::Error::TovuException>(result->failure)->Message(),
              "Can't load popup with type: " + PopupType::Of<ChoicePopup>().fullName);
}

TEST_F(PopupServiceTest, WithoutAHolderTheShowsThatNeedOneRejectAndTheTintIsNotTouched) {
    // The holder search skips objects that are switched off, so this stands for a scene without a
    // holder.
    holder->gameObject()->SetActive(false);
    auto plain = Watch(service->CreateAndShowPopup<SilentPopup>());
    auto data = Watch(service->CreateAndShowPopup<CountPopup, int>(1));
    auto result = Watch(service->CreateAndShowPopup<ChoicePopup, std::string, bool>("?"));
    for (const auto& failure : {plain->failure, data->failure, result->failure}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(Engine::AsException<Core::Error::TovuException>(failure)->Message(),
                  "Can't find popup default parent");
    }
    // The failed search also cleared the cached holder, which is why none of the three rejections
    // could hide a tint.
    EXPECT_EQ(service->popupHolder(), nullptr);
    EXPECT_TRUE(service->popups().empty());
    auto underParent = Watch(service->CreateAndShowPopup<SilentPopup>(other->transform()));
    EXPECT_FALSE(underParent->failure) << "a given parent needs no holder";
}

// A popup that rejects its own show is treated like one that resolves: the caller gets the
// failure, the popup leaves and the tint is hidden.
TEST_F(PopupServiceTest, APopupsOwnRejectionReachesTheCallerAndThePopupIsRemoved) {
    auto seen = Watch(service->CreateAndShowPopup<SilentPopup>());
    static_cast<SilentPopup*>(service->popups().back().Get())->Fail("no network");
    ASSERT_TRUE(seen->failure);
    // Looks for the text inside the message, so wording added around it does not matter.
    EXPECT_EQ(MessageOf(seen->failure).find("no network") != std::string::npos, true)
        << MessageOf(seen->failure);
    EXPECT_TRUE(service->popups().empty());
    EXPECT_FALSE(holder->IsTintVisible());
}

// CountPopup refuses -1 after it was already created and stacked. The tint had moved from 0 to 1
// for it and must return to 0, so the popup underneath still has its tint.
TEST_F(PopupServiceTest, AShowThatFailsWhileFillingItsViewRejectsAndLeavesNothingBehind) {
    service->CreateAndShowPopup<SilentPopup>();
    auto seen = Watch(service->CreateAndShowPopup<CountPopup, int>(-1));
    ASSERT_TRUE(seen->failure);
    EXPECT_NE(MessageOf(seen->failure).find("cannot be negative"), std::string::npos);
    ASSERT_EQ(service->popups().size(), 1u);
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "SilentPopup"}));
}

// The answer depends on whether the stack is empty, not on whether the key closed something: false
// at first, then true three times although no popup closes.
TEST_F(PopupServiceTest, TheBackKeyIsHandledWheneverAPopupIsOpenButReachesOnlyACloseButton) {
    EXPECT_FALSE(service->HandleBackButton());
    service->CreateAndShowPopup<CountPopup, int>(1);  // no close button
    EXPECT_TRUE(service->HandleBackButton());
    EXPECT_EQ(service->popups().size(), 1u) << "a popup without a close button ignores the back key";
    // Opened by path under the holder itself; a promise is watched this time to prove that the key
    // did not settle the show.
    auto seen =
        Watch(service->CreateAndShowPopup<CountPopup, int>("Tests/CountPopup", holder->transform(), 2));
    EXPECT_TRUE(service->HandleBackButton());
    EXPECT_FALSE(seen->resolved);

    auto silent = Watch(service->CreateAndShowPopup<SilentPopup>(other->transform()));
    // Gives the popup a close button after it was shown, so the back key now does reach a click.
    static_cast<SilentPopup*>(service->popups().back().Get())->closeButton =
        Engine::UiFactory::CreateButton("Close", service->popups().back()->transform(), Engine::Vec2(10, 10));
    EXPECT_TRUE(service->HandleBackButton());
    EXPECT_FALSE(silent->resolved) << "a popup that does not override ClosePopupRequested stays open";
}

// Three pending shows, of different kinds and under two parents, must all be rejected by one raise
// of the restart channel.
TEST_F(PopupServiceTest, TheRestartChannelClosesEveryPopupAndCancelsTheCallersPromises) {
    // The shared int shows whether a handler is still held: once the test lets go of its own copy,
    // the third show's handler is the remaining owner.
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    auto first = Watch(service->CreateAndShowPopup<SilentPopup>());
    auto second = Watch(service->CreateAndShowPopup<ChoicePopup, std::string, bool>("?"));
    Promise<> third = service->CreateAndShowPopup<SilentPopup>(other->transform());
    third.Then([sentinel] { ++*sentinel; });
    auto thirdSeen = Watch(third);
    // Drops the test's handle on the promise, so that a copy kept here cannot keep the handlers
    // alive and spoil the check.
    third = Promise<>();
    sentinel.reset();
    // Collected before the raise because the stack is empty afterwards; the objects themselves
    // live until the Tick at the end.
    std::vector<Core::BasePromisePopup*> popups = service->OpenPopups();
    ASSERT_EQ(popups.size(), 3u);

    restart->Raise();
    EXPECT_TRUE(service->popups().empty());
    EXPECT_FALSE(holder->IsTintVisible());
    for (const auto& seen : {first->failure, second->failure, thirdSeen->failure}) {
        EXPECT_TRUE(Engine::IsException<Core::PopupCancelledException>(seen));
        // The popup's exception also counts as the engine's general cancel exception, so callers
        // who catch that one are served as well.
        EXPECT_TRUE(Engine::IsException<Engine::OperationCanceledException>(seen));
    }
    EXPECT_FALSE(first->resolved);
    EXPECT_TRUE(watch.expired()) << "the continuations that will never run are released";
    for (auto* popup : popups) {
        EXPECT_TRUE(popup->gameObject()->IsBeingDestroyed());
    }
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)"}));
    EXPECT_TRUE(failures.empty());
}

// Two shows of one popup overlap. The first caller is cancelled at once, but the popup leaves the
// stack after the second show has settled.
TEST_F(PopupServiceTest, APopupShownAgainCancelsTheEarlierCallerAndStaysUntilTheNewerShowSettles) {
    auto first = Watch(service->CreateAndShowPopup<SilentPopup>());
    auto* popup = static_cast<SilentPopup*>(service->popups().back().Get());
    // Shown again on the popup itself, not through the service, so nothing new is stacked and the
    // tint does not move.
    Promise<> again = popup->ShowPopup();
    EXPECT_TRUE(Engine::IsException<Core::PopupCancelledException>(first->failure));
    EXPECT_EQ(popup->opens, 2);
    EXPECT_TRUE(service->IsTopPopup(popup)) << "the popup stays for the newer show";
    EXPECT_TRUE(holder->IsTintVisible());
    popup->Finish();
    // The newer show has no hook from Open; the service learned of it when the first one settled
    // and waited for it from then on.
    EXPECT_TRUE(again.IsResolved());
    EXPECT_TRUE(service->popups().empty());
    EXPECT_FALSE(holder->IsTintVisible());
}

// Three opens put the tint at 2. The first removal takes it to 1, and the second finds no entry
// and leaves it there. The pointer is still valid for the second call since the object lasts until
// the frame ends.
TEST_F(PopupServiceTest, RemovingAPopupTwiceStepsTheTintDownOnce) {
    service->CreateAndShowPopup<SilentPopup>();
    service->CreateAndShowPopup<SilentPopup>();
    service->CreateAndShowPopup<SilentPopup>();
    ASSERT_EQ(holder->tintPosition, 2);
    auto* top = service->popups().back().Get();
    service->RemovePopup(top);
    service->RemovePopup(top);
    EXPECT_EQ(holder->tintPosition, 1);
    EXPECT_EQ(service->popups().size(), 2u);
}

TEST_F(PopupServiceTest, EmptyStackQueriesAndADestroyedTopEntry) {
    // With nothing open the top popup is null as well, so comparing pointers alone would wrongly
    // say yes to a null argument.
    EXPECT_FALSE(service->IsTopPopup<Core::BasePromisePopup>(nullptr));
    service->RemoveTopPopup();
    EXPECT_FALSE(service->HasOpenPopups());

    service->CreateAndShowPopup<SilentPopup>();
    auto* popup = service->popups().back().Get();
    EXPECT_FALSE(service->IsTopPopup(static_cast<SilentPopup*>(nullptr)));
    // Destroys the popup behind the service's back, leaving a dead entry on the stack.
    Engine::DestroyImmediate(popup->gameObject());
    EXPECT_TRUE(service->HasOpenPopups()) << "a destroyed entry counts until a removal drops it";
    EXPECT_FALSE(service->IsOpen<SilentPopup>());
    EXPECT_TRUE(service->HandleBackButton());
    // The dead top is popped without a popup to destroy, and the tint is hidden because nothing is
    // left.
    service->RemoveTopPopup();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_FALSE(holder->IsTintVisible());
}

// CreatePopup stops before the show: the popup is stacked and announced on the channel, but it was
// never opened and the tint was not asked for.
TEST_F(PopupServiceTest, CreatePopupStacksWithoutShowingAndRefusesTemplatesWithoutThePopup) {
    auto* silent = service->CreatePopup<SilentPopup>(holder->transform());
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->opens, 0);
    EXPECT_EQ(service->popups().size(), 1u);
    EXPECT_EQ(popupOpenCount, 1);
    // Three ways to get null: a template without the popup on its root, no path, and a path with
    // no template. None of them may change the stack.
    EXPECT_EQ(service->CreatePopup<SilentPopup>(TestPopupPaths::NoPopupComponent, holder->transform()),
              nullptr);
    EXPECT_EQ(service->CreatePopup<SilentPopup>(std::nullopt, holder->transform()), nullptr);
    EXPECT_EQ(service->CreatePopup<SilentPopup>("Tests/Nope", holder->transform()), nullptr);
    EXPECT_EQ(service->popups().size(), 1u);
    h.Tick();
    // One popup in the holder and a hidden tint. The refused template has left no object behind
    // either.
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)", "SilentPopup"}));
}

// The listener throws while the popup is being stacked. AddPopup logs that and goes on, so the
// show still runs once and the caller sees no failure.
TEST_F(PopupServiceTest, AFailingPopupOpenListenerDoesNotStopTheShow) {
    popupOpened->RegisterListener([] { throw std::runtime_error("listener broke"); });
    auto seen = Watch(service->CreateAndShowPopup<SilentPopup>());
    EXPECT_FALSE(seen->failure);
    ASSERT_EQ(service->popups().size(), 1u);
    EXPECT_EQ(static_cast<SilentPopup*>(service->popups().back().Get())->opens, 1);
}

// The back key presses the dialog's close button, which resolves the show without asking to quit.
// The second dialog takes the other way out, through its yes button.
TEST_F(PopupServiceTest, TheQuitDialogsYesQuitsAndItsCloseButtonOnlyCloses) {
    auto closed = Watch(service->CreateAndShowPopup<QuitDialog>());
    auto* dialog = dynamic_cast<QuitDialog*>(service->popups().back().Get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(service->HandleBackButton());
    EXPECT_TRUE(closed->resolved);
    EXPECT_FALSE(Engine::Application::isQuitRequested());

    service->CreateAndShowPopup<QuitDialog>();
    dialog = dynamic_cast<QuitDialog*>(service->popups().back().Get());
    h.Tick();
    Click(dialog->btnYes.Get());
    // Accepts the quit as still requested or as already carried out, since the click may have run
    // the engine far enough for either.
    EXPECT_TRUE(Engine::Application::isQuitRequested() || h.engine().hasQuit());
}

// The message lies on top of the error popup, so it is closed first, and the error popup is then
// found at the back of the stack.
TEST_F(PopupServiceTest, TheErrorAndMessagePopupsCloseOnTheirButtons) {
    auto error = Watch(service->CreateAndShowPopup<ErrorPopupController>());
    auto message = Watch(service->CreateAndShowPopup<MessagePopup, MessagePopupData>({"Title", "Body"}));
    auto* messagePopup = dynamic_cast<MessagePopup*>(service->popups().back().Get());
    ASSERT_NE(messagePopup, nullptr);
    // The texts are in place as soon as the show call returns; no frame has run yet.
    EXPECT_EQ(messagePopup->title->text(), "Title");
    EXPECT_EQ(messagePopup->message->text(), "Body");
    h.Tick();
    Click(messagePopup->btnOK.Get());
    EXPECT_TRUE(message->resolved);
    auto* errorPopup = dynamic_cast<ErrorPopupController*>(service->popups().back().Get());
    ASSERT_NE(errorPopup, nullptr);
    Click(errorPopup->CloseButton());
    EXPECT_TRUE(error->resolved);
    EXPECT_FALSE(service->HasOpenPopups());
    // The text after the check is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Uses the real resource folder in place of the fixture's own assets, so a wrong path or class
// name in the shipped table is noticed here.
TEST_F(PopupServiceTest, LoadReadsTheShippedAssetAndRegistersCloseAllOnTheRestartChannel) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    std::shared_ptr<PopupService> loaded = PopupService::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->restartEvent, nullptr);
    ASSERT_NE(loaded->popupOpenEvent, nullptr);
    ASSERT_NE(loaded->map, nullptr);
    EXPECT_EQ(loaded->map->GetResourcePath<ErrorPopupController>(),
              std::optional<std::string>(FrameworkPopupPaths::ErrorPopup));
    EXPECT_EQ(loaded->map->GetResourcePath<MessagePopup>(),
              std::optional<std::string>(FrameworkPopupPaths::MessagePopup));
    EXPECT_EQ(loaded->map->GetResourcePath<QuitDialog>(),
              std::optional<std::string>(FrameworkPopupPaths::QuitDialog));
    EXPECT_EQ(loaded->map->GetResourcePath("Tovu.UI.Unknown"), std::nullopt);
    EXPECT_EQ(loaded->map->GetResourcePath("tovu.ui.quitdialog"), std::nullopt) << "names compare exactly";
    // One action on the channel: the close-all handler that Load registered.
    EXPECT_EQ(loaded->restartEvent->actionCount(), 1u);
    EXPECT_EQ(PopupService::Load(), loaded) << "one asset for the process";

    // The loaded service has no holder yet and finds the fixture's one in the scene on its first
    // show.
    auto quit = Watch(loaded->CreateAndShowPopup<QuitDialog>());
    auto message = Watch(loaded->CreateAndShowPopup<MessagePopup, MessagePopupData>({"a", "b"}));
    loaded->restartEvent->Raise();
    EXPECT_TRUE(Engine::IsException<Core::PopupCancelledException>(quit->failure));
    EXPECT_TRUE(Engine::IsException<Core::PopupCancelledException>(message->failure));
    EXPECT_FALSE(loaded->HasOpenPopups());
}

TEST_F(PopupServiceTest, TheServiceIsReachedThroughTheLocatorAsIPopupService) {
    Services::ServiceLocator::Initialize();
    Services::ServiceLocator::Current()->Register<Services::IPopupService>(service);
    auto popups = Services::ServiceLocator::GetS<Services::IPopupService>();
    // The cast is needed because PopupService has two base classes, so its interface part may lie
    // at another address than the object itself.
    ASSERT_EQ(popups.get(), static_cast<Services::IPopupService*>(service.get()));
    auto seen = Watch(popups->CreateAndShowPopup<ErrorPopupController>());
    // The show made through the interface reaches the same stack, so the back key closes it and
    // its promise resolves.
    EXPECT_TRUE(popups->HandleBackButton());
    EXPECT_TRUE(seen->resolved);
    // The locator is shared by the process and would otherwise hand this test's service to a later
    // one.
    Services::ServiceLocator::set_Current(nullptr);
}

// The popups of a running scene, driven only through the engine's input: three popups opened through the
// service, the back key and pointer presses closing them frame by frame, and the quit dialog answering the
// back key once no popup is open.

// What the game scene does with the back key: the popups first, and the quit dialog when none took it.
class BackKeyRouter : public Engine::Behaviour {
public:
    // Must be set before the first frame runs, as Update uses it without a check; the fixture's
    // constructor does so.
    std::shared_ptr<Services::IPopupService> popups;
    int quitDialogsOpened = 0;

protected:
    void Update() override {
        if (!Engine::Input::GetBackKeyDown()) {
            return;
        }
        // A popup that ignores the key or is still playing its close animation also counts as
        // having taken it, so no quit dialog appears over it.
        if (!popups->HandleBackButton()) {
            ++quitDialogsOpened;
            popups->CreateAndShowPopup<QuitDialog>();
        }
    }
};

// One caller's view of its popup: the result it got, and whether the popup was still the top of the stack
// (and not on its way out) when the result arrived.
struct Outcome {
    bool settled = false;
    // Stays false for shows without a result, and separates a received "false" from no answer at
    // all.
    bool hadResult = false;
    bool result = false;
    bool popupStillOnTop = false;
    // -1 until the show settles, so it cannot be mistaken for the frame being compared.
    std::int64_t frame = -1;
};

// Adds the router to the fixture's scene. The scene owns it, so the pointer kept here is used but
// never deleted.
class PopupSceneFlowTest : public PopupSceneTest {
protected:
    PopupSceneFlowTest() {
        router = Engine::GameObject::Create("GameFlow", h.scene())->AddComponent<BackKeyRouter>();
        router->popups = service;
    }

    // Names of the live popups, bottom first. Handlers may call back() on it without a check
    // because their own popup is still stacked when they run.
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (auto* popup : service->OpenPopups()) {
            out.push_back(popup->gameObject()->name());
        }
        return out;
    }

    BackKeyRouter* router = nullptr;
};

// Follows one session in six steps that build on each other: three popups pile up and are closed
// from the top down, then the quit dialog is opened, closed, opened again and accepted.
TEST_F(PopupSceneFlowTest, ThreePopupsTheBackKeyAndTheQuitDialog) {
    h.Tick();
    // 1. A message, a question with a close animation, an error: each through the service.
    auto message = std::make_shared<Outcome>();
    service->CreateAndShowPopup<MessagePopup, MessagePopupData>({"Welcome", "Spin to win"})
        .Then([this, message] {
            message->settled = true;
            // Evaluated when the promise settles, which is the moment that matters; by the time
            // the test can look, the popup is off the stack.
            message->popupStillOnTop = service->IsOpen<MessagePopup>() && Stack().back() == "MessagePopup";
            message->frame = Engine::Time::frameCount();
        });
    // Kept for step 4. It stays valid all that time, since the message lies at the bottom and is
    // the last of the three to leave.
    auto* messagePopup = dynamic_cast<MessagePopup*>(service->popups().back().Get());
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "MessagePopup"}));

    auto question = std::make_shared<Outcome>();
    service->CreateAndShowPopup<ChoicePopup, std::string, bool>("Keep playing?")
        .Then([this, question](bool yes) {
            question->settled = true;
            question->hadResult = true;
            question->result = yes;
            question->popupStillOnTop = Stack().back() == "ChoicePopup";
            question->frame = Engine::Time::frameCount();
        });
    auto* choice = dynamic_cast<ChoicePopup*>(service->popups().back().Get());
    ASSERT_NE(choice, nullptr);
    h.Tick();
    // The tint left the message and now lies between the two popups, so the message is covered.
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"MessagePopup", "[tint]", "ChoicePopup"}));

    auto error = std::make_shared<Outcome>();
    service->CreateAndShowPopup<ErrorPopupController>().Then([this, error] {
        error->settled = true;
        error->popupStillOnTop = Stack().back() == "ErrorPopup";
        error->frame = Engine::Time::frameCount();
    });
    h.Tick();
    // The tint sits one step below the newest popup.
    EXPECT_EQ(HolderChildren(),
              (std::vector<std::string>{"MessagePopup", "ChoicePopup", "[tint]", "ErrorPopup"}));
    // Three tinted opens move the tint through 0, 1 and 2; with the message and the question below
    // it, 2 is the index right under the error popup.
    EXPECT_EQ(holder->tintPosition, 2);
    EXPECT_EQ(popupOpenCount, 3);

    // 2. The back key closes the error popup at once: its caller hears first, then it leaves.
    PressBack();
    EXPECT_TRUE(error->settled);
    EXPECT_TRUE(error->popupStillOnTop);
    // Equal frame numbers show that the close took no extra frame, unlike the animated one in step
    // 3.
    EXPECT_EQ(error->frame, Engine::Time::frameCount());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MessagePopup", "ChoicePopup"}));
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"MessagePopup", "[tint]", "ChoicePopup"}))
        << "destroyed at the end of the frame, the tint one step down";

    // 3. The back key starts the question's close animation; the popup resolves false once it has played.
    PressBack();
    // Read after the press has run its frame, so the wait is measured from the frame that handled
    // the key.
    const std::int64_t backFrame = Engine::Time::frameCount();
    EXPECT_FALSE(question->settled) << "the close animation has only been triggered";
    EXPECT_EQ(choice->animator->GetCurrentStateName(0), "Base Layer.closing");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MessagePopup", "ChoicePopup"}));
    // Closing lasts 0.25 s: 15 frames of 1/60 s from the back key's frame; the wait sees "closed" in the
    // routine step of the frame after the animator reached it.
    while (!question->settled && Engine::Time::frameCount() < backFrame + 30) {
        h.Tick();
        // Checked again after the Tick: in the frame that settles the show the popup leaves the
        // stack, and the check would fail there.
        if (!question->settled) {
            EXPECT_TRUE(service->IsTopPopup(choice)) << "frame " << Engine::Time::frameCount();
        }
    }
    ASSERT_TRUE(question->settled);
    // 0.25 s at 60 frames a second is 15 frames. The loop's limit of 30 only keeps a show that
    // never settles from hanging the test.
    EXPECT_EQ(question->frame - backFrame, 15);
    EXPECT_TRUE(question->hadResult);
    EXPECT_FALSE(question->result);
    EXPECT_TRUE(question->popupStillOnTop);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MessagePopup"}));
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "MessagePopup"}));

    // 4. A press on the message's OK button closes the last popup and hides the tint.
    ASSERT_NE(messagePopup, nullptr);
    // A pointer press this time, with the message uncovered again after the two popups above it
    // have gone.
    Click(messagePopup->btnOK.Get());
    EXPECT_TRUE(message->settled);
    EXPECT_TRUE(message->popupStillOnTop);
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)"}));

    // 5. With no popup open the back key opens the quit dialog; a second press closes it again.
    PressBack();
    // The stack was empty, so HandleBackButton returned false and the router opened the dialog in
    // the same frame.
    EXPECT_EQ(router->quitDialogsOpened, 1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"QuitDialog"}));
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "QuitDialog"}));
    PressBack();
    // Still 1: the dialog itself took the second press, so the router did not open another.
    EXPECT_EQ(router->quitDialogsOpened, 1);
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)"}));

    // 6. Once more, and its yes button quits.
    PressBack();
    // A new dialog object; the one from step 5 was destroyed when it closed.
    auto* quit = dynamic_cast<QuitDialog*>(service->popups().back().Get());
    ASSERT_NE(quit, nullptr);
    h.Tick();
    Click(quit->btnYes.Get());
    // The click ran the engine far enough for the quit to be complete, not just requested.
    EXPECT_TRUE(h.engine().hasQuit());
    EXPECT_TRUE(failures.empty());
}

// Checks that a covered popup gets no presses, and that it gets them again once the popup above it
// is gone.
TEST_F(PopupSceneFlowTest, APressOnTheTintOrTheLowerPopupDoesNotReachThePopupBelow) {
    h.Tick();
    auto lower = std::make_shared<Outcome>();
    service->CreateAndShowPopup<ChoicePopup, std::string, bool>("Lower").Then([lower](bool yes) {
        lower->settled = true;
        lower->result = yes;
    });
    auto* lowerPopup = dynamic_cast<ChoicePopup*>(service->popups().back().Get());
    service->CreateAndShowPopup<CountPopup, int>(1);
    h.Tick();
    // Aims at the lower popup's yes button, which is still in the scene and active but lies under
    // the tint and the newer popup.
    Click(lowerPopup->btnYes.Get());
    EXPECT_FALSE(lower->settled) << "the newer popup's root and the tint take the press";
    service->RemoveTopPopup();
    // The removed popup stays in the scene until a frame ends; without this Tick it could still
    // take the next press.
    h.Tick();
    Click(lowerPopup->btnYes.Get());
    EXPECT_TRUE(lower->settled);
    // The same button now answers yes, so the first press failed because of the cover and not
    // because of the button.
    EXPECT_TRUE(lower->result);
}

}  // namespace
}  // namespace Tovu::UI::Testing

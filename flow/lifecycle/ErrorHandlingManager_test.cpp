/*
 * Feeds failures into the error handling by each of its entrances and checks the popup, report,
 * log lines and requests that come out. A typical test handles a failure, ticks so the popup can
 * open, closes it and then answers the refresh that follows. Counters and vectors filled by
 * listeners show what was raised and also what was not. Several tests depend on the step between
 * closing and replying, since the refresh stays pending until the test answers it.
 */
#include "flow/lifecycle/ErrorHandlingManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/popups/ErrorPopupController.h"
#include "core/popups/PopupCancelledException.h"
#include "engine/base/AggregateException.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Scene.h"
#include "flow/lifecycle/LifecycleTesting.h"
#include "server/api/ApiExceptions.h"
#include "server/messages/RefreshPlayerResponse.h"

namespace Tovu::Managers {
namespace {

using Error::ErrorEventArgs;
using Surfacing::Scripts::ConnectionLostPopup;
using Surfacing::Scripts::ForceUpdatePopup;

std::exception_ptr Failure(const std::string& message) {
    return std::make_exception_ptr(std::runtime_error(message));
}
std::exception_ptr LostConnection() {
    return std::make_exception_ptr(Services::API::ConnectionLostException("no route", "/user/refresh"));
}
// Adds one layer around a failure. Applied twice it puts the original beyond the one level that
// the handler looks at.
std::exception_ptr Wrapped(std::exception_ptr inner) {
    return std::make_exception_ptr(Engine::Exception("request failed", std::move(inner)));
}

// Holds one awake manager with its channels assigned and listeners that count or record what it
// raises.
class ErrorHandlingManagerTest : public Lifecycle::Testing::LifecycleTest {
protected:
    ErrorHandlingManagerTest() {
        manager = Make("ErrorHandling");
        stopSounds->RegisterListener([this] { ++stopSoundsCount; });
        restartEvent->RegisterListener([this] { ++restartCount; });
        manager->ErrorHandled.Add([this](const ErrorEventArgs& e) { handled.push_back(e.errorHandle); });
        // Lets the manager settle before the test body starts, so each test begins with it
        // listening.
        h.Tick();
    }

    ErrorHandlingManager* Make(const std::string& name) {
        // Awake subscribes to versionStatus only if it is set, so the build must stay open until
        // the fields below are assigned.
        Engine::SceneManager::BuildScope build;
        auto* m = Engine::GameObject::Create(name, h.scene())->AddComponent<ErrorHandlingManager>();
        m->restartEvent = restartEvent;
        m->versionStatus = versionStatus;
        m->stopSoundsEvents = stopSounds;
        return m;
    }

    void Handle(std::exception_ptr e, ErrorEventArgs::ErrorHandle hint = ErrorEventArgs::ErrorHandle::None) {
        manager->HandleErrorWithArgs(ErrorEventArgs(std::move(e), hint));
        // The handling itself is synchronous; the tick is for the popup, so callers can look at
        // the open popups straight away.
        h.Tick();
    }

    std::vector<std::string> ErrorLines() const { return capture->Console(Engine::LogType::Error); }

    std::shared_ptr<Core::Events::GameEvent> restartEvent = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::IntVar> versionStatus = std::make_shared<Core::IntVar>();
    std::shared_ptr<Core::Events::GameEvent> stopSounds = std::make_shared<Core::Events::GameEvent>();
    ErrorHandlingManager* manager = nullptr;
    int stopSoundsCount = 0;
    int restartCount = 0;
    // Filled from ErrorHandled, with one hint for each failure whose popup was not rejected at
    // once. An empty list therefore means that no failure got that far.
    std::vector<ErrorEventArgs::ErrorHandle> handled;
};

TEST_F(ErrorHandlingManagerTest, AFailureIsReportedShownAndFollowedByARefreshWhenThePopupCloses) {
    Handle(Failure("boom"));
    EXPECT_EQ(stopSoundsCount, 1);
    // The report is sent before the popup is answered, so it is already there while the popup is
    // open.
    ASSERT_EQ(capture->analytics().events().size(), 1u);
    const auto& event = capture->analytics().events().front();
    EXPECT_EQ(event.Name(), "error_event");
    ASSERT_NE(event.Find("error_message"), nullptr);
    EXPECT_EQ(*event.Find("error_message"), "boom");
    ASSERT_NE(Top<UI::ErrorPopupController>(), nullptr);
    EXPECT_EQ(OpenCount(), 1u);
    EXPECT_EQ(handled, std::vector<ErrorEventArgs::ErrorHandle>{ErrorEventArgs::ErrorHandle::None});
    EXPECT_FALSE(capture->Exceptions().empty());
    // The refresh belongs to the closing of the popup; a request at this point would mean the
    // handler had not waited.
    EXPECT_TRUE(Requests().empty());

    // From here on the follow-up runs: closing starts the indicator and the request, and the reply
    // stops the indicator.
    CloseTop();
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(Requests(), std::vector<std::string>{"/user/refresh"});
    EXPECT_EQ(progress->calls, std::vector<std::string>{"start error_refresh"});
    Reply("/user/refresh", 200);
    EXPECT_EQ(progress->calls, (std::vector<std::string>{"start error_refresh", "stop error_refresh"}));
    // A successful refresh brings no further popup, so the loop of popup and refresh ends.
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(restartCount, 0);
    EXPECT_TRUE(failures.empty());
}

// Only the failure itself or its direct inner failure counts as a lost connection.
TEST_F(ErrorHandlingManagerTest, TheConnectionLostPopupIsForALostConnectionOrOneWrappedOnce) {
    struct Case {
        std::string name;
        std::exception_ptr failure;
        bool connectionPopup;
    };
    // "inner" is found by looking one level down. "deeper" has another wrapper at that level and
    // falls back to the general popup, as "other" does, which holds no lost connection at all.
    const std::vector<Case> cases = {
        {"direct", LostConnection(), true},
        {"inner", Wrapped(LostConnection()), true},
        {"deeper", Wrapped(Wrapped(LostConnection())), false},
        {"other", Wrapped(Failure("x")), false},
    };
    for (const Case& c : cases) {
        Handle(c.failure);
        ASSERT_EQ(OpenCount(), 1u) << c.name;
        EXPECT_EQ(Top<ConnectionLostPopup>() != nullptr, c.connectionPopup) << c.name;
        EXPECT_EQ(Top<UI::ErrorPopupController>() != nullptr, !c.connectionPopup) << c.name;
        CloseTop();
        // Answers the refresh that closing the popup started, so no request is left pending for
        // the next case.
        Reply("/user/refresh", 200);
        EXPECT_EQ(OpenCount(), 0u) << c.name;
    }
    // Both kinds of popup count as handled, including the failures that got the general one.
    EXPECT_EQ(handled.size(), cases.size());
}

TEST_F(ErrorHandlingManagerTest, AnAggregateIsLoggedOncePerInnerFailure) {
    Handle(std::make_exception_ptr(Engine::AggregateException({Failure("first"), Failure("second")})));
    const std::vector<std::string> errors = ErrorLines();
    // Exactly two lines: the aggregate adds none of its own to those of its inner failures.
    EXPECT_EQ(errors, (std::vector<std::string>{"Error in task - Message - first",
                                                "Error in task - Message - second"}));
    // The aggregate still opens a popup, although it is logged differently.
    EXPECT_NE(Top<UI::ErrorPopupController>(), nullptr);
}

TEST_F(ErrorHandlingManagerTest, HintRestartRaisesTheRestartChannelAfterThePopupAndDoesNotRefresh) {
    Handle(Failure("bad state"), ErrorEventArgs::ErrorHandle::Restart);
    // The restart waits for the player to close the popup; it is not raised when the failure
    // arrives.
    EXPECT_EQ(restartCount, 0);
    CloseTop();
    EXPECT_EQ(restartCount, 1);
    // The player is signed in here, so a refresh would be possible. It is the hint that rules it
    // out.
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(progress->calls.empty());
}

TEST_F(ErrorHandlingManagerTest, WithNobodySignedInClosingThePopupDoesNothingMore) {
    SignOut();
    Handle(Failure("boom"));
    // The popup is shown without a sign-in as well; the sign-in matters only for the refresh after
    // it.
    CloseTop();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(progress->calls.empty());
    EXPECT_EQ(restartCount, 0);
    EXPECT_EQ(OpenCount(), 0u);
}

// A failing refresh shows the popup again (hint Refresh); each close tries once more.
TEST_F(ErrorHandlingManagerTest, AFailingRefreshShowsThePopupAgainAndEachCloseRetries) {
    Handle(Failure("boom"));
    CloseTop();
    // The first failure came from the test, this one from the refresh that followed, and it goes
    // through the same handling.
    Reply("/user/refresh", 500, "{}");
    h.Tick();
    ASSERT_NE(Top<UI::ErrorPopupController>(), nullptr);
    // The second hint is Refresh because the failure came from the manager's own request. On
    // closing, it acts just like None.
    EXPECT_EQ(handled, (std::vector<ErrorEventArgs::ErrorHandle>{ErrorEventArgs::ErrorHandle::None,
                                                                 ErrorEventArgs::ErrorHandle::Refresh}));
    // The indicator is stopped by the failed attempt and is not started again until the popup is
    // closed.
    EXPECT_EQ(progress->calls, (std::vector<std::string>{"start error_refresh", "stop error_refresh"}));

    CloseTop();
    // Two closes so far have made two requests; the failure alone did not send one.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/user/refresh", "/user/refresh"}));
    FailConnection("/user/refresh");
    h.Tick();
    // A refresh that lost the connection brings the connection-lost popup.
    EXPECT_NE(Top<ConnectionLostPopup>(), nullptr);
    CloseTop();
    Reply("/user/refresh", 200);
    EXPECT_EQ(OpenCount(), 0u);
    // Three closes gave three requests, and the last one succeeded.
    EXPECT_EQ(Requests().size(), 3u);
    // One report each for "boom", the 500 reply and the lost connection. The successful refresh
    // adds none.
    EXPECT_EQ(capture->analytics().events().size(), 3u);
}

TEST_F(ErrorHandlingManagerTest, CancellationsAreQuiet) {
    // The second exception is a kind of cancellation and is recognised through its base type.
    const std::vector<std::exception_ptr> cancellations = {
        std::make_exception_ptr(Engine::OperationCanceledException("abandoned")),
        std::make_exception_ptr(Core::PopupCancelledException("shown again")),
    };
    for (const auto& c : cancellations) {
        Handle(c);
        // The same failure also goes in by the entrance without a hint, which leads to the same
        // filter.
        manager->HandleError(c);
    }
    h.Tick();
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_TRUE(capture->analytics().events().empty());
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_TRUE(handled.empty());
    // Not even the sounds are stopped: the cancellation check returns before that step.
    EXPECT_EQ(stopSoundsCount, 0);
}

TEST_F(ErrorHandlingManagerTest, AForcedUpdateStopsTheSoundsAndIsNeverReportedAsAnError) {
    // A forced update counts both bare and wrapped once.
    const std::vector<std::exception_ptr> forced = {
        std::make_exception_ptr(Services::API::ForceUpdateException("update")),
        Wrapped(std::make_exception_ptr(Services::API::ForceUpdateException("update"))),
    };
    for (const auto& f : forced) {
        EXPECT_TRUE(ErrorHandlingManager::ShouldSkipErrorPopup(f));
        Handle(f);
    }
    // Since forced.front() is the bare exception, this one is wrapped twice and lies one level too
    // deep to be recognised.
    EXPECT_FALSE(ErrorHandlingManager::ShouldSkipErrorPopup(Wrapped(Wrapped(forced.front()))));
    // Both were let through as far as the sounds, which are stopped before the forced-update
    // check. The checks below show that nothing after it ran.
    EXPECT_EQ(stopSoundsCount, 2);
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_TRUE(capture->analytics().events().empty());
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_TRUE(handled.empty());
}

TEST_F(ErrorHandlingManagerTest, EachNotifiedVersionStatusTwoOpensTheForceUpdatePopup) {
    // 1 and 0 go through the same handler and are ignored there.
    versionStatus->SetAndNotify(1);
    versionStatus->SetAndNotify(0);
    h.Tick();
    EXPECT_EQ(OpenCount(), 0u);
    versionStatus->SetAndNotify(2);
    h.Tick();
    ASSERT_NE(Top<ForceUpdatePopup>(), nullptr);
    EXPECT_EQ(OpenCount(), 1u);
    // Notifying the same value again still reaches the handler, so a second popup joins the first.
    versionStatus->SetAndNotify(2);
    h.Tick();
    EXPECT_EQ(OpenCount(), 2u);
    EXPECT_NE(Top<ForceUpdatePopup>(), nullptr);
    EXPECT_TRUE(failures.empty());
}

// A reply with version status 2 makes the API fail with a forced update: only the update popup shows.
TEST_F(ErrorHandlingManagerTest, AServerRequiringAnUpdateShowsOnlyTheForceUpdatePopup) {
    // The client and the manager share this variable: the client writes the status from the reply,
    // and the manager hears of the change.
    api->versionStatus = versionStatus;
    // Sent by the test itself with no failure handler, so the rejection also reaches the manager
    // as an unhandled one.
    api->RefreshPlayer().Done();
    // The header carries the version status, and polling below delivers the reply to the waiting
    // request.
    transport->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/user/refresh", 403, "{}",
                            {{"Version-Status", "2"}});
    api->httpClient->Poll();
    h.Tick();
    EXPECT_EQ(OpenCount(), 1u);
    EXPECT_NE(Top<ForceUpdatePopup>(), nullptr);
    // The unhandled failure is a forced update and was skipped, so the one open popup is the one
    // for the update.
    EXPECT_TRUE(handled.empty());
}

TEST_F(ErrorHandlingManagerTest, AnUnhandledPromiseFailureReachesTheErrorPopupWithHintNone) {
    // Done marks the end of the chain. A rejection that gets there unhandled is passed to the
    // process-wide report that the manager listens to.
    Engine::Promise<>::Rejected(Failure("nobody caught this")).Done();
    h.Tick();
    EXPECT_NE(Top<UI::ErrorPopupController>(), nullptr);
    EXPECT_EQ(handled, std::vector<ErrorEventArgs::ErrorHandle>{ErrorEventArgs::ErrorHandle::None});
    CloseTop();
    // The usual follow-up applies, although no caller passed the failure to the manager directly.
    EXPECT_EQ(Requests(), std::vector<std::string>{"/user/refresh"});
}

TEST_F(ErrorHandlingManagerTest, TheErrorChannelTakesArgsOrABareFailure) {
    Core::Events::GameEventArg channel;
    channel.RegisterListener(manager, &ErrorHandlingManager::HandleErrorEvent);
    // The args carry their hint through the channel, which shows in the restart when the popup is
    // closed.
    channel.Raise(ErrorEventArgs(Failure("a"), ErrorEventArgs::ErrorHandle::Restart));
    h.Tick();
    CloseTop();
    EXPECT_EQ(restartCount, 1);
    // The std::any holds an exception_ptr, the second accepted type. It has no hint, so None is
    // used.
    channel.Raise(std::any(Failure("b")));
    h.Tick();
    EXPECT_NE(Top<UI::ErrorPopupController>(), nullptr);
    // An int is neither accepted type, so it is logged and no handling starts.
    channel.Raise(std::any(42));
    // The open popup is still the one for "b"; the int added none, and it does not appear among
    // the two handled failures below.
    EXPECT_EQ(OpenCount(), 1u);
    EXPECT_EQ(handled.size(), 2u);
}

// A popup the error handling opened and that a restart closed does not start a refresh.
TEST_F(ErrorHandlingManagerTest, APopupCancelledByARestartEndsTheHandling) {
    Handle(Failure("boom"));
    ASSERT_EQ(OpenCount(), 1u);
    // Closing by the service rejects the popup's promise with a cancellation instead of resolving
    // it, so FollowUp is not reached.
    service->CloseAllPopups();
    h.Tick();
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(restartCount, 0);
}

TEST_F(ErrorHandlingManagerTest, ASecondInstanceRemovesItselfAndFailuresAreHandledOnce) {
    // Held through a Ref, which gives null once the object is destroyed, where a plain pointer
    // would dangle.
    Engine::Ref<ErrorHandlingManager> second = Make("SecondErrorHandling");
    h.Tick();
    EXPECT_EQ(second.Get(), nullptr);
    // The second instance's OnDestroy has run by now and must have left the first one's claim
    // alone.
    EXPECT_EQ(ErrorHandlingManager::Instance(), manager);
    // A rejection without a handler goes to each subscriber of the process-wide report. A second
    // subscription would double both the popup and the report counted below.
    Engine::Promise<>::Rejected(Failure("once")).Done();
    h.Tick();
    EXPECT_EQ(OpenCount(), 1u);
    EXPECT_EQ(capture->analytics().events().size(), 1u);
}

TEST_F(ErrorHandlingManagerTest, ItKeepsItsObjectAcrossSceneLoads) {
    ASSERT_NE(manager->gameObject()->scene(), nullptr);
    // The manager has been moved out of the scene it was made in, into one that survives loading.
    EXPECT_TRUE(manager->gameObject()->scene()->IsPersistent());
}

TEST_F(ErrorHandlingManagerTest, APopupThatCannotOpenIsLoggedAndARefreshIsNotStarted) {
    // Without the holder object the popup cannot be opened, while the popup service itself can
    // still be found.
    Engine::Destroy(holder->gameObject());
    h.Tick();
    Handle(Failure("boom"));
    // The promise is already rejected when the manager looks at it, so ErrorHandled is not raised.
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(Requests().empty());
    bool logged = false;
    for (const auto& line : ErrorLines()) {
        logged = logged || line.find("could not be shown") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    // A restart does not depend on the player having seen the popup, so it goes ahead at once. A
    // refresh would not, as its failure could repeat with no close in between.
    Handle(Failure("boom"), ErrorEventArgs::ErrorHandle::Restart);
    EXPECT_EQ(restartCount, 1);
}

TEST_F(ErrorHandlingManagerTest, ADestroyedManagerHearsNeitherUnhandledFailuresNorTheVersionStatus) {
    auto& unhandled = Engine::Promise<>::UnhandledRejection();
    ASSERT_TRUE(unhandled.Contains(manager, &ErrorHandlingManager::PromiseOnUnhandledException));
    // The report is shared by the whole process and may have other handlers, so the test compares
    // with the rest instead of with zero.
    const std::size_t others = unhandled.Count() - 1;
    EXPECT_EQ(versionStatus->Updated.Count(), 1u);

    // Destroys within the call, so the counts can be checked with no tick in between.
    Engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(unhandled.Count(), others);
    EXPECT_EQ(versionStatus->Updated.Count(), 0u);
    // Before the destruction this notification would have opened the force-update popup.
    versionStatus->SetAndNotify(2);
    h.Tick();
    EXPECT_EQ(OpenCount(), 0u);
}

}  // namespace
}  // namespace Tovu::Managers

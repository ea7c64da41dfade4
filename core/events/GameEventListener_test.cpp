/*
 * Checks the scene listeners against real channels: when they hear, which arguments they accept
 * and what they log. A typical test builds its listeners with MakeListener, raises the channel,
 * then compares what the Response handlers recorded with the lines caught by the recording crash
 * reporter. The last two tests turn to loading channel assets and to the names and JSON of UI
 * actions.
 */
#include "core/events/GameEventListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/AnimationEventIds.h"
#include "core/events/ErrorEventArgs.h"
#include "core/events/EventAssetTypes.h"
#include "core/events/GameErrorEventListener.h"
#include "core/events/GameEventBoolListener.h"
#include "core/events/GameEventExceptionListener.h"
#include "core/events/GameEventIntListener.h"
#include "core/events/GameEventStringListener.h"
#include "core/events/GameEventTimeSpanListener.h"
#include "core/events/UIAction.h"
#include "core/events/UIActionEventListener.h"
#include "core/events/UIActionType.h"
#include "core/logger/TovuLogger.h"
#include "core/types/TypeUtils.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Core::Events {
namespace {

using Calls = std::vector<std::string>;
using Engine::GameObject;

// An enum with the value 0, to show that listeners go by the type held in the std::any and not by
// a value that could be cast to int or bool.
enum class Hint { Zero = 0 };

// Gives each test a scene, one channel of each kind and a crash reporter that records. Logged
// warnings and errors end up in crash_, so a test can also prove that nothing was logged.
class ListenerComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        // The logger keeps static state, so it is reset before and after each test; otherwise
        // set-up left by one test could affect where the next one's lines go.
        Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
    }
    void TearDown() override {
        // The current reporter is global and would otherwise stay in place after the test that
        // made it.
        Platform::CrashReporter::SetCurrent(nullptr);
        Logger::TovuLogger::ResetStaticSetUpForTests();
    }

    // A listener on a new object, bound to `channel` before it wakes, as a scene builder makes it.
    template <class L, class C>
    L* MakeListener(const std::string& name, const std::shared_ptr<C>& channel) {
        // The scope holds back waking until the function returns. If OnEnable ran before Event was
        // set, it would find no channel and register nothing.
        Engine::SceneManager::BuildScope build;
        auto* object = GameObject::Create(name, h_.scene());
        auto* listener = object->AddComponent<L>();
        listener->Event = channel;
        return listener;
    }

    // The first member is destroyed last. Listeners still in its scene share ownership of their
    // channel, so the channel is there if they unregister after the fixture's own pointers are
    // gone.
    Engine::EngineHarness h_;
    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
    std::shared_ptr<GameEvent> channel_ = std::make_shared<GameEvent>();
    std::shared_ptr<GameEventArg> argChannel_ = std::make_shared<GameEventArg>();
};

// Takes two listeners through disabling, deactivating and destroying, next to an action that is
// registered throughout. The listener count shows that a silent listener was really taken off and
// not just skipped.
TEST_F(ListenerComponentsTest, ListenersHearWhileEnabledAndActive) {
    Calls calls;
    auto* first = MakeListener<GameEventListener>("First", channel_);
    auto* second = MakeListener<GameEventListener>("Second", channel_);
    first->Response.Add([&] { calls.push_back("first"); });
    second->Response.Add([&] { calls.push_back("second"); });
    channel_->RegisterListener([&] { calls.push_back("action"); });

    // Second registered after First and so hears before it. The action comes last because actions
    // follow all listeners, not because it was added last.
    channel_->Raise();
    EXPECT_EQ(calls, (Calls{"second", "first", "action"}));

    calls.clear();
    // Two different ways to go silent, the component's own switch and its object's active state;
    // both must lead to OnDisable.
    second->set_enabled(false);
    first->gameObject()->SetActive(false);
    channel_->Raise();
    EXPECT_EQ(calls, Calls{"action"});
    EXPECT_EQ(channel_->listenerCount(), 0u);

    calls.clear();
    // Reactivating the object runs OnEnable again and registers First anew. Second is still
    // disabled, so it stays out.
    first->gameObject()->SetActive(true);
    channel_->Raise();
    EXPECT_EQ(calls, (Calls{"first", "action"}));

    // The channel was given only a plain pointer, so destroying the object has to unregister the
    // listener at once; the count is checked straight after, with no frame in between.
    Engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(channel_->listenerCount(), 0u);
    // A double registration or a removal without one would have written a warning, so no lines
    // means that the enable and disable calls came in pairs.
    EXPECT_TRUE(crash_->lines().empty());
}

TEST_F(ListenerComponentsTest, ListenerWithoutAChannelDoesNothing) {
    // With an empty pointer as channel, OnEnable and OnDisable must both skip their work.
    // Switching the component off and on runs each of them once more after waking.
    auto* listener = MakeListener<GameEventListener>("Loose", std::shared_ptr<GameEvent>());
    listener->set_enabled(false);
    listener->set_enabled(true);
    EXPECT_TRUE(crash_->lines().empty());
    EXPECT_TRUE(h_.UnhandledReports().empty());
}

TEST_F(ListenerComponentsTest, ListenerTextNamesObjectAndClass) {
    auto* listener = MakeListener<GameEventListener>("SpinButton", channel_);
    // The listener already registered itself on waking, so this call is the duplicate that brings
    // out the warning and, with it, the listener's text.
    channel_->RegisterListener(listener);
    EXPECT_EQ(crash_->lines(),
              Calls{"listener SpinButton (Tovu::Core::Events::GameEventListener) is already registered"});
}

TEST_F(ListenerComponentsTest, AFailingResponseReachesTheRaiser) {
    auto* listener = MakeListener<GameEventListener>("Broken", channel_);
    listener->Response.Add([] { throw std::runtime_error("bad binding"); });
    // Neither the listener nor the channel catches the exception, so it arrives at the caller of
    // Raise with its type intact.
    EXPECT_THROW(channel_->Raise(), std::runtime_error);
}

// Three listeners share one channel. In the first round each argument suits one of them and is
// refused by the other two, which makes three responses and six error lines; in the second round
// no argument suits any of them.
TEST_F(ListenerComponentsTest, TypedListenersHearOnlyTheirExactType) {
    std::vector<bool> flags;
    std::vector<int> ints;
    std::vector<std::string> texts;
    auto* boolListener = MakeListener<GameEventBoolListener>("Flag", argChannel_);
    auto* intListener = MakeListener<GameEventIntListener>("Number", argChannel_);
    auto* textListener = MakeListener<GameEventStringListener>("Text", argChannel_);
    boolListener->Response.Add([&](bool v) { flags.push_back(v); });
    intListener->Response.Add([&](int v) { ints.push_back(v); });
    textListener->Response.Add([&](const std::string& v) { texts.push_back(v); });

    argChannel_->Raise(true);
    argChannel_->Raise(7);
    // This picks the const char* overload, which wraps the text as a std::string; a std::any
    // holding the bare pointer would be refused by the text listener too.
    argChannel_->Raise("Spin");
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_EQ(ints, std::vector<int>{7});
    EXPECT_EQ(texts, std::vector<std::string>{"Spin"});

    const std::string boolText = "Flag (Tovu::Core::Events::GameEventBoolListener)";
    const std::string intText = "Number (Tovu::Core::Events::GameEventIntListener)";
    const std::string textText = "Text (Tovu::Core::Events::GameEventStringListener)";
    // Newest listener first: Text, Number, Flag.
    EXPECT_EQ(crash_->lines(),
              (Calls{
                  textText + " event raised with wrong arg type - bool instead of std::string",
                  intText + " event raised with wrong arg type - bool instead of int",
                  textText + " event raised with wrong arg type - int instead of std::string",
                  boolText + " event raised with wrong arg type - int instead of bool",
                  intText + " event raised with wrong arg type - std::string instead of int",
                  boolText + " event raised with wrong arg type - std::string instead of bool",
              }));

    // Drops the six lines of the first round, so the next check sees just the nine new ones: three
    // raises, each refused three times.
    crash_->Clear();
    argChannel_->Raise(Hint::Zero);
    // The same number was accepted above as an int. std::any_cast compares types exactly and does
    // not convert, so a long holding 7 is refused.
    argChannel_->Raise(7L);
    // This raises an empty std::any. There is no type to name, so the expected lines have nothing
    // between the dash and "instead".
    argChannel_->Raise(nullptr);
    EXPECT_EQ(ints, std::vector<int>{7}) << "an enum or a long is not an int";
    EXPECT_EQ(flags.size(), 1u);
    EXPECT_EQ(texts.size(), 1u);
    // Hint sits in an unnamed namespace, whose spelling in type names varies between compilers, so
    // the expected name is asked for and not written out.
    const std::string hintType = TypeUtils::FullName(typeid(Hint));
    EXPECT_EQ(crash_->lines(),
              (Calls{
                  textText + " event raised with wrong arg type - " + hintType + " instead of std::string",
                  intText + " event raised with wrong arg type - " + hintType + " instead of int",
                  boolText + " event raised with wrong arg type - " + hintType + " instead of bool",
                  textText + " event raised with wrong arg type - long instead of std::string",
                  intText + " event raised with wrong arg type - long instead of int",
                  boolText + " event raised with wrong arg type - long instead of bool",
                  textText + " event raised with wrong arg type -  instead of std::string",
                  intText + " event raised with wrong arg type -  instead of int",
                  boolText + " event raised with wrong arg type -  instead of bool",
              }));
}

TEST_F(ListenerComponentsTest, NullFailuresAreNotHandedOn) {
    std::vector<std::string> seen;
    auto* listener = MakeListener<GameEventExceptionListener>("Errors", argChannel_);
    listener->Response.Add(
        [&](const std::exception_ptr& e) { seen.push_back(Engine::DescribeException(e)); });
    // The std::any is not empty and its type is right, so the cast succeeds; it is IsNullValue
    // that keeps the null from Invoke. The error line then leaves the type empty, as for a missing
    // argument.
    argChannel_->Raise(std::exception_ptr());
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(crash_->lines().size(), 1u);
    EXPECT_EQ(crash_->lines()[0],
              "Errors (Tovu::Core::Events::GameEventExceptionListener) event raised with wrong "
              "arg type -  instead of std::exception_ptr");
    // The refusal above did not take the listener off: the same one now receives a real failure.
    argChannel_->Raise(std::make_exception_ptr(Engine::TimeoutException("slow")));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("slow"), std::string::npos);
}

// Runs the exact-type check with records and a time span in place of plain values. Each of the
// three raises is heard by one listener and logged by the other two, hence six lines.
TEST_F(ListenerComponentsTest, RecordPayloads) {
    std::vector<Error::ErrorEventArgs::ErrorHandle> hints;
    std::vector<std::string> actions;
    std::vector<std::chrono::seconds> spans;
    auto* errors = MakeListener<Error::GameErrorEventListener>("ErrorHandling", argChannel_);
    auto* ui = MakeListener<GameEvents::UIActionEventListener>("FlowManager", argChannel_);
    auto* timer = MakeListener<GameEventTimeSpanListener>("Timer", argChannel_);
    errors->Response.Add([&](const Error::ErrorEventArgs& e) { hints.push_back(e.errorHandle); });
    ui->Response.Add([&](const UIAction& a) { actions.push_back(a.type); });
    timer->response.Add([&](const ::Tovu::Extensions::GeneralExtensions::TimeSpan& s) {
        // Converting to seconds makes the result independent of the unit in which TimeSpan counts:
        // two minutes give 120.
        spans.push_back(std::chrono::duration_cast<std::chrono::seconds>(s));
    });

    argChannel_->Raise(Error::ErrorEventArgs(std::make_exception_ptr(std::runtime_error("x")),
                                             Error::ErrorEventArgs::ErrorHandle::Refresh));
    argChannel_->Raise(UIAction{UIActionType::Store});
    // The value is made a TimeSpan before it goes into the std::any, because the listener looks
    // for that type and would not convert another duration.
    argChannel_->Raise(::Tovu::Extensions::GeneralExtensions::TimeSpan(std::chrono::minutes(2)));
    EXPECT_EQ(hints,
              std::vector<Error::ErrorEventArgs::ErrorHandle>{Error::ErrorEventArgs::ErrorHandle::Refresh});
    EXPECT_EQ(actions, std::vector<std::string>{"Store"});
    EXPECT_EQ(spans, std::vector<std::chrono::seconds>{std::chrono::seconds(120)});
    EXPECT_EQ(crash_->lines().size(), 6u) << "each payload is refused by the two other listeners";
}

TEST_F(ListenerComponentsTest, CastConvertsOrThrows) {
    auto* listener = MakeListener<GameEventIntListener>("Number", argChannel_);
    EXPECT_EQ(listener->Cast(std::any(4)), 4);
    // A bool converts to int in plain C++, but not here: Cast needs the exact type and throws
    // instead of returning 1.
    EXPECT_THROW(listener->Cast(std::any(true)), Engine::InvalidCastException);
}

TEST_F(ListenerComponentsTest, ChannelAssetsAreSharedPerPath) {
    // A registry of its own lets the test register the channel kinds without touching the shared
    // one.
    Engine::AssetTypeRegistry types;
    RegisterEventAssetTypes(types);
    // The resources are added with the .json ending and loaded below without it.
    h_.resources->Add("Events/ErrorEvent.json", R"({"$type": "GameEventArg"})");
    h_.resources->Add("Events/RestartEvent.json", R"({"$type": "GameEvent"})");
    Engine::AssetDatabase db(h_.resources, &types);
    auto restart = db.Load<GameEvent>("Events/RestartEvent");
    ASSERT_NE(restart, nullptr);
    // Compares the pointers, not the contents: a second load must give the very same object, so
    // that a raiser and a listener that load one path meet on one channel.
    EXPECT_EQ(db.Load<GameEvent>("Events/RestartEvent"), restart);
    EXPECT_NE(db.Load<GameEventArg>("Events/ErrorEvent"), nullptr);
    EXPECT_EQ(restart->listenerCount(), 0u);
}

// The lists are compared whole and in order, so adding, renaming or moving a constant fails here
// until the expected names are changed as well.
TEST(ActionNamesTest, ConstantsAndPickList) {
    const std::vector<std::string> names = TypeUtils::GetConstFields<UIActionType>();
    const std::vector<std::string> expected = {"Back",
                                               "Spin",
                                               "Build",
                                               "Map",
                                               "Settings",
                                               "Store",
                                               "CovelReport",
                                               "CovelStory",
                                               "Leaderboard",
                                               "Gifts",
                                               "InviteFriends",
                                               "SideMenu",
                                               "DebugMenu",
                                               "Close",
                                               "EditProfile",
                                               "ConnectWithFB",
                                               "Collectibles",
                                               "ShowSpecialOffer",
                                               "ShowChallengePopup"};
    EXPECT_EQ(names, expected);
    // The pick list must offer the same names in the same order as the constants.
    EXPECT_EQ(UIAction::TypeValues().List(), expected);
    EXPECT_TRUE(UIAction::TypeValues().Contains(UIActionType::DebugMenu));
    // The look-up respects case: "DebugMenu" is found and "debugmenu" is not.
    EXPECT_FALSE(UIAction::TypeValues().Contains("debugmenu"));

    EXPECT_EQ(
        TypeUtils::GetConstFields<Tovu::Events::AnimationEventIds>(),
        (std::vector<std::string>{"", "shield_reached_target", "show_progress_bar", "progress_bar_full"}));
    // Code that uses the enumerators by name would still compile if their numbers changed, so the
    // numbers are checked on their own.
    EXPECT_EQ(static_cast<int>(Error::ErrorEventArgs::ErrorHandle::None), 0);
    EXPECT_EQ(static_cast<int>(Error::ErrorEventArgs::ErrorHandle::Restart), 1);
    EXPECT_EQ(static_cast<int>(Error::ErrorEventArgs::ErrorHandle::Refresh), 2);

    // Reading skips "other", a field that UIAction does not have, and still fills type.
    EXPECT_EQ(Engine::FromJsonText<UIAction>(R"({"type": "Spin", "other": 1})").type, "Spin");
    // The output is compared as text, so spacing counts too: no blanks after the colon.
    EXPECT_EQ(Engine::ToJsonText(UIAction{"Map"}), R"({"type":"Map"})");
}

}  // namespace
}  // namespace Tovu::Core::Events

/*
 * Runs the flow manager in a small game scene whose popups, feature screens and most services are
 * test doubles, and judges it by a shared log, the open popup, the screen name, raised errors and
 * console lines. The fixture's constructor makes the popups known; a test then sets models and
 * doubles, builds the scene and ticks once to start the entry chain. Doubles write to the log when
 * they are called, while a popup's name is written when the test settles it, so the log gives one
 * order across both. Whatever the chain should find has to be set before that first tick. Tests
 * about later behaviour first let the chain finish and clear the log.
 */
#include "flow/flowmanager/FlowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/ErrorEventArgs.h"
#include "core/features/FeatureController.h"
#include "core/features/IBackButtonHandler.h"
#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Input.h"
#include "engine/scene/SceneManager.h"
#include "flow/flowmanager/FlowManagerTesting.h"
#include "flow/loading/LoadingController.h"
#include "flow/loading/TestBootstrapHook.h"
#include "server/testing/ScriptedConfigService.h"
#include "services/ftue/FtueManager.h"

namespace Tovu::Managers {
namespace {

using Engine::GameObject;
using Engine::Promise;
using Engine::Ref;
using FlowTesting::CallLog;
using FlowTesting::RecordingFlowManager;
using ClaimedRewards = std::vector<Rewards::ClaimedReward>;

// A feature screen that the test finishes by hand.
template <class Data, class Result>
class TestFeature : public FeatureController<Data, Result> {
public:
    // Dispose only counts, so the screen can still be inspected after the flow has disposed of it,
    // and a second disposal would show as 2.
    int disposed = 0;
    // The promise belongs to a base class that depends on the template arguments, so the compiler
    // finds it only through `this->`.
    void Finish(Result result) { this->lifeCyclePromise.Resolve(std::move(result)); }
    void FailRun() { this->lifeCyclePromise.Reject(FlowTesting::TestFailure()); }
    void Dispose() override { ++disposed; }

protected:
    // Loads nothing and leaves the run's promise alone, so a test decides when the run ends by
    // calling Finish or FailRun.
    void Load() override {}
};
using TestAttack = TestFeature<Covel::AttackData, ClaimedRewards>;
using TestLoot = TestFeature<Covel::LootActionResponse, ClaimedRewards>;
using TestBuild = TestFeature<Data::BuildData, bool>;

// A screen that takes the back key.
class BackTakingScreen : public Engine::Behaviour, public IBackButtonHandler {
public:
    int taken = 0;
    // Returning true reports the key as used, which is what must keep the quit dialog from
    // opening; the count proves the screen was asked exactly once.
    bool HandleBackButton() override {
        ++taken;
        return true;
    }
};

// The loading state is process-wide: put back whatever a test did.
struct LoadingStateGuard {
    // Done in a destructor because a failed ASSERT returns from the test early and would skip a
    // reset written at its end. The restart test, for one, leaves the state at Restart.
    ~LoadingStateGuard() { Loading::LoadingController::ResetStateForTests(); }
};

// The tutorial's stored state and tips live in the stored settings, which the harness resets; this keeps a
// test's writes from reaching the next one even when it leaves early.
struct FtueStateGuard {
    // The state is set through static calls, so it does not go away with the fixture; the tutorial
    // tests leave it changed.
    ~FtueStateGuard() { Ftue::FtueManager::SetFtueState(Ftue::FtueStates::None); }
};

// Owns the models, events and services the flow manager is given, so a test can set a value or a
// double's flag before the scene exists and read it afterwards. GoogleTest makes a new fixture for
// each test, so nothing held here carries over.
class FlowManagerTest : public UI::Testing::PopupSceneTest {
protected:
    FlowManagerTest() {
        // The table key is the full type name of the real popup while the object built carries the
        // test's component, so a request for the real type opens the double.
        RegisterPopup<FlowTesting::TestTapToCollectPopup>(
            UI::PopupType::Of<Rewards::TapToCollectPopup>().fullName, "TapToCollectPopup");
        RegisterPopup<FlowTesting::TestGeneralMessagePopup>(
            UI::PopupType::Of<Surfacing::GeneralMessagePopup>().fullName, "GeneralMessagePopup");
        RegisterPopup<FlowTesting::TestSoftUpdatePopup>(
            UI::PopupType::Of<Surfacing::Scripts::SoftUpdatePopup>().fullName, "SoftUpdatePopup");
        RegisterPopup<FlowTesting::TestQuitDialog>(UI::PopupType::Of<UI::QuitDialog>().fullName,
                                                   "QuitDialog");
        // These popups are requested by a name constant and take no data. The object name is the
        // last part of that constant, and it is what Top() returns and what the tests compare
        // with.
        for (const char* name :
             {FlowManager::kCollectiblesWelcomePopup, FlowManager::kFriendRewardsPopup,
              FlowManager::kGiftsPopup, FlowManager::kCovelStoriesPopup, FlowManager::kCovelReportPopup,
              FlowManager::kSettingsPopup, FlowManager::kEditGuestPopup, FlowManager::kLeaderboardPopup,
              FlowManager::kDebugInfoDialog, FlowManager::kAlbumLobbyPopup, FlowManager::kRateUsPopup}) {
            RegisterPopup<FlowTesting::NamedTestPopup>(name, ShortName(name));
        }
        // The template argument is the type of data the popup is shown with. The store's is a
        // string, which the store test reads back from `shown`.
        RegisterPopup<FlowTesting::NamedDataTestPopup<Social::FriendJoinedData>>(
            FlowManager::kFriendJoinedPopup, "FriendJoinedPopupView");
        RegisterPopup<FlowTesting::NamedDataTestPopup<Social::DailyGiftsData>>(FlowManager::kDailyGiftsPopup,
                                                                               "DailyGiftsPopup");
        RegisterPopup<FlowTesting::NamedDataTestPopup<std::string>>(FlowManager::kStorePopup,
                                                                    "StorePopupView");
        RegisterPopup<FlowTesting::BoolResultTestPopup>(FlowManager::kFbConnectPopup, "FbConnectPopup");
        RegisterPopup<FlowTesting::TestSideMenu>(UI::PopupType::Of<SideMenu::SideMenuController>().fullName,
                                                 "SideMenu");
        // The campaign tests compare popup texts with these values, so a change here has to be
        // made there too.
        AddText("Rewards", "campaign_bonus_rewards_title", "Bonus!");
        AddText("Rewards", "campaign_bonus_rewards_subtitle", "From the campaign");
        AddText("SurfacingAndPopups", "fb_post_bonus_already_collect", "Already collected");
        AddText("SurfacingAndPopups", "fb_post_bonus_expired", "Expired");
    }

    static std::string ShortName(const std::string& fullName) {
        // With a dotted name, "A.B.Popup" gives "Popup". Without a dot rfind returns npos, and
        // adding 1 wraps to 0, so the whole name is returned.
        return fullName.substr(fullName.rfind('.') + 1);
    }

    // Links a popup name to a template in two steps: a factory registered under a path, and a
    // table entry that maps the name to this path. Both are needed before a request by name can
    // build the object.
    template <class Popup>
    void RegisterPopup(const std::string& fullName, const std::string& objectName) {
        // The path is built from the object name alone, so each popup needs an object name of its
        // own.
        const std::string path = "Tests/Flow/" + objectName;
        // The name is captured by value because the factory runs when the popup is opened, long
        // after this call's parameters are gone.
        Engine::TemplateRegistry::Shared().Register(path, [objectName](Engine::Transform* parent) {
            Engine::SceneManager::BuildScope build;
            GameObject* root = GameObject::CreateUI(objectName, parent);
            root->AddComponent<Popup>();
            return root;
        });
        ForgetPopup(fullName);  // this test's template replaces the framework's
        // Added after the removal, so one entry per name remains; in the opposite order
        // ForgetPopup would erase this entry as well.
        service->map->list.push_back({fullName, path});
    }
    // Removes each entry with this name and does nothing when there is none. The template stays
    // registered, but no name leads to it any more.
    void ForgetPopup(const std::string& fullName) {
        auto& list = service->map->list;
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.typeName == fullName; }),
            list.end());
    }
    // One context per id, as the text table keeps them.
    void AddText(const std::string& context, const std::string& key, const std::string& value) {
        contexts[context].id = context;
        Dictionary::DictionaryItem item;
        item.key = key;
        item.value = value;
        contexts[context].items.push_back(item);
        // The table takes whole contexts, so it is emptied and filled again from `contexts` after
        // each new text. Without the clear, "Rewards" would go in once with its title and a second
        // time with title and subtitle.
        texts->Clear();
        for (const auto& [id, c] : contexts) {
            texts->Add(c);
        }
    }
    // The source from which `texts` is rebuilt. AddText appends without looking for an equal key,
    // so adding a key twice keeps both items.
    std::map<std::string, Dictionary::DictionaryContext> contexts;

    // The game scene: the root with the transition manager and the flow manager, the slot screen and the
    // feature containers. Starts on the next frame.
    void BuildGameScene() {
        // The player model reads the auto-spin unlock from the remote configuration.
        Services::ServiceLocator::Current()->Register<Services::IConfigService>(
            std::make_shared<::Tovu::Testing::ScriptedConfigService>());
        // Lives until the function returns, so it covers both the creation of the components and
        // the filling in of their fields below.
        Engine::SceneManager::BuildScope build;
        root = GameObject::Create("GameSceneRoot", h.scene());
        root->set_tag(TransitionManager::kGameSceneRootTag);
        GameObject* slot = GameObject::Create("SlotScreen", h.scene());
        slot->transform()->SetParent(root->transform());
        slotContainer = slot->AddComponent<Slot::SlotContainer>();
        attack = MakeScreen<TestAttack>("Attack");
        loot = MakeScreen<TestLoot>("Loot");
        buildFeature = MakeScreen<TestBuild>("Build");
        transitions = root->AddComponent<TransitionManager>();
        // The transition manager and the flow manager receive the same pending counter and top bar
        // event, and the fixture keeps them too. A test that sets `pending` therefore changes what
        // both of them see.
        transitions->screenState = screenState;
        transitions->pendingActionsCount = pending;
        transitions->toggleTopBarEvent = toggleTopBar;
        flow = root->AddComponent<RecordingFlowManager>();
        flow->log = log;
        flow->covelStoryModel = stories;
        flow->pendingActionsCount = pending;
        flow->friendRewardsModel = friends;
        flow->ftueEnabled = ftueEnabled;
        flow->versionStatus = versionStatus;
        flow->dailyGiftModel = dailyGifts;
        flow->isAutoSpinning = autoSpin;
        flow->userModel = std::make_shared<User::UserModel>();
        flow->dictionaryConfig = texts;
        flow->screenShakeEvent = shake;
        flow->errorEvent = errors;
        flow->refreshSpecialOfferIconsEvent = refreshOffers;
        flow->hideSpecialOfferEvent = hideOffers;
        flow->toggleTopBar = toggleTopBar;
        flow->popupService = service;
        flow->salesService = sales;
        flow->covelService = covel;
        flow->collectiblesFtueService = albumTips;
        flow->challengesService = challenges;
        flow->bonusLinkService = bonus;
        flow->rewardsService = rewards;
        flow->countdownTimerService = timers;
        flow->ftueManager = tutorial;
        // Stands in for the real notification setup and only leaves an entry, which lets tests
        // check its place among the other steps.
        flow->notificationInitializer = [l = log] { l->push_back("InitNotifications"); };
        errors->RegisterListener([this](const std::any& payload) {
            // The pointer form of any_cast gives null for a payload of another type, so such a
            // payload is passed over instead of throwing.
            if (const auto* args = std::any_cast<Error::ErrorEventArgs>(&payload)) {
                raisedErrors.push_back(*args);
            }
        });
        // Turns each top bar request into an entry such as "TopBar:false", so its order relative
        // to the service calls can be checked.
        toggleTopBar->RegisterListener([this](const std::any& payload) {
            if (const auto* show = std::any_cast<bool>(&payload)) {
                log->push_back(std::string("TopBar:") + (*show ? "true" : "false"));
            }
        });
    }
    template <class T>
    T* MakeScreen(const std::string& name) {
        GameObject* screen = GameObject::Create(name, h.scene());
        screen->transform()->SetParent(root->transform());
        T* feature = screen->AddComponent<T>();
        // Feature screens start hidden, leaving the slot screen as the active one when the scene
        // starts.
        screen->SetActive(false);
        return feature;
    }

    // The top popup's object name; empty when none is open.
    std::string Top() const {
        const Core::BasePromisePopup* top = service->TopPopup();
        return top != nullptr ? top->gameObject()->name() : std::string();
    }
    // Settles the top popup and writes its name to the log.
    void Settle(bool succeed = true) {
        // TopPopup hands out a pointer to const, while settling changes the popup.
        auto* top = const_cast<Core::BasePromisePopup*>(service->TopPopup());
        ASSERT_NE(top, nullptr);
        // Written before settling, so the popup's entry comes ahead of anything its outcome sets
        // off, and while the object is certain to exist.
        log->push_back(top->gameObject()->name());
        auto* settled = dynamic_cast<FlowTesting::SettledByTest*>(top);
        ASSERT_NE(settled, nullptr);
        if (succeed) {
            settled->Succeed();
        } else {
            settled->Fail();
        }
        h.Tick();
    }
    // Settles every popup that opens, one after another, until none is open.
    void SettleAll(const std::vector<std::string>& failing = {}) {
        // The limit of 40 ends the loop when a popup cannot be settled: Settle would then return
        // early each time and Top() would never become empty.
        for (int guard = 0; guard < 40 && !Top().empty(); ++guard) {
            const bool fail = std::find(failing.begin(), failing.end(), Top()) != failing.end();
            Settle(!fail);
        }
    }
    // Gets the entry chain out of the way for tests about later behaviour. Even with nothing due
    // the gifts popup opens, so it has to be settled before the log is cleared. Models a test has
    // already set still take part in the chain.
    void StartWithNothingDue() {
        BuildGameScene();
        h.Tick();
        SettleAll();
        log->clear();
    }
    bool Logged(const std::string& entry) const {
        return std::find(log->begin(), log->end(), entry) != log->end();
    }

    ::Tovu::Testing::TestLogCapture capture;
    Loading::Testing::TestBootstrapHook hook{true};
    // Members are destroyed in reverse order, so both guards reset the static state after the
    // models and services declared below them have been released by the fixture.
    LoadingStateGuard loadingState;
    FtueStateGuard ftueState;
    // Has to stay above the doubles: members are initialized in declaration order, and many of the
    // initializers below pass this pointer on.
    CallLog log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<User::ScreenStateData> screenState = std::make_shared<User::ScreenStateData>();
    std::shared_ptr<Core::CounterVar> pending = std::make_shared<Core::CounterVar>();
    std::shared_ptr<Covel::CovelStoryModel> stories = std::make_shared<Covel::CovelStoryModel>();
    std::shared_ptr<Core::VarType<Social::FriendRewardsData>> friends =
        std::make_shared<Core::VarType<Social::FriendRewardsData>>();
    std::shared_ptr<Core::BoolVar> ftueEnabled = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::IntVar> versionStatus = std::make_shared<Core::IntVar>();
    // Holds no value by default, which means there are no daily gifts to show.
    std::shared_ptr<Core::VarType<std::optional<Social::DailyGiftsData>>> dailyGifts =
        std::make_shared<Core::VarType<std::optional<Social::DailyGiftsData>>>();
    std::shared_ptr<Core::BoolVar> autoSpin = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Dictionary::DictionaryConfig> texts = std::make_shared<Dictionary::DictionaryConfig>();
    std::shared_ptr<Core::Events::GameEventArg> shake = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> errors = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEvent> refreshOffers = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEvent> hideOffers = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBar = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<FlowTesting::RecordingSalesService> sales =
        std::make_shared<FlowTesting::RecordingSalesService>(log);
    std::shared_ptr<FlowTesting::RecordingCovelService> covel =
        std::make_shared<FlowTesting::RecordingCovelService>(log);
    std::shared_ptr<FlowTesting::RecordingCollectiblesFtueService> albumTips =
        std::make_shared<FlowTesting::RecordingCollectiblesFtueService>(log);
    std::shared_ptr<FlowTesting::RecordingChallengesService> challenges =
        std::make_shared<FlowTesting::RecordingChallengesService>(log);
    std::shared_ptr<FlowTesting::ScriptedBonusLinkService> bonus =
        std::make_shared<FlowTesting::ScriptedBonusLinkService>(log);
    // Does not get the log, unlike the other service doubles here. Tests recognise the welcome
    // bonus by the "TapToCollectPopup" entry that Settle writes.
    std::shared_ptr<FlowTesting::RecordingRewardsService> rewards =
        std::make_shared<FlowTesting::RecordingRewardsService>();
    std::shared_ptr<FlowTesting::RecordingCountdownTimers> timers =
        std::make_shared<FlowTesting::RecordingCountdownTimers>(log);
    std::shared_ptr<FlowTesting::ScriptedTutorial> tutorial =
        std::make_shared<FlowTesting::ScriptedTutorial>(log);
    std::vector<Error::ErrorEventArgs> raisedErrors;

    // These pointers own nothing. They are null until BuildGameScene fills them in, and the
    // objects belong to the scene.
    GameObject* root = nullptr;
    Slot::SlotContainer* slotContainer = nullptr;
    TestAttack* attack = nullptr;
    TestLoot* loot = nullptr;
    TestBuild* buildFeature = nullptr;
    TransitionManager* transitions = nullptr;
    RecordingFlowManager* flow = nullptr;
};

// Builds the smallest list that counts as news: one user with one story. `realTime` decides
// whether the screen shake is expected.
std::vector<Covel::UserStoryData> NewStories(bool realTime) {
    auto story = std::make_shared<Covel::StoryData>();
    story->isRealTime = realTime;
    Covel::UserStoryData user;
    user.uid = "rival";
    user.stories.push_back(story);
    return {user};
}

// ---- Start and the post-login chain.

TEST_F(FlowManagerTest, PostLoginChainRunsEveryDueStepInOrderThenNotificationsAndTips) {
    rewards->welcomeToken = "token";
    Social::FriendRewardsData joined;
    // Three joined friends give three "FriendJoinedPopupView" entries in a row, followed by a
    // single "FriendRewardsPopup".
    joined.friendsJoinedData = std::vector<Social::FriendJoinedData>(3);
    friends->value = joined;
    stories->value = NewStories(false);
    versionStatus->value = 1;
    Social::DailyGiftsData gifts;
    gifts.days.resize(2);
    dailyGifts->value = gifts;
    // No failure code is set, so the claim succeeds: "CollectReward" is followed by a second
    // "TapToCollectPopup", the first being the welcome bonus.
    bonus->hasLink = true;
    challenges->ready = true;
    BuildGameScene();
    h.Tick();
    SettleAll();

    const std::vector<std::string> expected = {
        "PreloadCovels", "CacheNextCovel", "TapToCollectPopup", "FriendJoinedPopupView",
        "FriendJoinedPopupView", "FriendJoinedPopupView", "FriendRewardsPopup", "GiftsViewController",
        "CovelReportPopupView", "SoftUpdatePopup", "DailyGiftsPopup", "ShowNewCovelRewardsIfNeeded",
        "CheckChallengeRewardPopup", "CollectReward",
        // The campaign's rewards.
        "TapToCollectPopup", "ShowOfferPopups", "ShowChallengesPopup:true", "InitNotifications",
        "AlbumReelsStep"};
    // The slot machine is set up with random reels right after Init started the chain.
    std::vector<std::string> withoutSlot;
    // The slot entry is taken out before the comparison, so the test fixes the order of the
    // chain's steps but not where the slot setup falls among them. Its presence is checked
    // separately below.
    for (const std::string& entry : *log) {
        if (entry != "SlotInit:random") {
            withoutSlot.push_back(entry);
        }
    }
    EXPECT_EQ(withoutSlot, expected);
    EXPECT_TRUE(Logged("SlotInit:random"));
    EXPECT_EQ(Ftue::FtueManager::FtueState(), Ftue::FtueStates::Complete);
    EXPECT_EQ(screenState->Value(), TransitionManager::kSlot);
    EXPECT_TRUE(flow->didSeeSpecialOfferPopup);
}

// The baseline the other tests build on: the gifts are the first popup when nothing is due, which
// is why several of them begin with one Settle() for the gifts.
TEST_F(FlowManagerTest, WithNothingDueTheChainStillOpensTheGiftsAndSetsUpNotifications) {
    BuildGameScene();
    h.Tick();
    EXPECT_EQ(Top(), "GiftsViewController");
    EXPECT_TRUE(failures.empty());
    SettleAll();
    EXPECT_TRUE(Logged("InitNotifications"));
    EXPECT_TRUE(Logged("AlbumReelsStep"));
}

TEST_F(FlowManagerTest, ARejectedStepIsLoggedAndTheChainGoesOn) {
    // The welcome bonus's collect popup rejects (a failed claim, then closed), the soft update fails and so
    // does the challenge reward check: the remaining steps, the notifications and the tips all still run.
    rewards->welcomeToken = "token";
    versionStatus->value = 1;
    challenges->failRewardPopup = true;
    BuildGameScene();
    h.Tick();
    // No bonus link is set, so the welcome bonus is the only "TapToCollectPopup" that the failing
    // name can hit.
    SettleAll({"TapToCollectPopup", "SoftUpdatePopup"});
    EXPECT_TRUE(Logged("GiftsViewController"));
    EXPECT_TRUE(Logged("ShowOfferPopups"));
    EXPECT_TRUE(Logged("InitNotifications"));
    EXPECT_TRUE(Logged("AlbumReelsStep"));
    // One line for each failed step: the welcome bonus, the soft update and the challenge reward
    // check make 3.
    EXPECT_GE(capture.CountCrashLinesContaining("Post-login step"), 3);
}

TEST_F(FlowManagerTest, APopupTheTableDoesNotKnowFinishesItsStepAtOnce) {
    // With the name gone from the table, the gifts step has no popup to wait for, so the single
    // tick below carries the chain through to the notifications without any Settle.
    ForgetPopup(FlowManager::kGiftsPopup);
    BuildGameScene();
    h.Tick();
    EXPECT_EQ(Top(), "");
    EXPECT_TRUE(Logged("InitNotifications"));
    const auto info = capture.Console(Engine::LogType::Info);
    EXPECT_NE(std::find(info.begin(), info.end(),
                        std::string("Popup ") + FlowManager::kGiftsPopup + " is not available"),
              info.end());
}

struct CampaignCase {
    int code;
    std::string message;  // empty with `shown` false: no message popup
    // Needed because an empty message is ambiguous: code 4001 opens no popup at all, while 4100
    // opens one whose text is empty.
    bool shown;
};

// FlowManagerTest already derives from GoogleTest's Test class, so only the parameter interface is
// added; TestWithParam would bring in Test a second time.
class CampaignBonusTest : public FlowManagerTest, public ::testing::WithParamInterface<CampaignCase> {};

TEST_P(CampaignBonusTest, AClaimRefusalIsAnsweredByItsCodeAndTheChainContinues) {
    bonus->hasLink = true;
    bonus->failureCode = GetParam().code;
    BuildGameScene();
    h.Tick();
    // Settle also ticks, so by the time it returns the chain has moved on to the bonus link and
    // the refusal has been answered.
    Settle();  // the gifts
    if (GetParam().shown) {
        ASSERT_EQ(Top(), "GeneralMessagePopup");
        auto* message = dynamic_cast<FlowTesting::TestGeneralMessagePopup*>(
            const_cast<Core::BasePromisePopup*>(service->TopPopup()));
        EXPECT_EQ(message->message, GetParam().message);
        Settle();
    }
    // For 4001 this holds straight after the gifts, for the other codes once the message has been
    // settled.
    EXPECT_EQ(Top(), "");
    // The double logs the claim even when it is refused, so this shows the claim was tried, not
    // that it succeeded.
    EXPECT_TRUE(Logged("CollectReward"));
    EXPECT_TRUE(Logged("ShowOfferPopups"));
    EXPECT_TRUE(Logged("InitNotifications"));
}

INSTANTIATE_TEST_SUITE_P(Codes, CampaignBonusTest,
                         ::testing::Values(CampaignCase{4000, "Already collected", true},
                                           CampaignCase{4001, "", false}, CampaignCase{4002, "Expired", true},
                                           CampaignCase{4100, "", true}));

TEST_F(FlowManagerTest, TheCampaignRewardsShowWithTheirTexts) {
    bonus->hasLink = true;
    bonus->rewards = {std::make_shared<Rewards::RewardItem>()};
    BuildGameScene();
    h.Tick();
    Settle();  // the gifts
    // The popup is left open here, as its data has to be read before it is settled.
    ASSERT_EQ(Top(), "TapToCollectPopup");
    auto* popup = dynamic_cast<FlowTesting::TestTapToCollectPopup*>(
        const_cast<Core::BasePromisePopup*>(service->TopPopup()));
    EXPECT_EQ(popup->data.title, "Bonus!");
    EXPECT_EQ(popup->data.subtitle, "From the campaign");
    EXPECT_EQ(popup->data.rewardItems.size(), 1u);
    EXPECT_FALSE(popup->data.showConfetti);
    EXPECT_TRUE(popup->data.claimableSource.empty());
}

TEST_F(FlowManagerTest, TheTutorialPathSetsUpNotificationsFirstAndShowsOnlyTheBonusesAfterwards) {
    ftueEnabled->value = true;
    // Both the flag and the stored state are set before the scene is built, because the first
    // frame decides between the tutorial and the normal chain.
    Ftue::FtueManager::SetFtueState(Ftue::FtueStates::Started);
    rewards->welcomeToken = "token";
    BuildGameScene();
    h.Tick();
    // Compares the whole log: while the tutorial is running there must be no slot setup, no cached
    // covel and no popup entry.
    EXPECT_EQ(*log, (std::vector<std::string>{"PreloadCovels", "InitNotifications", "Tutorial.Enter"}));
    tutorial->run.Resolve("slot");
    h.Tick();
    SettleAll();
    EXPECT_EQ(screenState->Value(), TransitionManager::kSlot);
    // After the tutorial the slot is set up with "gold", where the normal start uses "random".
    EXPECT_TRUE(Logged("SlotInit:gold"));
    EXPECT_TRUE(Logged("TapToCollectPopup"));
    EXPECT_FALSE(Logged("GiftsViewController"));
    EXPECT_FALSE(Logged("ShowOfferPopups"));
    EXPECT_TRUE(Logged("AlbumReelsStep"));
}

TEST_F(FlowManagerTest, ATutorialThatFailsStillHandsOverToTheSlotButSkipsInit) {
    ftueEnabled->value = true;
    Ftue::FtueManager::SetFtueState(Ftue::FtueStates::Started);
    BuildGameScene();
    h.Tick();
    // Rejecting takes the place of Resolve("slot") in the test above; the slot screen and the gold
    // reels must follow all the same.
    tutorial->run.Reject(FlowTesting::TestFailure());
    h.Tick();
    EXPECT_EQ(screenState->Value(), TransitionManager::kSlot);
    EXPECT_TRUE(Logged("SlotInit:gold"));
    // In the normal chain this entry comes right after "PreloadCovels", so its absence shows that
    // Init was left out.
    EXPECT_FALSE(Logged("CacheNextCovel"));
}

TEST_F(FlowManagerTest, ABonusLinkIsClaimedAtOnceOnlyWhileNothingIsPending) {
    StartWithNothingDue();
    // Set only after the start, since the entry chain would otherwise have claimed the link and
    // the log entry would already have been cleared.
    bonus->hasLink = true;
    pending->value = 1;
    bonus->received.Raise();
    EXPECT_FALSE(Logged("CollectReward"));
    // Assigning `value` does not notify anyone, so it is the second Raise that leads to the claim,
    // not the counter's return to 0.
    pending->value = 0;
    bonus->received.Raise();
    EXPECT_TRUE(Logged("CollectReward"));
}

TEST_F(FlowManagerTest, ARealTimeStoryShakesTheScreenAndAnEmptyListDoesNothing) {
    StartWithNothingDue();
    std::vector<std::string> shakes;
    shake->RegisterListener([&](const std::any& p) { shakes.push_back(std::any_cast<std::string>(p)); });
    stories->SetAndNotify({});
    Covel::UserStoryData noStories;
    // Here the outer list is not empty, but its only user has no stories; this has to count as
    // nothing new, just like the empty list.
    stories->SetAndNotify({noStories});
    EXPECT_TRUE(shakes.empty());
    stories->SetAndNotify(NewStories(false));
    EXPECT_TRUE(shakes.empty());
    stories->SetAndNotify(NewStories(true));
    // Exactly one shake is expected from four updates: only the last list holds a real-time story.
    EXPECT_EQ(shakes, std::vector<std::string>{"minor"});
}

// ---- Actions.

struct ActionCase {
    const char* action;
    std::string expected;  // the popup on top afterwards, a log entry, or a screen name (prefixed "screen:")
};

TEST_F(FlowManagerTest, EveryActionNameReachesItsOperation) {
    const std::vector<ActionCase> table = {
        {"Spin", "screen:slot"},
        {"Build", "console:Request build"},  // no scroll in this scene: the request is made, the slot stays
        {"Map", "console:There is no map screen; the map is skipped"},  // nor a map screen in this scene
        {"Store", "StorePopupView"},
        {"Collectibles", "AlbumLobbyPopup"},
        {"Settings", "SettingsPopup"},
        {"EditProfile", "EditGuestPopup"},
        {"SideMenu", "SideMenu"},
        {"Back", "QuitDialog"},
        {"CovelReport", "CovelReportPopupView"},
        {"CovelStory", "CovelStoriesPopup"},
        {"Gifts", "GiftsViewController"},
        {"InviteFriends", "FriendRewardsPopup"},
        {"Leaderboard", "LeaderboardController"},
        {"ConnectWithFB", "FbConnectPopup"},
        {"ShowSpecialOffer", "ShowOfferPopups"},
        {"ShowChallengePopup", "ShowChallengesPopup:false"},
        {"DebugMenu", "DebugInfoDialog"},
    };
    // Set before the start, because the challenge popup is expected both in the entry chain and in
    // its table row. The chain logs it with ":true", the action with ":false".
    challenges->ready = true;
    StartWithNothingDue();
    for (const ActionCase& row : table) {
        SCOPED_TRACE(row.action);
        // An earlier row may have left another screen current, so each row starts again from the
        // slot. The log is cleared afterwards so that entries caused by this switch do not count.
        transitions->SwitchState(slotContainer, TransitionManager::kSlot, true);
        log->clear();
        flow->HandleAction(row.action);
        h.Tick();
        const std::string expected = row.expected;
        // rfind with position 0 matches only at the start of the string, so this is a prefix test.
        // "screen:" has 7 characters and "console:" has 8, hence the two substr offsets.
        if (expected.rfind("screen:", 0) == 0) {
            EXPECT_EQ(screenState->Value(), expected.substr(7));
        } else if (expected.rfind("console:", 0) == 0) {
            const auto info = capture.Console(Engine::LogType::Info);
            EXPECT_NE(std::find(info.begin(), info.end(), expected.substr(8)), info.end());
        } else if (Top() == expected) {
            SUCCEED();
        } else {
            EXPECT_TRUE(Logged(expected)) << "top: " << Top();
        }
        // Leaves nothing open for the next row. The side menu needs more than one round: settling
        // it picks "Gifts", which opens another popup.
        SettleAll();
    }
}

TEST_F(FlowManagerTest, ActionsArePendingRefusedAndStopAutoSpinAndCloseDoesNothing) {
    StartWithNothingDue();
    flow->HandleAction("Close");
    EXPECT_EQ(Top(), "");
    EXPECT_TRUE(log->empty());

    pending->value = 1;
    autoSpin->value = true;
    bool heard = false;
    auto heardAutoSpin = autoSpin->Updated.Subscribe([&](bool) { heard = true; });
    for (const char* action : {"Gifts", "Back", "SideMenu"}) {
        flow->HandleAction(action);
    }
    EXPECT_EQ(Top(), "");
    // A refused action still ends auto-spin: the value is false and `Updated` was raised, although
    // no popup opened.
    EXPECT_FALSE(autoSpin->value);
    EXPECT_TRUE(heard);
    const auto info = capture.Console(Engine::LogType::Info);
    EXPECT_NE(std::find(info.begin(), info.end(), "Request Gifts but pending actions count is not 0"),
              info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "Request Back but pending actions count is not 0"),
              info.end());
}

TEST_F(FlowManagerTest, TheSideMenuOpensUnderTheDialogRootAndItsChoiceIsDispatched) {
    // The tag marks the canvas as the place for dialogs, and the check below expects the menu as
    // its direct child.
    canvas->gameObject()->set_tag(FlowManager::kDialogRootTag);
    StartWithNothingDue();
    flow->HandleAction("SideMenu");
    ASSERT_EQ(Top(), "SideMenu");
    EXPECT_EQ(service->TopPopup()->transform()->parent(), canvas->transform());
    Settle();  // picks "Gifts"
    EXPECT_EQ(Top(), "GiftsViewController");
    // The gifts have to be closed before the menu is requested again, so that the second request
    // meets no open popup.
    Settle();
    flow->HandleAction("SideMenu");
    Settle(false);
    ASSERT_EQ(raisedErrors.size(), 1u);
}

TEST_F(FlowManagerTest, BuildWhileOnTheBuildScreenLogsAndDoesNothing) {
    StartWithNothingDue();
    // Makes the build screen current directly, without a build request or a run of the feature, so
    // only the screen check is tested.
    transitions->SwitchState(buildFeature, TransitionManager::kBuild, true);
    flow->RequestBuild();
    const auto info = capture.Console(Engine::LogType::Info);
    EXPECT_NE(std::find(info.begin(), info.end(), "Request build screen but already in build screen"),
              info.end());
}

TEST_F(FlowManagerTest, AFailedBuildFeatureIsDisposedAndReported) {
    StartWithNothingDue();
    flow->RequestBuild();
    h.Tick();
    // No tick follows: the promise calls its handlers from inside the rejection, so the disposal
    // and the error are already visible on the next line.
    buildFeature->FailRun();
    EXPECT_EQ(buildFeature->disposed, 1);
    ASSERT_EQ(raisedErrors.size(), 1u);
    EXPECT_EQ(raisedErrors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::None);
}

TEST_F(FlowManagerTest, TheStoreAndTheAlbumLobbyRestoreTheScreenNameEitherWay) {
    StartWithNothingDue();
    transitions->SwitchState(buildFeature, TransitionManager::kBuild, true);
    int refreshes = 0;
    refreshOffers->RegisterListener([&] { ++refreshes; });
    flow->RequestStore(TransitionManager::kBuild);
    // While the store is open the screen state carries the store's name; the name from before has
    // to return once the popup ends, even when it fails.
    EXPECT_EQ(screenState->Value(), FlowManager::kStore);
    auto* store = dynamic_cast<FlowTesting::NamedDataTestPopup<std::string>*>(
        const_cast<Core::BasePromisePopup*>(service->TopPopup()));
    ASSERT_NE(store, nullptr);
    // The store is told which screen asked for it, and receives that screen's name as its data.
    EXPECT_EQ(store->shown, std::optional<std::string>("build"));
    Settle(false);  // a failed purchase
    EXPECT_EQ(screenState->Value(), TransitionManager::kBuild);
    EXPECT_EQ(refreshes, 1);

    flow->RequestCollectibles();
    EXPECT_EQ(screenState->Value(), FlowManager::kCollectiblesLobby);
    Settle(false);  // the lobby rejects
    EXPECT_EQ(screenState->Value(), TransitionManager::kBuild);
    // The counter keeps running, so 2 means that closing the lobby asked for one further refresh
    // of the offer icons.
    EXPECT_EQ(refreshes, 2);

    pending->value = 1;
    flow->RequestStore("slot");
    EXPECT_EQ(Top(), "");
    // A refused store request is looked for among the crash lines, unlike refused actions such as
    // "Gifts", which are found in the info console.
    EXPECT_EQ(capture.CountCrashLinesContaining("Request store screen but pending actions count is not 0"),
              1);
}

// ---- Back key.

TEST_F(FlowManagerTest, TheBackKeyGoesToTheOpenPopupThenTheScreenElseTheQuitDialog) {
    StartWithNothingDue();
    // A popup is open: the popup service takes the key, nothing else opens.
    flow->HandleAction("Gifts");
    // A queued key is handled in the next tick, so each part of this test queues it first and
    // checks afterwards.
    Engine::Input::QueueKeyPress(Engine::KeyCode::Escape);
    h.Tick();
    EXPECT_EQ(Top(), "GiftsViewController");
    SettleAll();

    // The current screen takes it.
    auto* screen = buildFeature->gameObject()->AddComponent<BackTakingScreen>();
    transitions->SwitchState(buildFeature, TransitionManager::kBuild, true);
    Engine::Input::QueueKeyPress(Engine::KeyCode::Escape);
    h.Tick();
    EXPECT_EQ(screen->taken, 1);
    EXPECT_EQ(Top(), "");

    // Nobody takes it: the quit dialog.
    transitions->SwitchState(slotContainer, TransitionManager::kSlot, true);
    // The action "Back" is refused in this state, as the test of pending actions shows, while the
    // physical key still has to open the dialog.
    pending->value = 1;  // the key itself is never refused
    Engine::Input::QueueKeyPress(Engine::KeyCode::Escape);
    h.Tick();
    EXPECT_EQ(Top(), "QuitDialog");
}

// ---- Features.

TEST_F(FlowManagerTest, AnAttackHandedBackGivesItsRewardsToTheSlot) {
    StartWithNothingDue();
    Promise<ClaimedRewards> run;
    // Connects the run to the flow's completion handler by hand and enters the feature through the
    // transition manager, because a request through the flow would need a load animation that this
    // scene lacks. The handler is attached before the run starts, so no result can be missed.
    run.Then([f = Ref<RecordingFlowManager>(flow)](const ClaimedRewards& r) { f->OnFeatureComplete(r); });
    transitions->EnterFeature(Covel::AttackData{}, attack, run);
    attack->Activate();
    Rewards::ClaimedReward reward;
    reward.source = "attack";
    // Earlier steps may have asked for unloads too, so only the increase after the attack is
    // compared.
    const int unloadsBefore = h.scenes().unusedAssetsUnloadRequests();
    attack->Finish({reward});
    h.Tick();
    EXPECT_EQ(screenState->Value(), TransitionManager::kSlot);
    ASSERT_EQ(flow->handedRewards.size(), 1u);
    // The first index picks the handover, the second the reward within it.
    EXPECT_EQ(flow->handedRewards[0][0].source, "attack");
    // Only the first three entries have a fixed order here; the reward entry may come anywhere
    // after them.
    const std::vector<std::string> start(log->begin(), log->begin() + 3);
    // The entry offers were shown after sign-in: the slot screen checks the album welcome and the tips.
    EXPECT_EQ(start, (std::vector<std::string>{"SwitchToCurrentCovelBuildings:true", "TopBar:true",
                                               "AlbumReelsStep"}));
    EXPECT_TRUE(Logged("HandleActionReward"));
    EXPECT_GT(h.scenes().unusedAssetsUnloadRequests(), unloadsBefore);
    EXPECT_TRUE(raisedErrors.empty());
}

TEST_F(FlowManagerTest, ALootThatFailsRaisesTheErrorReturnsToTheSlotAndResumes) {
    StartWithNothingDue();
    // This scene has no load animation, so the loot request fails before the feature is entered.
    Covel::LootActionResponse data;
    data.type = "loot";
    flow->RequestLoot(data);
    h.Tick();
    ASSERT_EQ(raisedErrors.size(), 1u);
    EXPECT_EQ(raisedErrors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::None);
    EXPECT_EQ(screenState->Value(), TransitionManager::kSlot);
    EXPECT_TRUE(Logged("SwitchToCurrentCovelBuildings:true"));
    EXPECT_TRUE(Logged("TopBar:true"));
    // A failure resumes the slot without handing over rewards, so "HandleActionReward" must be
    // missing, the reverse of the attack that succeeded.
    EXPECT_TRUE(Logged("SlotResume"));
    EXPECT_FALSE(Logged("HandleActionReward"));
}

TEST_F(FlowManagerTest, ASuperLootHidesTheTopBarFirst) {
    StartWithNothingDue();
    Covel::LootActionResponse data;
    data.type = FlowManager::kSuperLoot;
    flow->RequestLoot(data);
    h.Tick();
    ASSERT_FALSE(log->empty());
    // Only the first entry is checked: this request fails as the plain loot does, and returning to
    // the slot shows the bar again.
    EXPECT_EQ(log->front(), "TopBar:false");
}

TEST_F(FlowManagerTest, AReplacedFeatureRunIsNoErrorButStillResumesTheSlot) {
    StartWithNothingDue();
    Promise<ClaimedRewards> first;
    first.Catch([f = Ref<RecordingFlowManager>(flow)](const std::exception_ptr& e) { f->OnFeatureError(e); });
    // Passes both outcomes of the first run on to `first`. Copies of a promise share one outcome,
    // so rejecting the captured copy reaches the Catch attached above.
    attack->Enter(Covel::AttackData{}, true)
        .Then([first](const ClaimedRewards& r) { first.Resolve(r); },
              [first](const std::exception_ptr& e) { first.Reject(e); });
    attack->Enter(Covel::AttackData{}, true);  // replaces the first run
    h.Tick();
    // The replaced run does end in a rejection and reaches OnFeatureError, which must tell it from
    // a real failure: no error event, but the slot resumes.
    EXPECT_TRUE(raisedErrors.empty());
    EXPECT_TRUE(Logged("SlotResume"));
    EXPECT_EQ(screenState->Value(), TransitionManager::kSlot);
}

// ---- Version status and restart.

TEST_F(FlowManagerTest, VersionStatusTwoUnloadsTheGameSceneHalfASecondLaterInRealTime) {
    h.scenes().registry().Register(FlowManager::kGameSceneName, [](Engine::Scene&) {});
    // Loaded additively, so the scene the harness works in stays open beside it and only this one
    // is expected to disappear.
    h.scenes().LoadScene(FlowManager::kGameSceneName, Engine::LoadSceneMode::Additive);
    h.Tick();
    StartWithNothingDue();
    // Game time stands still: the wait is measured in real time.
    ::Tovu::Testing::ScopedGlobal paused(&Engine::Time::set_timeScale, 0.f, 1.f);
    versionStatus->SetAndNotify(2);
    // With a delay of 0.5 seconds the scene is still there after 0.4 and gone after another 0.2,
    // at 0.6 in total.
    h.RunFor(0.4);
    EXPECT_NE(h.scenes().GetSceneByName(FlowManager::kGameSceneName), nullptr);
    h.RunFor(0.2);
    EXPECT_EQ(h.scenes().GetSceneByName(FlowManager::kGameSceneName), nullptr);
}

TEST_F(FlowManagerTest, RestartCancelsCountdownsDisposesTheCovelServiceAndLoadsTheLoadingScene) {
    bool loadingBuilt = false;
    h.scenes().registry().Register(Loading::LoadingController::LoadingSceneName,
                                   Loading::LoadingController::LoadingSceneBuildIndex,
                                   [&](Engine::Scene&) { loadingBuilt = true; });
    StartWithNothingDue();
    flow->Restart();
    EXPECT_EQ(screenState->Value(), FlowManager::kLoading);
    // Checked before the tick, with the whole log compared: both steps happen within Restart
    // itself, the countdowns first, before the loading scene is built.
    EXPECT_EQ(*log, (std::vector<std::string>{"CancelAll", "CovelService.Dispose"}));
    EXPECT_EQ(Loading::LoadingController::state, Loading::LoadingController::State::Restart);
    h.Tick();
    EXPECT_TRUE(loadingBuilt);
    EXPECT_NE(h.scenes().GetSceneByName(Loading::LoadingController::LoadingSceneName), nullptr);
    // The loading scene takes the place of the open scene, in contrast to the additive load in the
    // version test.
    EXPECT_EQ(h.scenes().GetSceneByName("TestScene"), nullptr);
}

}  // namespace
}  // namespace Tovu::Managers

/*
 * Runs a TransitionManager against a small game scene and checks which screen it ends on, what it
 * signals on the way and how it recovers when a step fails. The base fixture builds the scene,
 * lends the manager shared state and events, and records what they report. A test usually calls
 * InitPacks if a raid needs asset packs, brings the manager to a starting state with GoTo, makes
 * one request and then runs frames until a condition holds. GoTo clears the records at its end, so
 * the later checks see what the request itself caused. Tables of cases feed the parameterised
 * tests, whose fixtures derive from the base one.
 */
#include "flow/screens/TransitionManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/features/IBackButtonHandler.h"
#include "core/ui/UIAnimatedItem.h"
#include "core/variables/BoolVar.h"
#include "core/widgets/SwitchScreenEventData.h"
#include "covel/interfaces/NullCovelService.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/device/Screen.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPolling.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/testing/LifecycleRecorder.h"
#include "engine/ui/Text.h"
#include "flow/screens/ScreensTestSupport.h"
#include "flow/transitions/PlayerVsPlayerView.h"
#include "flow/transitions/TransitionsBuilder.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"

namespace Tovu::Managers {
namespace {

namespace fs = std::filesystem;
using Assets::AssetLoader;
using Assets::CovelAssetsService;
using Engine::GameObject;
using Engine::Promise;
using ::testing::ElementsAre;
using Rewards = TransitionManager::ClaimedRewards;
using Services::API::Response::Target;
using UI::SwitchScreenEventData;

// The loader's configuration and the URLs of the queued replies are both built from this base, so
// the two agree on where a pack lives.
const std::string kPackBase = "http://packs.test/bundles";
// FakeCovelService reports this covel as the player's own, and it is the one a raid falls back to
// when the target's pack is unknown.
constexpr const char* kOwnCovel = "own";
constexpr const char* kTargetCovel = "target";

// The data of a raid in these tests: the target's covel pack and the target player.
struct RaidData {
    std::string bundleId;
    std::optional<Services::API::Response::Target> target;

    std::string CovelBundleId() const { return bundleId; }
    const std::optional<Services::API::Response::Target>& Target() const { return target; }
};
// Stops the build here if RaidData no longer offers what the feature data concept asks for.
static_assert(Covel::IFeatureData<RaidData>);

// A full-screen feature that counts what its caller does with it and lets the test end its run.
template <class Data, class Result>
class ScreenFeature : public FeatureController<Data, Result> {
public:
    // Zero loads is how the failure tests tell that a feature was not entered at all.
    int loads = 0;
    int activations = 0;
    int disposals = 0;
    // Copied from the base's flag during Load, so a later change of that flag does not alter what
    // a test reads here.
    bool loadedWaiting = false;
    // Called from Activate, for a test that looks at the scene at that moment.
    std::function<void()> onActivate;

    // The count goes up before the callback runs, so a callback that reads it already sees this
    // activation.
    void Activate() override {
        ++activations;
        if (onActivate) {
            onActivate();
        }
    }
    // Does nothing but count, so a test can still read the feature after the manager has disposed
    // it, and a second disposal shows up as 2.
    void Dispose() override { ++disposals; }

    // The base depends on the template parameters, so its members have to be reached through
    // this-> here and below; a bare name would not be looked up in it.
    const Data& Input() const { return this->data; }
    // Settles the feature's run. The tests expect the request's own promise to be settled as soon
    // as this returns, without a frame in between.
    void Finish(Result result) { this->lifeCyclePromise.Resolve(std::move(result)); }
    void Fail(const std::exception_ptr& failure) { this->lifeCyclePromise.Reject(failure); }

protected:
    void Load() override {
        ++loads;
        loadedWaiting = this->waitForActivation;
    }
};

using BuildScreen = ScreenFeature<Data::BuildData, bool>;
using RaidScreen = ScreenFeature<RaidData, Rewards>;
using AttackScreen = ScreenFeature<Covel::AttackData, Rewards>;
using LootScreen = ScreenFeature<Covel::LootActionResponse, Rewards>;

// The one screen fake that handles the back key, which lets the back key tests compare it with a
// screen that does not.
class MapScreen : public ScreenFeature<Covel::MapData, Covel::MapResultData>, public IBackButtonHandler {
public:
    bool takesBackKey = false;
    int backKeys = 0;
    bool HandleBackButton() override {
        // Counted even when the key is declined, so a test can tell a screen that was asked and
        // said no from one that was not asked.
        ++backKeys;
        return takesBackKey;
    }
};

// Overrides just the covel id and inherits the rest of the service from the null one.
class FakeCovelService final : public Services::NullCovelService {
public:
    std::string CurrentCovelBundleId() const override { return kOwnCovel; }
};

// Stands for a loaded picture. The loader function registered in SetUpPacks makes one without
// looking at the file, so the reply body "PNG" need not be a real image.
class PngAsset : public Engine::Object {};

// The game scene's screens as the scene builds them: the canvas root with its map animations, the scrolls
// and the load animations, the slot screen with a slot controller, the build and map containers, and the
// attack and loot containers (a raid feature on each, and the tutorial's attack and loot features), with
// the transition manager below the root. Asset packs come from a fake HTTP transport once InitPacks ran.
class TransitionManagerTest : public ::testing::Test {
protected:
    TransitionManagerTest() {
        // The screen size is static state that the route test changes, so it is set again for each
        // test; otherwise a row run at 541 could change the path taken by the next test.
        Engine::Screen::SetSize(540, 960);
        SetUpPacks();
        Transitions::RegisterTransitionTemplates();
        BuildScene();
        h.Tick();
    }
    ~TransitionManagerTest() override {
        // Puts back the static state SetUpPacks and the tests have touched: the loader's instance,
        // its environment and the current covel. The next test then starts without this one's
        // packs.
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
        // The client is declared after the harness and so is destroyed before it. The handler that
        // polls the client has to go first, while both still exist.
        h.engine().RemovePhaseHandler(pollId);
        // With an error code, remove_all reports a failure instead of throwing, and an exception
        // must not leave a destructor.
        std::error_code ec;
        fs::remove_all(packRoot, ec);
    }

    // Prepares the loader but does not initialise it. A test that skips InitPacks therefore runs
    // with a loader that has no manifest, which the preparation failures rely on.
    void SetUpPacks() {
        auto transport = std::make_unique<Engine::FakeHttpTransport>();
        // Taken before the transport is moved into the client. The client owns it from then on, so
        // this pointer is valid just as long as the client is.
        http = transport.get();
        client = std::make_unique<Engine::HttpClient>(std::move(transport));
        pollId = Engine::InstallHttpPolling(h.engine(), *client);
        types.RegisterFileLoader(
            ".png", [](const std::string&, const std::string&) { return std::make_shared<PngAsset>(); });
        AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry::Shared());
        h.resources->Add("AssetLoader.json",
                         R"({"$type": "AssetLoader", "assetLoaderConfig": {"environment": 3,
                             "url": ")" +
                             kPackBase + R"("}})");
        // mkdtemp writes the unique name over the X characters, so it needs a writable buffer and
        // pattern holds the real path afterwards. A directory of its own keeps one test's cache
        // out of another's.
        std::string pattern = (fs::temp_directory_path() / "tovu-screens-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        packRoot = pattern;
        // Drops any instance left from before, so that the one InitPacks asks for is made after
        // the new environment is in place.
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment(
            {client.get(), packRoot / "cache", packRoot / "shipped", &h.engine(), &types});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
    }

    // The loader knows the buildings packs of `covels` and serves each once.
    void InitPacks(const std::vector<std::string>& covels = {kOwnCovel, kTargetCovel}) {
        // Builds the manifest text by hand. For own and target it ends as {"own/buildings":
        // "1","target/buildings": "1"}.
        std::string manifest = "{";
        for (const auto& covel : covels) {
            // The text is one character long, the opening brace, until the first entry is written.
            // A size above 1 therefore means that a comma is needed.
            manifest += std::string(manifest.size() > 1 ? "," : "") + "\"" + covel + "/buildings\": \"1\"";
            const std::string pack = kPackBase + "/" + covel + "/buildings";
            http->EnqueueReply(Engine::HttpMethod::Get, pack + "/a.png", 200, "PNG");
            http->EnqueueReply(Engine::HttpMethod::Get, pack + "/index.json", 200,
                               R"({"assets": [{"name": "a", "file": "a.png"}]})");
        }
        manifest += "}";
        http->EnqueueReply(Engine::HttpMethod::Get, kPackBase + "/manifest.json", 200, manifest);
        // The replies above are queued before this call, since the loader's requests are answered
        // from them while the harness runs frames.
        auto ready = AssetLoader::Instance()->Initialize(false, "");
        h.RunUntil([&] { return !ready.IsPending(); }, 1);
        // An ASSERT in a helper returns from the helper alone. The test that called it goes on,
        // already marked as failed.
        ASSERT_TRUE(ready.IsResolved());
    }

    void BuildScene() {
        // The scope lasts to the end of the function, so the objects below, and the services
        // assigned to the manager after it is added, are in place before it closes.
        Engine::SceneManager::BuildScope build(h.scenes());
        root = GameObject::Create("GameSceneRoot", h.scene());
        // The fixture does not assign the manager's gameSceneRoot. The wake-up test expects the
        // manager to have found this object by itself.
        root->set_tag(TransitionManager::kGameSceneRootTag);
        canvas = Testing::MakeCanvasRoot(root->transform(), sound);
        transitions = Transitions::BuildScreenTransitions(canvas.object->transform());

        GameObject* slotRoot = transitions.scroll.slotRoot->gameObject();
        slotContainer = slotRoot->AddComponent<Slot::SlotContainer>();
        GameObject* slotObject = GameObject::CreateUI("SlotController", slotRoot->transform());
        slotController = slotObject->AddComponent<Slot::SlotController>();
        slotController->isSpinning = std::make_shared<Core::BoolVar>();
        slotController->autoSpin = std::make_shared<Core::BoolVar>();
        GameObject* mask = GameObject::CreateUI("DarkMask", slotObject->transform());
        darkMask = mask->AddComponent<UI::UIAnimatedItem>();
        // Hidden from the start, so a mask that is visible at the moment of a switch was shown by
        // the transition under test.
        mask->SetActive(false);
        slotController->darkMask = Engine::Ref<UI::UIAnimatedItem>(darkMask);
        slotContainer->slotController = Engine::Ref<Engine::Behaviour>(slotController);
        // The slot, build and map screens start inactive. One that is active after a request was
        // therefore switched on by the manager or by EnterBuild.
        slotRoot->SetActive(false);

        buildScreen = transitions.scroll.buildContainer->gameObject()->AddComponent<BuildScreen>();
        buildScreen->gameObject()->SetActive(false);
        mapScreen =
            GameObject::CreateUI("MapContainer", canvas.object->transform())->AddComponent<MapScreen>();
        mapScreen->gameObject()->SetActive(false);
        // Two features share this container, and the loot container below is laid out the same
        // way. The raid requests name their RaidScreen explicitly, while the manager's own
        // attackContainer has to come out as the AttackScreen although the RaidScreen was added
        // first.
        GameObject* attackObject = transitions.superScroll.attackContainer->gameObject();
        attackRaid = attackObject->AddComponent<RaidScreen>();
        attackScreen = attackObject->AddComponent<AttackScreen>();
        GameObject* lootObject = transitions.superScroll.lootContainer->gameObject();
        lootRaid = lootObject->AddComponent<RaidScreen>();
        lootScreen = lootObject->AddComponent<LootScreen>();

        manager =
            GameObject::Create("TransitionManager", root->transform())->AddComponent<TransitionManager>();
        // The fixture keeps its own shared pointers to these objects, so a test reads the very
        // state the manager writes and hears the events it raises.
        manager->screenState = screenState;
        manager->pendingActionsCount = pending;
        manager->userModel = user;
        manager->soundService = sound;
        manager->covelService = std::make_shared<FakeCovelService>();
        manager->startSwitchScreenEvent = startSwitch;
        manager->toggleTopBarEvent = toggleTopBar;
        user->displayName->value = "Me";
        user->profileImageUrl->value = "https://pictures.test/me.png";

        // Runs at the moment of the switch, the one time at which the order of animation and
        // switch can be observed. The three flags are overwritten by each change, so they describe
        // the latest one; Forget leaves them as they are.
        screenState->ScreenChangedEvent.Add([this](const std::string& from, const std::string& to) {
            changes.push_back(from + ">" + to);
            switchedWhileLoadAnimationRan = transitions.featureTransition->transitionView.IsAlive();
            maskShownAtSwitch = darkMask->Visible();
            switchedWhileSuperScreenShown =
                transitions.superScroll.superContainer->gameObject()->activeSelf();
        });
        // any_cast throws on a payload of another type, so an event raised with the wrong data
        // does not pass unnoticed.
        startSwitch->RegisterListener(
            [this](const std::any& arg) { switches.push_back(std::any_cast<SwitchScreenEventData>(arg)); });
        toggleTopBar->RegisterListener(
            [this](const std::any& arg) { toggles.push_back(std::any_cast<bool>(arg)); });
    }

    // The default bundle is one InitPacks serves. A test that wants a target without a pack passes
    // another id, such as "unknown". The name and the picture address are looked up again in the
    // load animation.
    RaidData Raid(const std::string& bundleId = kTargetCovel) const {
        Target target;
        target.displayName = "Rival";
        target.profileImageUrl = "https://pictures.test/rival.png";
        return RaidData{bundleId, target};
    }

    // What the flow manager does before it asks for the build screen.
    void EnterBuild() {
        // Activates the object and enters the feature before the request, so the build screen is
        // ready when the manager scrolls to it. The route test counts one activation from here to
        // the end of the route.
        buildScreen->gameObject()->SetActive(true);
        buildScreen->Enter(Data::BuildData{}, true);
    }

    // Brings the manager to `state` by the shortest way, then forgets what was recorded on the way.
    void GoTo(const std::string& state) {
        // The fixture starts at "none", from where the reels, the build screen and the map are
        // reached without an animation. That is why no frame is run here before the state is
        // checked. A name without a screen, such as "Loading", is written straight into the state,
        // and "none" needs no step.
        if (state == "slot") {
            manager->RequestReels();
        } else if (state == "build") {
            EnterBuild();
            manager->RequestBuild();
        } else if (state == "map") {
            manager->RequestMap(Covel::MapData{Covel::MapMode::Browse, "c1"});
        } else if (state != "none") {
            manager->set_ScreenState(state);
        }
        ASSERT_EQ(manager->ScreenState(), state);
        Forget();
    }
    // Clears the event records and the counters of the build and map screens. The raid features'
    // counters are left alone, as GoTo does not run those features.
    void Forget() {
        changes.clear();
        switches.clear();
        toggles.clear();
        sound->played.clear();
        buildScreen->activations = buildScreen->disposals = 0;
        mapScreen->activations = mapScreen->disposals = 0;
    }

    // Frames until `done` holds, at most `seconds`; the highest pending-actions count on the way.
    int RunUntil(const std::function<bool()>& done, double seconds = 10) {
        // Starts from the present count, so a rise made synchronously by the request, before the
        // first frame, is included in the result.
        int highest = pending->value;
        const int frames = static_cast<int>(seconds / Engine::EngineHarness::kFrame);
        // The condition is tested before each frame, so one that already holds costs no frame.
        // Reaching the time limit is not reported as a failure: callers have to check the outcome
        // themselves. A condition that is constantly false simply lets the given time pass.
        for (int i = 0; i < frames && !done(); ++i) {
            h.Tick();
            highest = std::max(highest, pending->value);
        }
        return highest;
    }

    static void ExpectFailure(const Promise<>& p) {
        // Checked with ASSERT so that the error is read just when there is a rejection to read it
        // from.
        ASSERT_TRUE(p.IsRejected());
        EXPECT_NE(p.error(), nullptr);
    }

    // Before the harness, so that components writing to it go first.
    std::vector<std::string> lifecycle;
    Engine::EngineHarness h;
    Engine::FakeHttpTransport* http = nullptr;
    std::unique_ptr<Engine::HttpClient> client;
    Engine::Engine::HandlerId pollId = 0;
    // A registry of this fixture's own, so the .png loader is not added to the shared one.
    Engine::AssetTypeRegistry types;
    fs::path packRoot;

    std::shared_ptr<Testing::RecordingSoundService> sound =
        std::make_shared<Testing::RecordingSoundService>();
    std::shared_ptr<User::ScreenStateData> screenState = std::make_shared<User::ScreenStateData>();
    std::shared_ptr<Core::CounterVar> pending = std::make_shared<Core::CounterVar>();
    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    std::shared_ptr<Core::Events::GameEventArg> startSwitch = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBar = std::make_shared<Core::Events::GameEventArg>();

    // These raw pointers do not own anything; the objects belong to the scene. A test that
    // destroys an object must not use the pointers to it or to its components afterwards.
    GameObject* root = nullptr;
    CanvasRoot canvas;
    Transitions::ScreenTransitions transitions;
    Slot::SlotContainer* slotContainer = nullptr;
    Slot::SlotController* slotController = nullptr;
    UI::UIAnimatedItem* darkMask = nullptr;
    BuildScreen* buildScreen = nullptr;
    MapScreen* mapScreen = nullptr;
    RaidScreen* attackRaid = nullptr;
    RaidScreen* lootRaid = nullptr;
    AttackScreen* attackScreen = nullptr;
    LootScreen* lootScreen = nullptr;
    TransitionManager* manager = nullptr;

    // Entries have the form "slot>build", the state left and the state entered, in the order of
    // the switches.
    std::vector<std::string> changes;
    std::vector<SwitchScreenEventData> switches;
    std::vector<bool> toggles;
    bool switchedWhileLoadAnimationRan = false;
    bool switchedWhileSuperScreenShown = false;
    bool maskShownAtSwitch = false;
};

// The fixture assigns services and events to the manager but none of the fields checked here, so
// the test covers the search that the manager makes when it wakes.
TEST_F(TransitionManagerTest, OnWakeItStartsAtNoneAndFindsTheScreensBelowTheTaggedRoot) {
    EXPECT_EQ(manager->ScreenState(), "none");
    EXPECT_EQ(manager->gameSceneRoot.Get(), root);
    EXPECT_EQ(manager->transitionAnimator.Get(), canvas.transition);
    EXPECT_EQ(manager->scrollTransition.Get(), transitions.scroll.scroll);
    EXPECT_EQ(manager->superScrollTransition.Get(), transitions.superScroll.superScroll);
    EXPECT_EQ(manager->featureTransitionController.Get(), transitions.featureTransition);
    EXPECT_EQ(manager->slotsController.Get(), slotController);
    EXPECT_EQ(manager->slotContainer.Get(), slotContainer);
    EXPECT_EQ(manager->buildContainer.Get(), buildScreen);
    EXPECT_EQ(manager->mapContainer.Get(), mapScreen);
    EXPECT_EQ(manager->attackContainer.Get(), attackScreen);
    EXPECT_EQ(manager->lootContainer.Get(), lootScreen);
    // There is no current screen until the first switch, which is also the case "NoScreenYet" of
    // the back key tests.
    EXPECT_EQ(manager->currentScreen.Get(), nullptr);
}

// ---- Every route of the screen-state table.

enum class Request { Reels, Build, Map, Attack, Loot, SuperAttack, SuperLoot };
// Names the way a route is expected to take. The route test picks its checks by this value: which
// sound and events belong to it, and whether the state may change before the first frame.
enum class Path { Scroll, CanvasAnimation, Direct, Nothing, LoadAnimation, SuperScroll };

// One row of the table: where the manager stands, what is asked of it, and what must be true on
// arrival.
struct RouteCase {
    const char* name;
    const char* from;
    Request request;
    int screenWidth;  // of a 960 high screen: 540 is exactly 9:16
    Path path;
    const char* to;
    // The highest count seen while the route runs. It is 1 for the two scrolls between the slot
    // and the build screen and 0 for the other rows; at the end it must be 0 again in each case.
    int pendingDuringTheRoute;
    const char* disposed;  // the screen left behind and disposed, if any
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// message instead of the bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class TransitionManagerRouteTest : public TransitionManagerTest,
                                   public ::testing::WithParamInterface<RouteCase> {
protected:
    // Translates a state name into the component expected as the current screen. Names other than
    // the first three fall through to the raid feature of the request, since two features share
    // each raid container and the name alone would not tell them apart.
    Engine::Component* ScreenOf(const std::string& state, Request request) const {
        if (state == "slot") {
            return slotContainer;
        }
        if (state == "build") {
            return buildScreen;
        }
        if (state == "map") {
            return mapScreen;
        }
        return Raider(request);
    }
    // Returns null for the reels, build and map requests. The route test uses that null to know
    // that no raid is involved.
    RaidScreen* Raider(Request request) const {
        switch (request) {
            case Request::Attack:
            case Request::SuperAttack:
                return attackRaid;
            case Request::Loot:
            case Request::SuperLoot:
                return lootRaid;
            default:
                return nullptr;
        }
    }

    Rewards rewards;
    std::optional<Covel::MapResultData> mapResult;
};

TEST_P(TransitionManagerRouteTest, TakesItsPathToItsScreen) {
    const RouteCase& c = GetParam();
    // Done for each row, although just the raid rows check the packs, so the rows share one setup.
    InitPacks();
    Engine::Screen::SetSize(c.screenWidth, 960);
    GoTo(c.from);
    // For a start in "build", GoTo has already entered the screen. Entering it again would disturb
    // the row that expects a second request to do nothing.
    if (c.request == Request::Build && std::string(c.from) != "build") {
        EnterBuild();
    }

    // The map and raid requests carry a result. Their Then callbacks store it and leave a promise
    // without a value, so one variable can hold any of the five kinds of request.
    Promise<> done;
    switch (c.request) {
        case Request::Reels:
            done = manager->RequestReels();
            break;
        case Request::Build:
            done = manager->RequestBuild();
            break;
        case Request::Map:
            done = manager->RequestMap(Covel::MapData{Covel::MapMode::Transition, "c2"})
                       .Then([this](const Covel::MapResultData& r) { mapResult = r; });
            break;
        case Request::Attack:
        case Request::Loot:
            done = manager->RequestFeature(Raid(), Raider(c.request), c.to).Then([this](const Rewards& r) {
                rewards = r;
            });
            break;
        case Request::SuperAttack:
        case Request::SuperLoot:
            done =
                manager->RequestSuperFeature(Raid(), Raider(c.request), c.to).Then([this](const Rewards& r) {
                    rewards = r;
                });
            break;
    }
    // Both values are taken before any frame runs. They separate what the request did
    // synchronously from what followed during an animation.
    const bool settledAtOnce = !done.IsPending();
    const std::string stateAtOnce = manager->ScreenState();

    // A map or a feature runs until its player leaves it; the route ends when it is active.
    RaidScreen* raider = Raider(c.request);
    auto routeEnded = [&] {
        if (raider != nullptr) {
            return raider->activations > 0;
        }
        if (c.request == Request::Map) {
            return mapScreen->activations > 0;
        }
        return !done.IsPending();
    };
    const int highestPending = RunUntil(routeEnded);
    // RunUntil also returns when its time is up, so the condition is asserted before anything is
    // concluded from the arrival.
    ASSERT_TRUE(routeEnded());
    EXPECT_EQ(highestPending, c.pendingDuringTheRoute);
    EXPECT_EQ(pending->value, 0);
    EXPECT_EQ(manager->ScreenState(), c.to);
    EXPECT_EQ(manager->currentScreen.Get(), ScreenOf(c.to, c.request));
    EXPECT_TRUE(ScreenOf(c.to, c.request)->gameObject()->activeInHierarchy());

    switch (c.path) {
        case Path::Scroll:
            EXPECT_FALSE(settledAtOnce);
            EXPECT_EQ(stateAtOnce, c.from);  // the state follows at the end of the scroll
            // Raised before the switch: it carries the name being left.
            EXPECT_THAT(switches, ElementsAre(SwitchScreenEventData{c.from, c.to}));
            EXPECT_THAT(sound->played, ElementsAre("transition_reels_covel"));
            EXPECT_TRUE(toggles.empty());
            break;
        case Path::CanvasAnimation:
            EXPECT_FALSE(settledAtOnce);
            // The top bar is told to go away and then to come back, and this path raises no switch
            // event.
            EXPECT_THAT(toggles, ElementsAre(false, true));
            EXPECT_THAT(sound->played, ElementsAre("transition_map_to_slots"));
            EXPECT_TRUE(switches.empty());
            break;
        case Path::Direct:
            EXPECT_EQ(stateAtOnce, c.to);
            // A direct map request has already switched the state, yet its promise waits for the
            // player to leave the map, so it is exempt from settling at once.
            EXPECT_TRUE(settledAtOnce || c.request == Request::Map);
            EXPECT_TRUE(sound->played.empty());
            EXPECT_TRUE(toggles.empty());
            EXPECT_TRUE(switches.empty());
            break;
        case Path::Nothing:
            EXPECT_TRUE(settledAtOnce);
            // The state is "build" before and after this request, so the name alone would prove
            // nothing. The empty record shows that no switch took place.
            EXPECT_TRUE(changes.empty());
            EXPECT_EQ(buildScreen->activations, 0);
            break;
        case Path::LoadAnimation:
            // The state must not change with the request itself. It changes later, with the load
            // animation on show and the dark mask over the slot.
            EXPECT_EQ(stateAtOnce, c.from);
            EXPECT_TRUE(switchedWhileLoadAnimationRan);
            EXPECT_TRUE(maskShownAtSwitch);
            EXPECT_FALSE(transitions.featureTransition->gameObject()->activeSelf());  // cleaned up
            EXPECT_EQ(CovelAssetsService::CurrentCovelBundleId(), std::optional<std::string>(kTargetCovel));
            break;
        case Path::SuperScroll:
            // As with the load animation, the switch comes later, but it is hidden by the super
            // screen instead, so the dark mask has to stay off.
            EXPECT_EQ(stateAtOnce, c.from);
            EXPECT_TRUE(switchedWhileSuperScreenShown);
            EXPECT_FALSE(maskShownAtSwitch);
            EXPECT_EQ(CovelAssetsService::CurrentCovelBundleId(), std::optional<std::string>(kTargetCovel));
            break;
    }
    // Without a switch the previous state is still the one from before GoTo: for build in build it
    // is "none", not "build".
    if (c.path != Path::Nothing) {
        EXPECT_EQ(manager->PreviousState(), c.from);
    }
    if (c.request == Request::Build) {
        EXPECT_EQ(buildScreen->activations, c.path == Path::Nothing ? 0 : 1);
    }
    const std::string disposed = c.disposed;
    // An empty name in the row means that neither screen may be disposed. When the slot is left,
    // there is nothing to count.
    EXPECT_EQ(buildScreen->disposals, disposed == "build" ? 1 : 0);
    EXPECT_EQ(mapScreen->disposals, disposed == "map" ? 1 : 0);

    // The player leaves the map or the feature: its result is the request's.
    if (c.request == Request::Map) {
        // The extra parentheses keep the comma inside the braces from being read by the
        // preprocessor as a separator of macro arguments.
        EXPECT_TRUE(mapScreen->Input() == (Covel::MapData{Covel::MapMode::Transition, "c2"}));
        EXPECT_FALSE(mapScreen->loadedWaiting);
        mapScreen->Finish({Covel::MapResultType::Covel, "c3"});
        ASSERT_TRUE(done.IsResolved());
        EXPECT_TRUE(mapResult == (Covel::MapResultData{Covel::MapResultType::Covel, "c3"}));
    }
    if (raider != nullptr) {
        // A raid is entered with its activation held back until the transition is over, while the
        // map above is entered without waiting.
        EXPECT_TRUE(raider->loadedWaiting);
        EXPECT_EQ(raider->Input().bundleId, kTargetCovel);
        // Arriving on the screen does not settle a raid request; the feature's own result does,
        // which is why Finish comes between this check and the next.
        EXPECT_TRUE(done.IsPending());
        raider->Finish(Rewards::value_type::CreateMockRewards(500, 3));
        ASSERT_TRUE(done.IsResolved());
        EXPECT_EQ(rewards.size(), 2u);
        EXPECT_EQ(raider->disposals, 1);
        EXPECT_EQ(raider->activations, 1);
    }
    EXPECT_TRUE(h.UnhandledReports().empty());
}

// The limit is 9 / 16 = 0.5625. A width of 540 gives 540 / 960 = 0.5625, right on it, and 541
// gives about 0.5635, just past it.
constexpr int kNarrow = 540;  // exactly 9:16: the map animations play
constexpr int kWide = 541;    // a hair wider: they are skipped

// The row names become part of the test names, so they have to be unique and made of letters and
// digits. The map rows come in pairs that differ in nothing but the width, to pin down the limit
// on both sides.
INSTANTIATE_TEST_SUITE_P(
    ScreenStates, TransitionManagerRouteTest,
    ::testing::Values(
        RouteCase{"BuildToReelsScrolls", "build", Request::Reels, kNarrow, Path::Scroll, "slot", 1, "build"},
        RouteCase{"MapToReelsAnimatesAtExactlyNineBySixteen", "map", Request::Reels, kNarrow,
                  Path::CanvasAnimation, "slot", 0, "map"},
        RouteCase{"MapToReelsIsDirectOnAWiderScreen", "map", Request::Reels, kWide, Path::Direct, "slot", 0,
                  "map"},
        RouteCase{"NoneToReelsIsDirect", "none", Request::Reels, kNarrow, Path::Direct, "slot", 0, ""},
        RouteCase{"LoadingToReelsIsDirect", "Loading", Request::Reels, kNarrow, Path::Direct, "slot", 0, ""},
        RouteCase{"SlotToBuildScrolls", "slot", Request::Build, kNarrow, Path::Scroll, "build", 1, ""},
        RouteCase{"MapToBuildAnimatesAtExactlyNineBySixteen", "map", Request::Build, kNarrow,
                  Path::CanvasAnimation, "build", 0, "map"},
        RouteCase{"MapToBuildIsDirectOnAWiderScreen", "map", Request::Build, kWide, Path::Direct, "build", 0,
                  "map"},
        RouteCase{"BuildInBuildResolvesAtOnceAndDoesNothing", "build", Request::Build, kNarrow, Path::Nothing,
                  "build", 0, ""},
        RouteCase{"NoneToBuildIsDirect", "none", Request::Build, kNarrow, Path::Direct, "build", 0, ""},
        RouteCase{"SlotToMapIsDirect", "slot", Request::Map, kNarrow, Path::Direct, "map", 0, ""},
        RouteCase{"BuildToMapIsDirectAndDisposesTheBuildScreen", "build", Request::Map, kNarrow, Path::Direct,
                  "map", 0, "build"},
        RouteCase{"SlotToAttackBehindTheLoadAnimation", "slot", Request::Attack, kNarrow, Path::LoadAnimation,
                  "attack", 0, ""},
        RouteCase{"SlotToLootBehindTheLoadAnimation", "slot", Request::Loot, kNarrow, Path::LoadAnimation,
                  "loot", 0, ""},
        RouteCase{"SlotToSuperAttackBehindTheSuperScroll", "slot", Request::SuperAttack, kNarrow,
                  Path::SuperScroll, "attack", 0, ""},
        RouteCase{"SlotToSuperLootBehindTheSuperScroll", "slot", Request::SuperLoot, kNarrow,
                  Path::SuperScroll, "loot", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Edge cases of the plain requests.

TEST_F(TransitionManagerTest, ReelsInTheSlotSwitchTheSlotContainerOffAndOnAndKeepSlotBothWays) {
    GoTo("slot");
    // Added once the slot is shown and told not to record updates. The list is cleared right
    // after, so that it holds just what the second request causes.
    slotContainer->gameObject()->AddComponent<Engine::LifecycleRecorder>(lifecycle, "slot")->recordUpdate =
        false;
    lifecycle.clear();

    auto done = manager->RequestReels();
    EXPECT_TRUE(done.IsResolved());
    // The container is switched off and on again within the call, in that order, and a change from
    // "slot" to "slot" is still announced.
    EXPECT_THAT(lifecycle, ElementsAre("slot.OnDisable", "slot.OnEnable"));
    EXPECT_THAT(changes, ElementsAre("slot>slot"));
    EXPECT_EQ(manager->ScreenState(), "slot");
    EXPECT_EQ(manager->PreviousState(), "slot");
    EXPECT_TRUE(slotContainer->gameObject()->activeSelf());
}

// The last argument of SwitchState decides whether the screen being left is hidden. The first call
// leaves the slot active beside the build screen; the second hides the build screen, which is the
// current one by then.
TEST_F(TransitionManagerTest, SwitchStateCanLeaveTheCurrentScreenShown) {
    GoTo("slot");
    manager->SwitchState(buildScreen, "build", false);
    EXPECT_TRUE(slotContainer->gameObject()->activeSelf());
    EXPECT_TRUE(buildScreen->gameObject()->activeSelf());
    manager->SwitchState(mapScreen, "map", true);
    EXPECT_FALSE(buildScreen->gameObject()->activeSelf());
    EXPECT_THAT(changes, ElementsAre("slot>build", "build>map"));
}

// "store" has no screen in this scene, which shows that the accessors work on the shared state
// alone. Going back is announced as a change like any other, here "store>none".
TEST_F(TransitionManagerTest, TheAccessorsAreThoseOfTheSharedScreenState) {
    Forget();
    manager->set_ScreenState("store");
    EXPECT_EQ(screenState->Value(), "store");
    EXPECT_EQ(manager->PreviousState(), "none");
    manager->SetPreviousState();
    EXPECT_EQ(manager->ScreenState(), "none");
    EXPECT_THAT(changes, ElementsAre("none>store", "store>none"));
}

struct BackKeyCase {
    const char* name;
    const char* screen;  // "" for none
    // True in the rows where the map is not shown, so the expected false can come only from the
    // map not having been asked.
    bool mapTakesIt;
    bool expected;
};

class TransitionManagerBackKeyTest : public TransitionManagerTest,
                                     public ::testing::WithParamInterface<BackKeyCase> {};

// The manager passes the key to the screen it currently shows and answers false when there is none
// or when that screen has no handler.
TEST_P(TransitionManagerBackKeyTest, TheCurrentScreenAnswersTheBackKey) {
    const BackKeyCase& c = GetParam();
    mapScreen->takesBackKey = c.mapTakesIt;
    if (std::string(c.screen) == "map") {
        GoTo("map");
    } else if (std::string(c.screen) == "slot") {
        GoTo("slot");
    }
    EXPECT_EQ(manager->HandleBackButton(), c.expected);
    EXPECT_EQ(mapScreen->backKeys, std::string(c.screen) == "map" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, TransitionManagerBackKeyTest,
                         ::testing::Values(BackKeyCase{"NoScreenYet", "", true, false},
                                           BackKeyCase{"MapTakesIt", "map", true, true},
                                           BackKeyCase{"MapLetsItGo", "map", false, false},
                                           BackKeyCase{"ScreenWithoutAHandler", "slot", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The tutorial's pieces.

struct ScrollAloneCase {
    const char* name;
    const char* from;
    // Picks the direction, and with it whether the build screen has to be entered before the
    // scroll.
    bool toBuild;
    const char* target;
};

class TransitionManagerScrollAloneTest : public TransitionManagerTest,
                                         public ::testing::WithParamInterface<ScrollAloneCase> {};

// The same event and sound as in the full request, but the state, its change event and the pending
// count must stay untouched. Whoever calls these methods has to make the switch separately.
TEST_P(TransitionManagerScrollAloneTest, ScrollsWithoutSwitchingTheScreenState) {
    const ScrollAloneCase& c = GetParam();
    GoTo(c.from);
    if (c.toBuild) {
        EnterBuild();
    }
    auto done = c.toBuild ? manager->TransitionFromSlotToBuild() : manager->TransitionFromBuildToReels();
    EXPECT_THAT(switches, ElementsAre(SwitchScreenEventData{c.from, c.target}));
    EXPECT_THAT(sound->played, ElementsAre("transition_reels_covel"));
    const int highest = RunUntil([&] { return !done.IsPending(); });
    EXPECT_TRUE(done.IsResolved());
    // The full request between the same two screens reaches 1 here; the scroll alone must not
    // raise the counter.
    EXPECT_EQ(highest, 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(manager->ScreenState(), c.from);
}

INSTANTIATE_TEST_SUITE_P(Scrolls, TransitionManagerScrollAloneTest,
                         ::testing::Values(ScrollAloneCase{"SlotToBuild", "slot", true, "build"},
                                           ScrollAloneCase{"BuildToReels", "build", false, "slot"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StagedCase {
    const char* name;
    bool attack;
    const char* state;
};

class TransitionManagerStagedTest : public TransitionManagerTest,
                                    public ::testing::WithParamInterface<StagedCase> {};

// The animation runs in two calls. The first plays up to a point where it holds and its promise
// resolves with the state unchanged; the second runs the given action, makes the switch and plays
// the rest.
TEST_P(TransitionManagerStagedTest, HoldsThenSwitchesAtTheTransitionPoint) {
    const StagedCase& c = GetParam();
    GoTo("slot");
    Transitions::TransitionData players{"https://a", "https://b", "A", "B"};
    auto held = c.attack ? manager->StartAttackTransitionAnimation(players)
                         : manager->StartLootTransitionAnimation(players);
    RunUntil([&] { return !held.IsPending(); });
    ASSERT_TRUE(held.IsResolved());
    EXPECT_TRUE(changes.empty());

    bool actionRan = false;
    std::string stateAtAction;
    // Stores the state as seen from inside the action, since the order of action and switch could
    // not be told from the final state.
    auto action = [&] {
        actionRan = true;
        stateAtAction = manager->ScreenState();
    };
    auto ended = c.attack ? manager->EndAttackTransitionAnimation(action)
                          : manager->EndALootTransitionAnimation(action);
    RunUntil([&] { return !ended.IsPending(); });
    ASSERT_TRUE(ended.IsResolved());
    EXPECT_TRUE(actionRan);
    EXPECT_EQ(stateAtAction, "slot");  // the action runs first, then the switch
    EXPECT_EQ(manager->ScreenState(), c.state);
    EXPECT_TRUE(switchedWhileLoadAnimationRan);
    // The two screen types have no common type for the conditional operator to choose, so one side
    // is cast to the shared base. Here the expected screen is the manager's own feature, not the
    // raid on the same container.
    Engine::Component* screen = c.attack ? static_cast<Engine::Component*>(attackScreen) : lootScreen;
    EXPECT_EQ(manager->currentScreen.Get(), screen);
}

INSTANTIATE_TEST_SUITE_P(Features, TransitionManagerStagedTest,
                         ::testing::Values(StagedCase{"Attack", true, "attack"},
                                           StagedCase{"Loot", false, "loot"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Failures.

struct FailedScrollCase {
    const char* name;
    const char* from;
    Request request;
};

class TransitionManagerFailedScrollTest : public TransitionManagerTest,
                                          public ::testing::WithParamInterface<FailedScrollCase> {};

// Breaks a scroll that is already under way. In both directions the manager has to give up its
// pending count and end on the slot, even when the scroll began on the build screen.
TEST_P(TransitionManagerFailedScrollTest, ReleasesTheCounterAndReturnsToTheSlot) {
    const FailedScrollCase& c = GetParam();
    GoTo(c.from);
    if (c.request == Request::Build) {
        EnterBuild();
    }
    Promise<> done = c.request == Request::Build ? manager->RequestBuild() : manager->RequestReels();
    // The scroll loses its build screen half way.
    RunUntil([] { return false; }, 0.3);
    // Shows that the count really was held during the scroll, so that the 0 below means it was
    // released.
    EXPECT_EQ(pending->value, 1);
    // The build screen component sits on this object and goes with it, so the checks below do not
    // touch buildScreen.
    Engine::DestroyImmediate(transitions.scroll.buildContainer->gameObject());
    RunUntil([&] { return !done.IsPending(); }, 2);

    ExpectFailure(done);
    EXPECT_EQ(pending->value, 0);
    EXPECT_EQ(manager->ScreenState(), "slot");
    EXPECT_EQ(manager->currentScreen.Get(), slotContainer);
    EXPECT_TRUE(slotContainer->gameObject()->activeInHierarchy());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

INSTANTIATE_TEST_SUITE_P(Directions, TransitionManagerFailedScrollTest,
                         ::testing::Values(FailedScrollCase{"SlotToBuild", "slot", Request::Build},
                                           FailedScrollCase{"BuildToReels", "build", Request::Reels}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the failure comes before the first frame. The promise is already rejected when the request
// returns, and no frame is run before the checks.
TEST_F(TransitionManagerTest, AScrollThatCannotStartReleasesTheCounterAtOnce) {
    GoTo("slot");
    EnterBuild();
    transitions.scroll.scroll->animationData = nullptr;
    auto done = manager->RequestBuild();
    ExpectFailure(done);
    EXPECT_EQ(pending->value, 0);
    EXPECT_EQ(manager->ScreenState(), "slot");
    // EnterBuild had switched this object on, so the manager must have switched it off again after
    // the failure.
    EXPECT_FALSE(buildScreen->gameObject()->activeSelf());
    EXPECT_EQ(buildScreen->activations, 0);
}

struct PreparationCase {
    const char* name;
    // When false, InitPacks is not called and the loader is left without a manifest.
    bool packs;            // the loader knows the packs
    bool loadAnimationOk;  // the load animation's template is there
};

class TransitionManagerPreparationTest : public TransitionManagerTest,
                                         public ::testing::WithParamInterface<PreparationCase> {};

// Before the switch, either the packs or the load animation can fail. Both must reject the
// request, leave the raid feature unentered and take the load animation away, so the player stays
// on the slot.
TEST_P(TransitionManagerPreparationTest, AFailureBeforeTheSwitchNeverLeavesTheSlotScreen) {
    const PreparationCase& c = GetParam();
    if (c.packs) {
        InitPacks();
    }
    if (!c.loadAnimationOk) {
        // Points at a path for which no template is registered, so the packs load and the
        // animation is what fails.
        transitions.featureTransition->attackAnimationTemplatePath = "Transitions/Nowhere";
    }
    GoTo("slot");
    auto done = manager->RequestFeature(Raid(), attackRaid, "attack");
    RunUntil([&] { return !done.IsPending(); }, 3);

    ASSERT_TRUE(done.IsRejected());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(manager->ScreenState(), "slot");
    EXPECT_EQ(attackRaid->loads, 0);  // never entered
    EXPECT_FALSE(transitions.featureTransition->gameObject()->activeSelf());
    EXPECT_FALSE(transitions.featureTransition->transitionView.IsAlive());
    // Runs on for another second, so that a switch made late by a step still under way would be
    // caught.
    RunUntil([] { return false; }, 1);
    EXPECT_TRUE(changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Failures, TransitionManagerPreparationTest,
                         ::testing::Values(PreparationCase{"BuildingsPackFails", false, true},
                                           PreparationCase{"LoadAnimationFails", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransitionManagerTest, ATargetCovelWithoutPackFallsBackToThePlayersOwnCovel) {
    // The manifest lists just the player's own covel, so "unknown" cannot be found in it. The raid
    // must still go ahead, with the current bundle set to "own".
    InitPacks({kOwnCovel});
    GoTo("slot");
    auto done = manager->RequestFeature(Raid("unknown"), attackRaid, "attack");
    RunUntil([&] { return attackRaid->activations > 0; });
    EXPECT_EQ(manager->ScreenState(), "attack");
    EXPECT_EQ(CovelAssetsService::CurrentCovelBundleId(), std::optional<std::string>(kOwnCovel));
    // An empty set of rewards is a valid result and resolves the request like any other.
    attackRaid->Finish({});
    EXPECT_TRUE(done.IsResolved());
}

TEST_F(TransitionManagerTest, TheLoadAnimationShowsBothPlayers) {
    InitPacks();
    GoTo("slot");
    manager->RequestFeature(Raid(), attackRaid, "attack");
    // The view exists for part of the transition only, so the test stops at the first frame on
    // which it is alive and inspects it there.
    RunUntil([&] { return transitions.featureTransition->transitionView.IsAlive(); }, 1);
    ASSERT_TRUE(transitions.featureTransition->transitionView.IsAlive());
    std::vector<std::string> texts;
    for (auto* text :
         transitions.featureTransition->transitionView->gameObject()->GetComponentsInChildren<Engine::Text>(
             true)) {
        texts.push_back(text->text());
    }
    // A superset match lets the view contain further labels without breaking the test.
    EXPECT_THAT(texts, ::testing::IsSupersetOf({"Me", "Rival"}));
    auto* players = transitions.featureTransition->transitionView->gameObject()
                        ->GetComponentInChildren<Transitions::PlayerVsPlayerView>(true);
    ASSERT_NE(players, nullptr);
    // Player A is the local user and player B the raid's target; a mix-up would show the pictures
    // on the wrong sides.
    EXPECT_EQ(players->playerAUrl, "https://pictures.test/me.png");
    EXPECT_EQ(players->playerBUrl, "https://pictures.test/rival.png");
}

TEST_F(TransitionManagerTest, ALoadAnimationLostAfterTheSwitchRejectsDisposesAndReturnsToTheSlot) {
    InitPacks();
    GoTo("slot");
    auto done = manager->RequestFeature(Raid(), attackRaid, "attack");
    // A load means that the feature has been entered, and the next line confirms that the switch
    // has happened. Activation is still outstanding, which makes this the moment between the two.
    RunUntil([&] { return attackRaid->loads > 0; });
    ASSERT_EQ(manager->ScreenState(), "attack");
    Engine::DestroyImmediate(transitions.featureTransition->transitionView->gameObject());
    RunUntil([&] { return !done.IsPending(); }, 1);

    ASSERT_TRUE(done.IsRejected());
    // The feature was entered, so it has to be disposed, though it was not activated. Here the
    // manager goes back to the slot by itself, unlike when the feature itself fails.
    EXPECT_EQ(attackRaid->disposals, 1);
    EXPECT_EQ(attackRaid->activations, 0);
    EXPECT_EQ(manager->ScreenState(), "slot");
    EXPECT_TRUE(slotContainer->gameObject()->activeInHierarchy());
    EXPECT_FALSE(transitions.featureTransition->gameObject()->activeSelf());
}

struct EnteredFailureCase {
    const char* name;
    bool super;
};

class TransitionManagerEnteredFailureTest : public TransitionManagerTest,
                                            public ::testing::WithParamInterface<EnteredFailureCase> {};

// Fails the raid after its activation, behind either kind of transition. The request must be
// rejected and the feature disposed once.
TEST_P(TransitionManagerEnteredFailureTest, AFeatureThatFailsOnceEnteredIsDisposedAllTheSame) {
    InitPacks();
    GoTo("slot");
    auto done = GetParam().super ? manager->RequestSuperFeature(Raid(), lootRaid, "loot")
                                 : manager->RequestFeature(Raid(), lootRaid, "loot");
    RunUntil([&] { return lootRaid->activations > 0; });
    ASSERT_EQ(manager->ScreenState(), "loot");
    lootRaid->Fail(std::make_exception_ptr(std::runtime_error("the raid failed")));
    ASSERT_TRUE(done.IsRejected());
    // Rethrowing checks that the feature's own exception reaches the caller with its type intact,
    // not wrapped in another.
    EXPECT_THROW(std::rethrow_exception(done.error()), std::runtime_error);
    EXPECT_EQ(lootRaid->disposals, 1);
    // Going back is the caller's move.
    EXPECT_EQ(manager->ScreenState(), "loot");
}

INSTANTIATE_TEST_SUITE_P(Transitions, TransitionManagerEnteredFailureTest,
                         ::testing::Values(EnteredFailureCase{"BehindTheLoadAnimation", false},
                                           EnteredFailureCase{"BehindTheSuperScroll", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The feature fails while the load animation is still playing, so two endings can meet: the
// rejection and the end of the animation. Between them there may be one disposal and no
// activation.
TEST_F(TransitionManagerTest, AFeatureThatFailsBeforeTheAnimationEndsIsNeitherActivatedNorDisposedTwice) {
    InitPacks();
    GoTo("slot");
    attackRaid->onActivate = [] { ADD_FAILURE() << "a failed feature is not activated"; };
    auto done = manager->RequestFeature(Raid(), attackRaid, "attack");
    RunUntil([&] { return attackRaid->loads > 0; });
    attackRaid->Fail(std::make_exception_ptr(std::runtime_error("no target")));
    // The rejection reaches the caller at once and does not wait for the animation.
    ASSERT_TRUE(done.IsRejected());
    // Lets the animation play out first. The counts below would otherwise be read before a second
    // disposal or a late activation had its chance.
    RunUntil([&] { return !transitions.featureTransition->gameObject()->activeSelf(); });
    EXPECT_FALSE(transitions.featureTransition->gameObject()->activeSelf());
    EXPECT_EQ(attackRaid->disposals, 1);
    EXPECT_EQ(attackRaid->activations, 0);
}

struct SuperFailureCase {
    const char* name;
    // Selects which half of the super transition breaks: the scroll to the super screen or the
    // scroll from there to the feature.
    bool firstPhase;
};

class TransitionManagerSuperFailureTest : public TransitionManagerTest,
                                          public ::testing::WithParamInterface<SuperFailureCase> {};

// The raid is entered between the two phases. A failure in the first therefore leaves it
// untouched, with 0 loads and 0 disposals, and one in the second finds it entered, with 1 and 1.
// Both end on the slot.
TEST_P(TransitionManagerSuperFailureTest, AFailedPhaseRejectsAndReturnsToTheSlot) {
    const SuperFailureCase& c = GetParam();
    InitPacks();
    GoTo("slot");
    if (c.firstPhase) {
        transitions.superScroll.superScroll->animator = nullptr;
    } else {
        transitions.superScroll.superScroll->attackContainer = nullptr;
    }
    auto done = manager->RequestSuperFeature(Raid(), attackRaid, "attack");
    RunUntil([&] { return !done.IsPending(); });

    ASSERT_TRUE(done.IsRejected());
    EXPECT_EQ(manager->ScreenState(), "slot");
    EXPECT_EQ(manager->currentScreen.Get(), slotContainer);
    EXPECT_TRUE(slotContainer->gameObject()->activeInHierarchy());
    // Entered only when the first phase had gone through; disposed then all the same, and never activated.
    EXPECT_EQ(attackRaid->loads, c.firstPhase ? 0 : 1);
    EXPECT_EQ(attackRaid->disposals, c.firstPhase ? 0 : 1);
    EXPECT_EQ(attackRaid->activations, 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, TransitionManagerSuperFailureTest,
                         ::testing::Values(SuperFailureCase{"ScrollToTheSuperScreen", true},
                                           SuperFailureCase{"ScrollToTheFeature", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game scene without a map screen: the walk to the next covel resolves as if it had played, so the caller
// goes on to the slot and the new covel's rewards; browsing closes at once. Neither switches the screen.
struct NoMapCase {
    Covel::MapMode mode;
    Covel::MapResultType result;
};

class TransitionManagerNoMapTest : public TransitionManagerTest,
                                   public ::testing::WithParamInterface<NoMapCase> {};

TEST_P(TransitionManagerNoMapTest, TheMapIsSkippedWithTheResultOfItsMode) {
    GoTo("build");
    // Cleared after GoTo, since the manager has already found the map screen when it woke.
    manager->mapContainer = nullptr;
    std::optional<Covel::MapResultData> result;
    // No frame is run before the result is checked, so the promise must already be settled or
    // settle within this statement.
    manager->RequestMap(Covel::MapData{GetParam().mode, "c2"}).Then([&](const Covel::MapResultData& r) {
        result = r;
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->type, GetParam().result);
    // The covel id of the request comes back in the result, so the caller knows which covel the
    // skipped map was meant for.
    EXPECT_EQ(result->covelId, "c2");
    EXPECT_EQ(manager->ScreenState(), "build");
}

INSTANTIATE_TEST_SUITE_P(Modes, TransitionManagerNoMapTest,
                         ::testing::Values(NoMapCase{Covel::MapMode::Transition,
                                                     Covel::MapResultType::Transition},
                                           NoMapCase{Covel::MapMode::Browse, Covel::MapResultType::Close}));

}  // namespace
}  // namespace Tovu::Managers

/*
 * Stands in for the game around the build screen. The fixture's constructor puts recorders into
 * the service locator, gives the user 10000 gold and five buildings, registers the templates and
 * then makes the container that names the screen by its path. A test calls Open, presses buttons,
 * settles the sent builds with Answer or Fail, and reads what happened from the recorders'
 * vectors, errors and topBar. The events, the pending counter and the user model are held by both
 * the wiring and the fixture, so a test looks at the same objects as the screen.
 */
#pragma once

// The build screen's test fixture (included only by *_test.cpp files): the screen made from its template
// in a container, over a state manager wired to a scripted server whose replies the test gives when it
// chooses, with recording stand-ins for the services the screen calls.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/events/ErrorEventArgs.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/build/BuildContainer.h"
#include "covel/build/BuildController.h"
#include "covel/build/BuildScreenBuilder.h"
#include "covel/buildmenus/BuildMenuTemplates.h"
#include "covel/buildmenus/BuildingIconLoader.h"
#include "covel/interfaces/NullCovelService.h"
#include "covel/views/CovelViewTemplate.h"
#include "covel/views/CovelViewTemplates.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "server/api/ApiTestSupport.h"
#include "server/state/StateTestSupport.h"
#include "slot/interfaces/NullRewardsService.h"
#include "slot/interfaces/RecordingSoundService.h"
#include "social/interfaces/IBragService.h"
#include "store/interfaces/NullSalesService.h"

namespace Tovu::Covel::Testing {

using RecordingSoundService = Audio::Testing::RecordingSoundService;

// Checks the fixed arguments of an out-of-coins offer and keeps the cost, so a test compares
// outOfCoinsCosts alone. The checks are EXPECTs because an ASSERT returns without a value and
// cannot stand in a method that returns a promise; a wrong argument fails the test, yet the cost
// is still recorded.
class RecordingSalesService final : public Services::NullSalesService {
public:
    std::vector<long long> outOfCoinsCosts;
    Engine::Promise<> ShowOutOfCoinsOffer(Store::SpecialOfferLocations location, bool activeOnly,
                                          long long cost, bool facebook, bool skipBundle) override {
        EXPECT_EQ(location, Store::SpecialOfferLocations::OutOfCoins);
        EXPECT_FALSE(activeOnly);
        EXPECT_TRUE(facebook);
        EXPECT_FALSE(skipBundle);
        outOfCoinsCosts.push_back(cost);
        return Engine::Promise<>::Resolved();
    }
};

// Records the covel-complete brag; the other three brags resolve and leave no trace.
class RecordingBragService final : public Services::IBragService {
public:
    std::vector<std::string> covelBrags;
    // Stays set until the test clears it, so a second covel-complete brag fails as well.
    bool fail = false;
    Engine::Promise<> BragAttack(const std::string&, const std::string&) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> BragLoot(const std::string&, const std::string&) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> BragCovelComplete(const std::string& userName) override {
        // Recorded before the outcome is chosen, so a brag that fails is in the list too.
        covelBrags.push_back(userName);
        return fail ? Engine::Promise<>::Rejected(Engine::InvalidOperationException("no share sheet"))
                    : Engine::Promise<>::Resolved();
    }
    Engine::Promise<> BragAfterParty(const std::string&) override { return Engine::Promise<>::Resolved(); }
};

// Keeps a flight as a (type, quantity) pair: an item of type xp and quantity 10 becomes {"xp",
// 10}, a null item {"", 0}.
class RecordingRewardsService final : public Rewards::NullRewardsService {
public:
    std::vector<std::pair<std::string, std::int64_t>> flights;
    // The next flight throws at once instead of starting.
    bool throwOnFlight = false;
    Engine::Promise<> AnimateRewardItem(const std::shared_ptr<Rewards::RewardItem>& item,
                                        Engine::Transform* source, bool) override {
        if (throwOnFlight) {
            // Cleared before the throw, so the flight after the failing one starts normally. The
            // exception leaves the call itself instead of arriving as a rejected promise, and the
            // failed flight is not recorded.
            throwOnFlight = false;
            throw Engine::InvalidOperationException("the top bar is gone");
        }
        EXPECT_NE(source, nullptr) << "an xp flight starts at its building";
        flights.emplace_back(item ? item->type : std::string(), item ? item->quantity : 0);
        return Engine::Promise<>::Resolved();
    }
};

// The five buildings of a covel, each on its slot of the 540 x 960 design.
inline std::shared_ptr<CovelViewTemplate> FiveBuildingCovel() {
    auto view = std::make_shared<CovelViewTemplate>();
    // The tags and their order are those of the buildingsState seeded in BuildScreenTest. Change
    // both together, or a building is left without a slot or a slot without a building.
    const std::pair<const char*, Engine::Vec2> slots[] = {{"farm", {120, 640}},
                                                          {"house", {400, 660}},
                                                          {"ship", {110, 380}},
                                                          {"statue", {270, 500}},
                                                          {"tower", {420, 360}}};
    for (const auto& [tag, at] : slots) {
        CovelViewSlot slot;
        slot.tag = tag;
        slot.position = at;
        view->buildings.push_back(slot);
    }
    return view;
}

// A covel service on a map position the test sets, whose current covel view is the five-building covel.
class FakeCovelService final : public Services::NullCovelService {
public:
    int activeIndex = 0;
    // Read afresh by each GetCurrentCovelView call, so a view swapped in by a test takes effect
    // from the next call on.
    std::shared_ptr<ICovelViewTemplate> view = FiveBuildingCovel();
    bool failView = false;
    int ActiveCovelIndex() const override { return activeIndex; }
    Engine::Promise<std::shared_ptr<ICovelViewTemplate>> GetCurrentCovelView() override {
        // The failure comes as a rejected promise, not as an exception from the call, and wins
        // over whatever view holds.
        if (failView) {
            return Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Rejected(
                Engine::InvalidOperationException("no covel pack"));
        }
        return Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Resolved(view);
    }
};

// Makes one building state for the user's covel. The defaults give an undamaged building that
// costs nothing to fix; a damaged one needs both of the last two arguments.
inline Data::BuildingData Building(const std::string& type, int progress, std::int64_t upgradeCost,
                                   bool damaged = false, std::int64_t fixCost = 0) {
    Data::BuildingData b;
    b.type = type;
    b.progress = progress;
    // The same maximum that Answer writes into its reply, so a building keeps its scale across a
    // build: progress 3 is one step short of complete both before and after.
    b.maxProgress = 4;
    b.upgradeCost = upgradeCost;
    b.isDamaged = damaged;
    b.fixCost = fixCost;
    return b;
}

// While alive, the build menus' pictures are placeholders of a picture's size instead of pack pictures.
class PlaceholderBuildingIcons {
public:
    PlaceholderBuildingIcons() {
        // The loader is static and so shared by the whole process; two of these objects alive at
        // once would share one loader, and the first to die would clear it for both. The promise
        // it returns is already resolved, so a picture needs no disk access.
        BuildingIconLoader::SetLoader([](const std::string& name, const std::string&) {
            return Engine::Promise<std::shared_ptr<Engine::Sprite>>::Resolved(
                Engine::Sprite::Placeholder(name, Engine::Vec2(128, 128)));
        });
    }
    ~PlaceholderBuildingIcons() { BuildingIconLoader::SetLoader({}); }
    // A copy's destructor would clear the loader while the first object still counts on it.
    PlaceholderBuildingIcons(const PlaceholderBuildingIcons&) = delete;
    PlaceholderBuildingIcons& operator=(const PlaceholderBuildingIcons&) = delete;
};

// While alive, the build screen's templates (and those of the views and controls it is made of) are
// registered with the wiring given; afterwards the registry no longer holds them, nor the test's models they
// captured.
class ScopedBuildScreenTemplates {
public:
    explicit ScopedBuildScreenTemplates(const BuildScreenWiring& wiring) {
        RegisterBuildScreenTemplates(wiring);
    }
    ~ScopedBuildScreenTemplates() {
        auto& registry = Engine::TemplateRegistry::Shared();
        // The registry is shared and outlives the fixture. A template newly added to
        // RegisterBuildScreenTemplates has to be listed here as well, or it stays registered for
        // the tests that follow, along with the models it captured.
        for (const char* path : {BuildScreenPaths::Screen, BuildScreenPaths::CovelCompleteView,
                                 BuildScreenPaths::CovelRibbon, CovelViewResources::Smoke,
                                 CovelViewResources::BuildAnimation, CovelViewResources::AttackerPortrait,
                                 BuildMenuPaths::BuildMenu, BuildMenuPaths::UpgradeButton}) {
            registry.Unregister(path);
        }
    }
    // A copy would unregister the templates when it died, under the object that still needs them.
    ScopedBuildScreenTemplates(const ScopedBuildScreenTemplates&) = delete;
    ScopedBuildScreenTemplates& operator=(const ScopedBuildScreenTemplates&) = delete;
};

// The order of the members matters, since they are destroyed in reverse after the destructor's
// body. The harness is declared first and so goes last, while the templates are declared last and
// go first, releasing the models they captured before the fixture lets go of its own pointers.
class BuildScreenTest : public ::testing::Test {
protected:
    static constexpr const char* kContainerTemplate = "Screens/BuildScreen";

    BuildScreenTest() {
        h.scene();
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
        auto& locator = *Services::ServiceLocator::Current();
        dispatcher = Analytics::Services::AnalyticsDispatcher::Create();
        analytics = std::make_unique<Analytics::RecordingAnalyticsSink>(*dispatcher);
        // Registered under the interface, not under the recorder's own type, because the interface
        // is what a caller asks the locator for. This happens before the container is made, so the
        // recorders are in place for the screen's first lookup.
        locator.Register<Audio::ISoundService>(sound);
        locator.Register<Services::ISalesService>(sales);
        locator.Register<Services::IBragService>(brag);
        locator.Register<Rewards::IRewardsService>(rewards);
        locator.Register<Analytics::Services::AnalyticsDispatcher>(dispatcher);
        // Built on the same f.api that the wiring receives below, so the state manager and the
        // screen talk to one scripted transport.
        wired = std::make_unique<Services::Testing::WiredState>(f.api);
        user = wired->state->userModel;
        user->displayName->value = "Builder";
        User::CovelData covel;
        covel.id = "1";
        // The five costs differ, so a charge or an offer's cost tells which building it belongs
        // to. They add up to 1500, well within the 10000 gold, so a test of too few coins has to
        // lower the gold itself. The tower at 3 of 4 is the one a single step completes.
        covel.buildingsState = {Building("farm", 0, 100), Building("house", 1, 200), Building("ship", 2, 300),
                                Building("statue", 0, 400), Building("tower", 3, 500)};
        user->covelConfig->value = covel;
        user->gold->value = 10000;

        // The pointer form of any_cast yields null for a payload of another type, so such a
        // payload is skipped instead of throwing. Both listeners are registered before the
        // container exists and so also catch events raised during setup.
        errorBinding = errorEvent->RegisterListener([this](const std::any& payload) {
            if (const auto* e = std::any_cast<Error::ErrorEventArgs>(&payload)) {
                errors.push_back(*e);
            }
        });
        topBarBinding = toggleTopBar->RegisterListener([this](const std::any& payload) {
            if (const auto* on = std::any_cast<bool>(&payload)) {
                topBar.push_back(*on);
            }
        });
        BuildScreenWiring wiring;
        wiring.errorEvent = errorEvent;
        wiring.toggleTopBarEvent = toggleTopBar;
        wiring.uiActionEvent = uiAction;
        wiring.userDataUpdated = userDataUpdated;
        wiring.userModel = user;
        wiring.pendingActionsCount = pending;
        wiring.apiService = f.api;
        wiring.covelService = covels;
        // Registered before the container is made, so the path given to screenTemplate below can
        // be found whenever the container asks for it.
        templates = std::make_unique<ScopedBuildScreenTemplates>(wiring);
        {
            // The component and its screenTemplate are set up within one scope, which closes
            // before the first tick runs.
            Engine::SceneManager::BuildScope build;
            canvas = Engine::UiFactory::CreateCanvas("GameCanvas");
            Engine::GameObject* object = Engine::GameObject::CreateUI("BuildContainer", canvas->transform());
            Engine::UiFactory::Stretch(*object->rectTransform());
            container = object->AddComponent<BuildContainer>();
            container->screenTemplate = BuildScreenPaths::Screen;
        }
        h.Tick();
    }
    ~BuildScreenTest() override {
        // A test may end without a controller, for instance when it never called Open; then there
        // is nothing to dispose of.
        if (container != nullptr && container->controller) {
            container->Dispose();
        }
        // Lets work left over from Dispose run while the listeners, the analytics sink and the
        // state manager still exist. The listeners capture this fixture and write to its vectors,
        // so they are taken off after this tick and before those vectors are destroyed.
        h.Tick();
        errorEvent->UnregisterListener(errorBinding);
        toggleTopBar->UnregisterListener(topBarBinding);
        analytics.reset();
        wired.reset();
    }

    // Enters the build feature and activates it, as the flow manager and the transitions do.
    void Open() {
        // The promise is kept in run, not waited for, so a test can go on to press buttons and
        // look at the result of the visit later.
        run = container->Enter(Data::BuildData{}, true);
        container->Activate();
        h.Tick();
    }
    // Null as long as the container has no controller, so check it before use, as RunUntilIdle
    // does.
    BuildController* Screen() const { return container->controller.Get(); }
    Engine::Button* ButtonNamed(const std::string& name) const {
        Engine::GameObject* object = Engine::GameObject::Find(name, true);
        return object != nullptr ? object->GetComponent<Engine::Button>() : nullptr;
    }
    void Press(const std::string& name) {
        Engine::Button* button = ButtonNamed(name);
        // An ASSERT leaves Press alone, not the test that called it: the test is marked as failed
        // but carries on with its next statement.
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }
    std::size_t Requests() const {
        std::size_t n = 0;
        for (const auto& request : f.transport->requests()) {
            // Other calls go through the same transport, so builds are told apart by the end of
            // their URL. A query string after "/build" would keep a request from being counted.
            n += request.url.ends_with("/build") ? 1 : 0;
        }
        return n;
    }
    // The server's answer to the oldest unanswered build.
    void Answer(const std::string& type, int progress, std::int64_t gold, bool moveOn = false,
                bool claimable = false, bool finishedAll = false) {
        // The costs are fixed whatever the type: a house seeded at 200 costs 100 after its answer.
        // Progress is the new total, not a step.
        const std::string building = R"({"type":")" + type + R"(","progress":)" + std::to_string(progress) +
                                     R"(,"maxProgress":4,"upgradeCost":100,"fixCost":50,"isDamaged":false})";
        // Gold is the balance after the build, not the price: for the farm's first step, which
        // costs 100 of 10000, a test passes progress 1 and gold 9900. The reply also carries 10 xp
        // as a claimed reward whatever the arguments. The flag is wrapped in std::string because
        // two plain character pointers cannot be added.
        std::string body =
            R"({"shouldMoveToNextCovel":)" + std::string(moveOn ? "true" : "false") +
            R"(,"userData":{"uid":"u1","currencies":{"gold":{"balance":)" + std::to_string(gold) +
            R"(}},"hasFinishedAllCovels":)" + (finishedAll ? "true" : "false") + R"(},"newBuildingState":)" +
            building +
            R"(,"claimedRewards":[{"reward":{"type":"xp","baseQuantity":10,"quantity":10,"multiplier":1},"source":"build"}])";
        // The part begins with its own comma and goes in before the closing brace, so the JSON is
        // valid with or without it.
        if (claimable) {
            body +=
                R"(,"claimableRewards":[{"claimToken":"t1","source":"covelComplete","rewards":[{"type":"gold","quantity":1000}]}])";
        }
        body += "}";
        f.Reply("/build", 200, body);
    }
    bool Logged(const std::string& part) const {
        // Searches everything captured since the fixture was built, setup included, so choose a
        // part that setup does not log.
        for (const std::string& text : capture.AllRawTexts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void Fail() { f.Reply("/build", 500, R"({"error":"internal"})"); }
    // Runs until the screen's requests reach `n`.
    bool RunUntilRequests(std::size_t n, double seconds = 2) {
        // At least n, not exactly n: two builds sent in the same frame would step over an exact
        // count and leave the wait to time out.
        return h.RunUntil([&] { return Requests() >= n; }, seconds);
    }
    bool RunUntilIdle(double seconds = 5) {
        // Both conditions are needed, since the shared counter and the screen's own list of builds
        // are separate records. Without a controller the condition stays false, and the wait uses
        // up its full time.
        return h.RunUntil([&] { return pending->value == 0 && Screen() && Screen()->activeBuilds.empty(); },
                          seconds);
    }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    PlaceholderBuildingIcons icons;
    Services::API::Testing::FakeApi f;
    std::shared_ptr<RecordingSoundService> sound = std::make_shared<RecordingSoundService>();
    std::shared_ptr<RecordingSalesService> sales = std::make_shared<RecordingSalesService>();
    std::shared_ptr<RecordingBragService> brag = std::make_shared<RecordingBragService>();
    std::shared_ptr<RecordingRewardsService> rewards = std::make_shared<RecordingRewardsService>();
    std::shared_ptr<FakeCovelService> covels = std::make_shared<FakeCovelService>();
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> dispatcher;
    std::unique_ptr<Analytics::RecordingAnalyticsSink> analytics;
    std::unique_ptr<Services::Testing::WiredState> wired;
    std::shared_ptr<User::UserModel> user;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBar = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> uiAction = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEvent> userDataUpdated = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::CounterVar> pending = std::make_shared<Core::CounterVar>();
    // The keys are kept because the destructor needs them to unregister the two listeners.
    Engine::DelegateKey errorBinding;
    Engine::DelegateKey topBarBinding;
    std::vector<Error::ErrorEventArgs> errors;
    std::vector<bool> topBar;
    // Plain pointers to objects that belong to the scene; the fixture does not delete them.
    Engine::Canvas* canvas = nullptr;
    BuildContainer* container = nullptr;
    Engine::Promise<bool> run;
    std::unique_ptr<ScopedBuildScreenTemplates> templates;
};

}  // namespace Tovu::Covel::Testing

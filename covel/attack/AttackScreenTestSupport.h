/*
 * Builds a playable attack screen in which the test decides when and how the outside world
 * answers. AttackSceneBase makes the popups, channels, templates and canvases and records what the
 * screen raises; the fixture that derives from it supplies the user model, the API and the
 * remaining hooks, then calls BuildScene. AttackScreenTest does this over FakeApi: Open enters the
 * container with data from MakeAttack, the result arrives in run, and AttackReply and ChangeReply
 * write the JSON for the answers. The registered templates hold on to the wiring, so TearDownScene
 * has to run in the derived destructor, before the members that the hooks read are gone.
 */
#pragma once

// The attack screen's test fixture (included only by *_test.cpp files): the screen made from its template in
// a container, over a state manager wired to a scripted server whose replies the test gives when it chooses,
// a popup service over a popup holder with the attack popups' templates, and recording stand-ins for the
// services the screen calls.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/events/ErrorEventArgs.h"
#include "core/popups/PopupHolder.h"
#include "core/popups/PopupService.h"
#include "core/popups/PopupTesting.h"
#include "core/popups/PopupsTypeToResource.h"
#include "core/popups/PromisePopup.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/attack/AttackContainer.h"
#include "covel/attack/AttackController.h"
#include "covel/attack/AttackScreenBuilder.h"
#include "covel/attackpopups/AttackListPopup.h"
#include "covel/attackpopups/AttackPopupTemplates.h"
#include "covel/attackpopups/BlockAttackSummaryPopup.h"
#include "covel/attackpopups/NoTargetsPopup.h"
#include "covel/attackpopups/RegularAttackSummaryPopup.h"
#include "covel/attackpopups/RevengeListPopup.h"
#include "covel/attackpopups/SuperAttackSummaryPopup.h"
#include "covel/attackpopups/SuperBlockAttackSummaryPopup.h"
#include "covel/attackpopups/TargetProtectedPopup.h"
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
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "server/api/ApiTestSupport.h"
#include "server/records/covel/AttackActionResponse.h"
#include "server/state/StateTestSupport.h"
#include "social/interfaces/IBragService.h"

namespace Tovu::Covel::Testing {

// The five buildings of a covel, each on its slot of the 540 x 960 design.
inline std::shared_ptr<CovelViewTemplate> FiveBuildingCovelView() {
    auto view = std::make_shared<CovelViewTemplate>();
    // Covel, ChangeReply and TargetButtons spell out the same five tags in the same order, so a
    // building added or renamed here has to be changed there too.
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

// A covel service whose current covel view is the five-building covel; covel "<n>" lives in pack "c<n>".
class FakeCovelService final : public Services::NullCovelService {
public:
    std::shared_ptr<ICovelViewTemplate> view = FiveBuildingCovelView();
    // Gives no view at all (a pack without one).
    bool noView = false;
    // The view stays on its way until the test resolves `heldView`.
    bool holdView = false;
    Engine::Promise<std::shared_ptr<ICovelViewTemplate>> heldView;
    int viewRequests = 0;
    std::string GetCovelBundleId(const std::string& covelId) const override { return "c" + covelId; }
    Engine::Promise<std::shared_ptr<ICovelViewTemplate>> GetCurrentCovelView() override {
        // Counted before the branches, so a request that is held or answered with no view counts
        // as well.
        ++viewRequests;
        if (holdView) {
            // A held request gets a new promise, which replaces the one in heldView: after two
            // held requests the test can resolve only the second. Holding takes precedence over
            // noView.
            heldView = Engine::Promise<std::shared_ptr<ICovelViewTemplate>>();
            return heldView;
        }
        return Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Resolved(noView ? nullptr : view);
    }
};

// The current covel pack and its switches, recorded.
struct FakeCovelPacks {
    // The pack of covel "1", which is the covel of the target in MakeAttack.
    std::string current = "c1";
    // Each load as "<pack>|<fallback>".
    std::vector<std::string> loads;
    // Loads stay pending until the test resolves this.
    bool hold = false;
    Engine::Promise<> held;

    // Records the call and answers at once, or later when hold is set. Load("c2", "c1"), for
    // example, adds "c2|c1" to loads and makes "c2" current.
    Engine::Promise<> Load(const std::string& bundleId, const std::string& fallback) {
        loads.push_back(bundleId + "|" + fallback);
        // The current pack changes even while the load is held, so code that asks for it during
        // the wait already sees the new one.
        current = bundleId;
        if (hold) {
            held = Engine::Promise<>();
            return held;
        }
        return Engine::Promise<>::Resolved();
    }
};

// Attack brags are kept as pairs of user name and target name, in the order they were made. The
// other brags succeed without leaving a record.
class RecordingBragService final : public Services::IBragService {
public:
    std::vector<std::pair<std::string, std::string>> attackBrags;
    Engine::Promise<> BragAttack(const std::string& userName, const std::string& targetName) override {
        attackBrags.emplace_back(userName, targetName);
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> BragLoot(const std::string&, const std::string&) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> BragCovelComplete(const std::string&) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> BragAfterParty(const std::string&) override { return Engine::Promise<>::Resolved(); }
};

// Stand-ins of the social popups the friends button opens: the Facebook offer (answers whether to connect)
// and the invite-friends ladder.
class StandInFriendsOfferPopup final : public Core::PromisePopup<bool, bool> {
public:
    // Empty until the popup is given its data, so a test can tell "not shown yet" from "shown to a
    // player who is signed out".
    std::optional<bool> shownWith;
    void Answer(bool yes) { Resolve(yes); }
    // Ends the popup with an error instead of an answer, for the path where the offer itself
    // breaks.
    void Fail() {
        RejectLifeCycle(std::make_exception_ptr(Engine::InvalidOperationException("offer broke")));
    }

protected:
    // Nothing to look up: the template registered below makes a bare object with only this
    // component on it.
    void OnAwake() override {}
    void HandlePopupData(const bool& signedIn) override { shownWith = signedIn; }
};

// Carries no result and stays open until the test calls Finish.
class StandInFriendRewardsPopup final : public Core::PromisePopup<> {
public:
    void Finish() { ResolveLifeCycle(); }

protected:
    void OnAwake() override {}
};

// The constructor of ScopedAttackScreenTemplates registers the fake popups under these paths and
// AttackPopupTable points to them, so both have to use the same constants.
struct StandInPopupPaths {
    static constexpr const char* FriendsOffer = "Tests/FBAttackFriendsOfferPopup";
    static constexpr const char* FriendRewards = "Tests/FriendRewardsPopup";
};

// The maximum of 4 is repeated in the JSON of AttackReply and ChangeReply, so that buildings made
// here and buildings sent by the server are on the same scale.
inline Data::BuildingData Building(const std::string& type, int progress) {
    Data::BuildingData b;
    b.type = type;
    b.progress = progress;
    b.maxProgress = 4;
    return b;
}

// Levels go to the buildings by position: {0, 1} gives farm 0 and house 1 and no other building.
// Levels after the fifth are ignored, and a level of 0 still adds its building.
inline User::CovelData Covel(const std::string& id, std::vector<int> levels) {
    const char* types[] = {"farm", "house", "ship", "statue", "tower"};
    User::CovelData covel;
    covel.id = id;
    for (std::size_t i = 0; i < levels.size() && i < 5; ++i) {
        covel.buildingsState.push_back(Building(types[i], levels[i]));
    }
    return covel;
}

inline Services::API::Response::Target MakeTarget(const std::string& uid, const std::string& name,
                                                  User::CovelData covel, bool isProtected = false) {
    Services::API::Response::Target target;
    target.uid = uid;
    target.displayName = name;
    target.profileImageUrl = "";
    target.covel = std::move(covel);
    target.isAttackProtected = isProtected;
    return target;
}

inline User::ExternalUserData Player(const std::string& uid, const std::string& name) {
    User::ExternalUserData player;
    player.uid = uid;
    player.displayName = name;
    player.experience = 10;
    return player;
}

// An attack on "Rival" (covel 1 in pack c1: farm 0, house 1, ship 2, statue 0, tower 3), multiplier 3.
inline AttackData MakeAttack(const std::string& type = "attack", int betMulti = 3) {
    auto action = std::make_shared<AttackActionResponse>();
    action->type = type;
    action->betMulti = betMulti;
    // Covel "1" lies in pack "c1" by the rule of FakeCovelService, the same pack that
    // FakeCovelPacks starts with.
    action->target = MakeTarget("rival", "Rival", Covel("1", {0, 1, 2, 0, 3}));
    // The random target is marked by the controller's own id constant and not by a player's uid,
    // so the constant is used here instead of a copied string.
    action->randomTarget = Player(AttackController::kRandomTargetId, "Random");
    action->revengeList = {Player("avenger", "Avenger"), Player("bully", "Bully")};
    AttackData data;
    data.response = action;
    return data;
}

// While alive, the attack screen's templates and the stand-in social popups are registered; afterwards the
// registry no longer holds them, nor the test's models they captured.
class ScopedAttackScreenTemplates {
public:
    explicit ScopedAttackScreenTemplates(const AttackScreenWiring& wiring) {
        RegisterAttackScreenTemplates(wiring);
        auto& registry = Engine::TemplateRegistry::Shared();
        registry.Register(StandInPopupPaths::FriendsOffer, [](Engine::Transform* parent) {
            Engine::SceneManager::BuildScope build;
            Engine::GameObject* root = Engine::GameObject::CreateUI("FriendsOffer", parent);
            root->AddComponent<StandInFriendsOfferPopup>();
            return root;
        });
        registry.Register(StandInPopupPaths::FriendRewards, [](Engine::Transform* parent) {
            Engine::SceneManager::BuildScope build;
            Engine::GameObject* root = Engine::GameObject::CreateUI("FriendRewards", parent);
            root->AddComponent<StandInFriendRewardsPopup>();
            return root;
        });
    }
    // The registry is shared by the whole process, so what one test registers would otherwise
    // still be there for the next. The list is written by hand: a template added to the
    // registration stays behind unless its path is added here too.
    ~ScopedAttackScreenTemplates() {
        auto& registry = Engine::TemplateRegistry::Shared();
        for (const char* path :
             {AttackScreenPaths::Screen, AttackScreenPaths::TargetButton, StandInPopupPaths::FriendsOffer,
              StandInPopupPaths::FriendRewards, AttackPopupPaths::RegularAttackSummaryPopup,
              AttackPopupPaths::SuperAttackSummaryPopup, AttackPopupPaths::BlockAttackSummaryPopup,
              AttackPopupPaths::SuperBlockAttackSummaryPopup, AttackPopupPaths::AttackListPopup,
              AttackPopupPaths::RevengeListPopup, AttackPopupPaths::NoTargetsPopup,
              AttackPopupPaths::TargetProtectedPopup, CovelViewResources::Smoke,
              CovelViewResources::BuildAnimation, CovelViewResources::AttackerPortrait}) {
            registry.Unregister(path);
        }
    }
    // A copy would unregister the paths when it is destroyed, while the first object still needs
    // them.
    ScopedAttackScreenTemplates(const ScopedAttackScreenTemplates&) = delete;
    ScopedAttackScreenTemplates& operator=(const ScopedAttackScreenTemplates&) = delete;
};

// The popup table of the attack screen's popups and of the social stand-ins.
inline std::shared_ptr<UI::PopupsTypeToResource> AttackPopupTable() {
    auto table = std::make_shared<UI::PopupsTypeToResource>();
    auto add = [&](const std::string& type, const char* path) {
        UI::PopupId id;
        id.typeName = type;
        id.resourcePath = path;
        table->list.push_back(id);
    };
    // The key is the class's full type name and the value is the template path. The path also has
    // to be registered, which ScopedAttackScreenTemplates does for the fake popups and the
    // screen's registration for the others.
    add(UI::PopupType::Of<RegularAttackSummaryPopup>().fullName, AttackPopupPaths::RegularAttackSummaryPopup);
    add(UI::PopupType::Of<SuperAttackSummaryPopup>().fullName, AttackPopupPaths::SuperAttackSummaryPopup);
    add(UI::PopupType::Of<BlockAttackSummaryPopup>().fullName, AttackPopupPaths::BlockAttackSummaryPopup);
    add(UI::PopupType::Of<SuperBlockAttackSummaryPopup>().fullName,
        AttackPopupPaths::SuperBlockAttackSummaryPopup);
    add(UI::PopupType::Of<AttackListPopup>().fullName, AttackPopupPaths::AttackListPopup);
    add(UI::PopupType::Of<RevengeListPopup>().fullName, AttackPopupPaths::RevengeListPopup);
    add(UI::PopupType::Of<NoTargetsPopup>().fullName, AttackPopupPaths::NoTargetsPopup);
    add(UI::PopupType::Of<TargetProtectedPopup>().fullName, AttackPopupPaths::TargetProtectedPopup);
    // These two are keyed by the controller's own type names instead of by class, so a request for
    // the social popup by that name finds the fake one.
    add(AttackController::kFriendsOfferPopupType, StandInPopupPaths::FriendsOffer);
    add(AttackController::kFriendRewardsPopupType, StandInPopupPaths::FriendRewards);
    return table;
}

// The scene every attack screen test plays in: a game canvas with the container, and a dialog canvas with
// the popup holder and its tint. Channels and services are the test's own.
class AttackSceneBase {
protected:
    // Call this once, from the derived constructor, when its models and hooks are ready. The
    // channels and the popup, brag and covel services set here replace whatever base holds; the
    // user model, the API, the analytics and the functions pass through unchanged.
    void BuildScene(const AttackScreenWiring& base) {
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
        popups = std::make_shared<UI::PopupService>();
        popups->restartEvent = std::make_shared<Core::Events::GameEvent>();
        popups->popupOpenEvent = std::make_shared<Core::Events::GameEvent>();
        popups->map = AttackPopupTable();
        AttackScreenWiring wiring = base;
        wiring.errorEvent = errorEvent;
        wiring.startLoadingEvent = startLoading;
        wiring.endLoadingEvent = endLoading;
        wiring.screenShakeEvent = std::make_shared<Core::Events::GameEventArg>();
        wiring.fireEvent = fireEvent;
        wiring.exitAttackEvent = exitEvent;
        wiring.popupService = popups;
        wiring.bragService = brag;
        wiring.covelService = covels;
        // The templates capture the wiring, so it has to be complete before this line. A field set
        // later would not reach the screen.
        templates = std::make_unique<ScopedAttackScreenTemplates>(wiring);

        // The pointer form of any_cast gives null for a payload of another type, so such an event
        // is passed over instead of throwing.
        errorKey = errorEvent->RegisterListener([this](const std::any& payload) {
            if (const auto* e = std::any_cast<Error::ErrorEventArgs>(&payload)) {
                errors.push_back(*e);
            }
        });
        // Starts and ends go into one list, so a test can check their order across the two
        // channels, as in "start X" followed by "end X".
        startKey = startLoading->RegisterListener([this](const std::any& payload) {
            if (const auto* name = std::any_cast<std::string>(&payload)) {
                loading.push_back("start " + *name);
            }
        });
        endKey = endLoading->RegisterListener([this](const std::any& payload) {
            if (const auto* name = std::any_cast<std::string>(&payload)) {
                loading.push_back("end " + *name);
            }
        });
        fireKey = fireEvent->RegisterListener([this] { ++fires; });
        exitKey = exitEvent->RegisterListener([this] { ++exits; });

        Engine::SceneManager::BuildScope build;
        Engine::Canvas* canvas = Engine::UiFactory::CreateCanvas("GameCanvas");
        Engine::GameObject* object = Engine::GameObject::CreateUI("AttackContainer", canvas->transform());
        // The screen fills its parent, so the container has to fill the canvas for the screen to
        // do the same.
        Engine::UiFactory::Stretch(*object->rectTransform());
        container = object->AddComponent<AttackContainer>();
        container->templatePath = AttackScreenPaths::Screen;

        Engine::Canvas* dialogs = Engine::UiFactory::CreateCanvas("DialogCanvas", "Default", 100);
        UI::Testing::MakeTintedPopupHolder(dialogs->transform());
    }
    // Requires that BuildScene has run, since it gives back the listener keys made there. The
    // listeners go after the screen and the popups, so events raised while those close are still
    // recorded. The templates have to be released here: members of this base are destroyed after
    // those of the derived fixture, which the captured functions use.
    void TearDownScene() {
        // There may be no controller to dispose of, for example when the test never opened the
        // screen.
        if (container != nullptr && container->controller) {
            container->Dispose();
        }
        if (popups) {
            popups->CloseAllPopups();
        }
        errorEvent->UnregisterListener(errorKey);
        startLoading->UnregisterListener(startKey);
        endLoading->UnregisterListener(endKey);
        fireEvent->UnregisterListener(fireKey);
        exitEvent->UnregisterListener(exitKey);
        templates.reset();
    }

    AttackController* Screen() const { return container->controller.Get(); }
    // Null when no object of that name is found, and also when the object has no Button on it.
    static Engine::Button* ButtonNamed(const std::string& name) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        return object != nullptr ? object->GetComponent<Engine::Button>() : nullptr;
    }
    // Presses a button that is active in the hierarchy; fails the test otherwise.
    static void Press(const std::string& name) {
        Engine::Button* button = ButtonNamed(name);
        // A fatal assertion returns from this helper, which keeps the null button from being
        // pressed. It does not end the test that called it.
        ASSERT_NE(button, nullptr) << name << " is not shown";
        button->Press();
    }
    // The top popup, when it is of class T.
    template <class T>
    T* Top() const {
        const Core::BasePromisePopup* top = popups->TopPopup();
        // The cast gives null both when no popup is open and when the top one is of another class.
        // The const is taken off so that a test can call methods such as Answer or Finish on it.
        return const_cast<T*>(dynamic_cast<const T*>(top));
    }
    // Gives plain types such as "farm" and not object names; AttackScreenNames::TargetButton turns
    // one into "AttackTargetButton_farm" for Press. The order is fixed, so front() is the first
    // type in this list that has a button.
    std::vector<std::string> TargetButtons() const {
        std::vector<std::string> names;
        for (const char* type : {"farm", "house", "ship", "statue", "tower"}) {
            if (Engine::GameObject::Find(AttackScreenNames::TargetButton(type)) != nullptr) {
                names.push_back(type);
            }
        }
        return names;
    }

    std::shared_ptr<FakeCovelService> covels = std::make_shared<FakeCovelService>();
    std::shared_ptr<RecordingBragService> brag = std::make_shared<RecordingBragService>();
    // Null until BuildScene makes it, unlike the services and channels around it, which exist
    // before the derived constructor starts.
    std::shared_ptr<UI::PopupService> popups;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> startLoading = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> endLoading = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEvent> fireEvent = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEvent> exitEvent = std::make_shared<Core::Events::GameEvent>();
    Engine::DelegateKey errorKey;
    Engine::DelegateKey startKey;
    Engine::DelegateKey endKey;
    Engine::DelegateKey fireKey;
    Engine::DelegateKey exitKey;
    std::vector<Error::ErrorEventArgs> errors;
    std::vector<std::string> loading;
    int fires = 0;
    int exits = 0;
    // Not owned: the component belongs to its game object in the scene.
    AttackContainer* container = nullptr;
    // The result of the latest Enter. Entering again replaces it, so check an earlier run first.
    Engine::Promise<std::vector<Rewards::ClaimedReward>> run;
    std::unique_ptr<ScopedAttackScreenTemplates> templates;
};

// The screen over a scripted server (FakeApi): the test answers each request when it chooses.
class AttackScreenTest : public ::testing::Test, protected AttackSceneBase {
protected:
    AttackScreenTest() {
        h.scene();
        wired = std::make_unique<Services::Testing::WiredState>(f.api);
        // The same model goes to the screen through the wiring, so a test can read from it what
        // the screen and the replies have changed.
        user = wired->state->userModel;
        user->displayName->value = "Hero";
        user->gold->value = 1000;
        auto& locator = *Services::ServiceLocator::Current();
        dispatcher = Analytics::Services::AnalyticsDispatcher::Create();
        analytics = std::make_unique<Analytics::RecordingAnalyticsSink>(*dispatcher);
        locator.Register<Analytics::Services::AnalyticsDispatcher>(dispatcher);
        AttackScreenWiring wiring;
        wiring.userModel = user;
        wiring.apiService = f.api;
        wiring.analytics = dispatcher;
        // These functions read the fixture's fields when they are called, so a test can change the
        // flags after the screen has been built. A successful connect does not set
        // facebookSignedIn; a test that needs it has to do so.
        wiring.isFacebookLoggedIn = [this] { return facebookSignedIn; };
        wiring.hasUserFriendsPermission = [this] { return friendsPermission; };
        wiring.connectWithFacebook = [this] {
            ++connects;
            return Engine::Promise<bool>::Resolved(connectSucceeds);
        };
        wiring.currentCovelBundleId = [this] { return packs.current; };
        wiring.loadCovelBuildings = [this](const std::string& id, const std::string& fallback) {
            return packs.Load(id, fallback);
        };
        BuildScene(wiring);
        h.Tick();
    }
    // The scene goes first, because its templates hold functions that read this fixture. The sink
    // was made on the dispatcher and is released while the dispatcher still exists.
    ~AttackScreenTest() override {
        TearDownScene();
        h.Tick();
        analytics.reset();
        wired.reset();
    }

    // Enters the attack feature and activates it, as the flow manager and the transition do.
    void Open(AttackData attack = MakeAttack()) {
        run = container->Enter(std::move(attack), true);
        container->Activate();
        h.Tick();
    }
    std::size_t Requests(const std::string& path) const {
        std::size_t n = 0;
        // Counts from the start of the test and compares only the end of the address: "/attack"
        // matches a URL ending in "/attack" but not one ending in "/attack/list".
        for (const auto& request : f.transport->requests()) {
            n += request.url.ends_with(path) ? 1 : 0;
        }
        return n;
    }
    // Later matches overwrite earlier ones, so the newest body is left; with no matching request
    // the result is empty.
    std::string LastBody(const std::string& path) const {
        std::string body;
        for (const auto& request : f.transport->requests()) {
            if (request.url.ends_with(path)) {
                body = request.body;
            }
        }
        return body;
    }
    // The server's answer to "/attack": the building after the hit and the gold won (none: no rewards).
    static std::string AttackReply(const std::string& type, int progress, bool blocked,
                                   const std::string& blockType, std::optional<std::int64_t> gold,
                                   std::int64_t balance = 1600) {
        std::string body = R"({"newBuildingState":{"type":")" + type + R"(","progress":)" +
                           std::to_string(progress) + R"(,"maxProgress":4,"isDamaged":true},"isBlocked":)" +
                           (blocked ? "true" : "false") + R"(,"blockType":")" + blockType + R"(")";
        // Without gold the claimedRewards key is left out altogether, instead of being sent as an
        // empty list.
        if (gold) {
            // The base is the gold divided by the multiplier of 3, which is also MakeAttack's
            // default: 600 gives a base of 200. The division drops the remainder, so gold of 100
            // would give 33 times 3; use multiples of 3. The balance is not worked out from the
            // gold: the default of 1600 fits a win of 600 on the starting 1000.
            body += R"(,"claimedRewards":[{"reward":{"type":"gold","baseQuantity":)" +
                    std::to_string(*gold / 3) + R"(,"quantity":)" + std::to_string(*gold) +
                    R"(,"multiplier":3},"source":"attack"}])";
        }
        body +=
            R"(,"userData":{"uid":"me","currencies":{"gold":{"balance":)" + std::to_string(balance) + "}}}}";
        return body;
    }
    static std::string ChangeReply(const std::string& uid, const std::string& name,
                                   const std::string& covelId, const std::string& levels,
                                   bool isProtected = false) {
        std::string buildings;
        const char* types[] = {"farm", "house", "ship", "statue", "tower"};
        // Each character of levels is the progress of one building and goes into the JSON as a
        // bare digit: "01203" means farm 0, house 1, ship 2, statue 0 and tower 3. Progress is
        // therefore limited to 0 to 9, and characters after the fifth are ignored.
        for (std::size_t i = 0; i < levels.size() && i < 5; ++i) {
            buildings += std::string(i ? "," : "") + R"({"type":")" + types[i] + R"(","progress":)" +
                         levels[i] + R"(,"maxProgress":4})";
        }
        // The strings are put in without escaping, so a name with a quote or a backslash would
        // break the JSON.
        return R"({"actionData":{"type":"attack","betMulti":3,"target":{"uid":")" + uid +
               R"(","displayName":")" + name + R"(","isAttackProtected":)" +
               (isProtected ? "true" : "false") + R"(,"covel":{"id":")" + covelId +
               R"(","buildingsState":[)" + buildings + "]}}}}";
    }
    // Finds the part anywhere within a captured text, so a test need not repeat the whole message.
    bool Logged(const std::string& part) const {
        for (const std::string& text : capture.AllRawTexts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Empty while the run is pending and after it resolves, so it can be added to an assertion's
    // message in either state.
    std::string FailureText() const {
        return run.IsRejected() ? Engine::DescribeException(run.error()) : std::string();
    }

    // Declared first and therefore destroyed last among these members, so the harness outlives the
    // API, the wired state and the models below it.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    Services::API::Testing::FakeApi f;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> dispatcher;
    std::unique_ptr<Analytics::RecordingAnalyticsSink> analytics;
    std::unique_ptr<Services::Testing::WiredState> wired;
    std::shared_ptr<User::UserModel> user;
    FakeCovelPacks packs;
    bool facebookSignedIn = false;
    bool friendsPermission = false;
    bool connectSucceeds = true;
    int connects = 0;
};

}  // namespace Tovu::Covel::Testing

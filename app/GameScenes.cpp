#include "app/GameScenes.h"

#include <any>
#include <memory>
#include <utility>

#include "app/TraceWriter.h"
#include "app/bootstrap/Bootstrapper.h"
#include "app/bootstrap/GameModels.h"
#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/ScreenBehaviour.h"
#include "core/analytics/ScreenEventListener.h"
#include "core/analytics/ScreenNames.h"
#include "core/events/ChannelBinding.h"
#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/events/GameEventBoolListener.h"
#include "core/events/UIActionType.h"
#include "core/popups/IPopupService.h"
#include "core/popups/PopupHolder.h"
#include "core/services/ServiceLocator.h"
#include "core/shake/ScreenShake.h"
#include "core/shake/ScreenShakeEffect.h"
#include "core/ui/UIAnimatedItem.h"
#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/views/LabelString.h"
#include "core/widgets/KeepAcrossScenes.h"
#include "core/widgets/SwipeForAction.h"
#include "core/widgets/SwitchScreenEventData.h"
#include "core/widgets/UIActionButton.h"
#include "covel/attack/AttackContainer.h"
#include "covel/attack/AttackScreenBuilder.h"
#include "covel/build/BuildContainer.h"
#include "covel/build/BuildScreenBuilder.h"
#include "covel/loot/LootContainer.h"
#include "covel/loot/LootScreenBuilder.h"
#include "covel/pets/PetsViewBuilder.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/flowmanager/FlowManager.h"
#include "flow/flowmanager/FlowManagerBuilder.h"
#include "flow/lifecycle/AppLifecycleManager.h"
#include "flow/lifecycle/ErrorHandlingManager.h"
#include "flow/lifecycle/LoadingManager.h"
#include "flow/lifecycle/PingManager.h"
#include "flow/loading/BootstrapHook.h"
#include "flow/loading/LoadingSceneBuilder.h"
#include "flow/loading/Preloader.h"
#include "flow/loading/TovuSceneManager.h"
#include "flow/screens/CanvasRootBuilder.h"
#include "flow/screens/TransitionManager.h"
#include "flow/slot/SlotContainer.h"
#include "flow/topbar/TopBarBuilder.h"
#include "flow/topbar/TopBarController.h"
#include "flow/transitions/TransitionsBuilder.h"
#include "server/models/NextLootModel.h"
#include "server/shared/SharedAssets.h"
#include "server/state/StateManager.h"
#include "server/user/UserManager.h"
#include "services/analytics/AnalyticsBridge.h"
#include "services/ftue/FtueManager.h"
#include "slot/gfx/IconArt.h"
#include "slot/interfaces/IHapticsService.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/rewards/RewardsTopBarBuilder.h"
#include "slot/screen/SlotScreenBuilder.h"
#include "slot/sound/SfxPlayer.h"
#include "slot/sound/SoundPlayersBuilder.h"

namespace Tovu::App {

using namespace Tovu::Engine;
using Services::SharedAssets;

namespace {

// A channel heard while its object is enabled: with an argument, and without one.
using ArgBinding = Core::Events::ChannelBinding<Core::Events::GameEventArg>;
using SignalBinding = Core::Events::ChannelBinding<Core::Events::GameEvent>;

template <class T>
T* Persistent(const char* name, Scene& scene) {
    return GameObject::Create(name, scene)->AddComponent<T>();
}

// The one listener of the analytic-event channel, with the listeners that bring it the screen reports of the
// dispatcher's channels and the logins.
void BuildAnalyticsBridge(Scene& scene, const GameSceneSettings& settings) {
    auto* bridge = Persistent<Analytics::Services::AnalyticsBridge>("AnalyticsBridge", scene);
    if (settings.analyticsBackEnds) {
        bridge->analyticsService = settings.analyticsBackEnds();
    }
    // The dispatcher asset the bootstrapper files in the service locator: the same object, read early.
    auto dispatcher = Analytics::Services::AnalyticsDispatcher::Load();
    if (dispatcher) {
        bridge->analyticEvent = dispatcher->analyticEvent;
    }
    bridge->userModel = SharedAssets::User();
    Ref<Analytics::Services::AnalyticsBridge> bridgeRef(bridge);
    GameObject* object = bridge->gameObject();

    auto* opened = object->AddComponent<Analytics::Events::ScreenEventListener>();
    opened->Event = dispatcher ? dispatcher->screenOpenEvent : nullptr;
    opened->sceneScreenEvent.Add([bridgeRef](const Analytics::Events::ScreenEventArgs& args) {
        if (bridgeRef) {
            bridgeRef->HandleScreenOpenEvent(args);
        }
    });
    auto* closed = object->AddComponent<Analytics::Events::ScreenEventListener>();
    closed->Event = dispatcher ? dispatcher->screenCloseEvent : nullptr;
    closed->sceneScreenEvent.Add([bridgeRef](const Analytics::Events::ScreenEventArgs& args) {
        if (bridgeRef) {
            bridgeRef->HandleScreenClosedEvent(args);
        }
    });
    auto* login = object->AddComponent<Core::Events::GameEventBoolListener>();
    login->Event = SharedAssets::EventArg(SharedAssets::LoginEvent);
    login->Response.Add([bridgeRef](bool isNew) {
        if (bridgeRef) {
            bridgeRef->HandleLoginEvent(isNew);
        }
    });
}

void BuildFirstScene(Scene& scene, const GameSceneSettings& settings) {
    // First, so that the services exist before the other components of the process wake.
    Persistent<Loading::Preloader>("Preloader", scene);

    auto* state = Persistent<Services::StateManager>("StateManager", scene);
    Services::GameModels::Wire(*state);
    DontDestroyOnLoad(state->gameObject());

    auto* errors = Persistent<Managers::ErrorHandlingManager>("ErrorHandlingManager", scene);
    errors->restartEvent = SharedAssets::Event(SharedAssets::RestartEvent);
    errors->versionStatus = SharedAssets::Int(SharedAssets::VersionStatus);
    errors->stopSoundsEvents = SharedAssets::Event(SharedAssets::StopSoundsEvent);
    auto* errorChannel = errors->gameObject()->AddComponent<ArgBinding>();
    errorChannel->channel = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    Ref<Managers::ErrorHandlingManager> errorsRef(errors);
    errorChannel->handler = [errorsRef](const std::any& payload) {
        if (errorsRef) {
            errorsRef->HandleErrorEvent(payload);
        }
    };
    if (settings.trace != nullptr) {
        TraceWriter* trace = settings.trace;
        errors->ErrorHandled.Add([trace](const Error::ErrorEventArgs& args) { trace->WriteError(args); });
    }

    auto* ping = Persistent<Managers::PingManager>("PingManager", scene);
    ping->pingAddress = settings.pingAddress;
    ping->connectionLostEvent = SharedAssets::Event(SharedAssets::ConnectionLostEvent);
    ping->connectionReestablishedEvent = SharedAssets::Event(SharedAssets::ConnectionReestablishedEvent);

    auto* lifecycle = Persistent<App::AppLifecycleManager>("AppLifecycleManager", scene);
    lifecycle->ErrorEvent = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    lifecycle->restartApp = SharedAssets::Event(SharedAssets::RestartEvent);
    lifecycle->applicationPausedEvent = SharedAssets::Event(SharedAssets::ApplicationPausedEvent);
    lifecycle->applicationResumedEvent = SharedAssets::Event(SharedAssets::ApplicationResumedEvent);
    lifecycle->applicationQuitEvent = SharedAssets::Event(SharedAssets::ApplicationQuitEvent);
    lifecycle->apiService = Services::SharedAssets::ApiService();
    DontDestroyOnLoad(lifecycle->gameObject());

    BuildAnalyticsBridge(scene, settings);

    Persistent<Managers::TovuSceneManager>("TovuSceneManager", scene);
}

void BuildDialogScene(Scene& scene) {
    Canvas* canvas = UiFactory::CreateCanvas("DialogCanvas", "Dialogs", 100);
    canvas->gameObject()->set_tag(GameScenes::DialogRootTag);
    // The dialog scene's roots outlive the loading scene's single-mode load that follows it.
    canvas->gameObject()->AddComponent<Core::Utils::KeepAcrossScenes>();

    GameObject* holderObject = GameObject::CreateUI("PopupHolder", canvas->transform());
    UiFactory::Stretch(*holderObject->rectTransform());
    auto* holder = holderObject->AddComponent<Core::UI::PopupHolder>();
    Image* tint = UiFactory::CreateImage("Tint", holderObject->transform(), Vec2(), Color(0, 0, 0, 0.6f));
    UiFactory::Stretch(*tint->rectTransform());
    tint->gameObject()->SetActive(false);
    holder->mask = tint->gameObject();

    // The sound-effect and music players live with the dialogs for the whole process.
    GameObject* sound = GameObject::Create("Sound", scene);
    sound->AddComponent<Core::Utils::KeepAcrossScenes>();
    Audio::BuildSoundPlayers(sound->transform());
    // The error handling silences the effects before it shows its popup.
    if (auto* sfx = sound->GetComponentInChildren<Audio::SfxPlayer>(true)) {
        auto* stop = sound->AddComponent<SignalBinding>();
        stop->channel = SharedAssets::Event(SharedAssets::StopSoundsEvent);
        Ref<Audio::SfxPlayer> sfxRef(sfx);
        stop->handler = [sfxRef] {
            if (sfxRef) {
                sfxRef->StopAll();
            }
        };
    }

    // The blocking overlay of server waits, above the popups.
    Canvas* overlayCanvas = UiFactory::CreateCanvas("LoadingCanvas", "Dialogs", 200);
    overlayCanvas->gameObject()->AddComponent<Core::Utils::KeepAcrossScenes>();
    auto* loading = overlayCanvas->gameObject()->AddComponent<App::LoadingManager>();
    Image* overlay =
        UiFactory::CreateImage("LoadingOverlay", overlayCanvas->transform(), Vec2(), Color(0, 0, 0, 0.45f));
    UiFactory::Stretch(*overlay->rectTransform());
    Text* wait =
        UiFactory::CreateText("LoadingText", overlay->transform(), "<b>Loading...</b>", 40, Vec2(400, 80));
    wait->set_alignment(TextAnchor::MiddleCenter);
    overlay->gameObject()->SetActive(false);
    loading->loadingUI = overlay->gameObject();
    Ref<App::LoadingManager> loadingRef(loading);
    auto* starts = overlayCanvas->gameObject()->AddComponent<ArgBinding>();
    starts->channel = SharedAssets::EventArg(SharedAssets::StartLoadingEvent);
    starts->handler = [loadingRef](const std::any& id) {
        if (loadingRef) {
            loadingRef->OnStartLoading(id);
        }
    };
    auto* stops = overlayCanvas->gameObject()->AddComponent<ArgBinding>();
    stops->channel = SharedAssets::EventArg(SharedAssets::StopLoadingEvent);
    stops->handler = [loadingRef](const std::any& id) {
        if (loadingRef) {
            loadingRef->OnStopLoading(id);
        }
    };
}

// The attack and loot screens are made from their templates each time a spin opens one, in their
// containers on the super scroll panel.
void BuildRaidScreens(Engine::RectTransform* attackContainer, Engine::RectTransform* lootContainer) {
    using Services::ServiceLocator;
    Covel::AttackScreenWiring attack;
    attack.errorEvent = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    attack.startLoadingEvent = SharedAssets::EventArg(SharedAssets::StartLoadingEvent);
    attack.endLoadingEvent = SharedAssets::EventArg(SharedAssets::StopLoadingEvent);
    attack.screenShakeEvent = SharedAssets::EventArg(SharedAssets::ScreenShakeEvent);
    attack.userModel = SharedAssets::User();
    attack.apiService = SharedAssets::ApiService();
    attack.covelService = ServiceLocator::TryGetS<Services::ICovelService>();
    attack.popupService = ServiceLocator::TryGetS<Services::IPopupService>();
    attack.soundService = ServiceLocator::TryGetS<Audio::ISoundService>();
    attack.hapticsService = ServiceLocator::TryGetS<Haptics::IHapticsService>();
    attack.analytics = ServiceLocator::TryGetS<Analytics::Services::AnalyticsDispatcher>();
    attack.userManager = ServiceLocator::TryGetS<Managers::UserManager>();
    attack.texts = SharedAssets::Texts();
    Covel::RegisterAttackScreenTemplates(attack);
    // The game plays no first-time tutorial yet, so the attack screen always plays (its tutorial check is
    // left unset).
    attackContainer->gameObject()->AddComponent<Covel::AttackContainer>();

    Covel::LootScreenWiring loot;
    loot.errorEvent = attack.errorEvent;
    loot.userModel = attack.userModel;
    loot.apiService = attack.apiService;
    loot.covelService = attack.covelService;
    loot.popupService = attack.popupService;
    loot.soundService = attack.soundService;
    loot.analytics = attack.analytics;
    loot.texts = attack.texts;
    Covel::RegisterLootScreenTemplates(loot);
    lootContainer->gameObject()->AddComponent<Covel::LootContainer>();
}

void BuildGameScene(Scene& scene, const GameSceneSettings& settings) {
    GameObject* root = GameObject::Create("GameSceneRoot", scene);
    root->set_tag(GameScenes::GameSceneRootTag);
    Canvas* canvas = UiFactory::CreateCanvas("GameCanvas", "Default", 0);
    canvas->transform()->SetParent(root->transform());
    // The full screens sit on a scroll panel (the slot screen, the band and the build container) inside the
    // super scroll panel (with the super screen and the attack and loot containers); the load animations of
    // attacks and loots draw over them.
    const Transitions::ScreenTransitions screens = Transitions::BuildScreenTransitions(canvas->transform());

    Slot::SlotScreenWiring wiring;
    wiring.requestSpinEvent = SharedAssets::Event(SharedAssets::RequestSpinEvent);
    wiring.errorEvent = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    wiring.attackEvent = SharedAssets::EventArg(SharedAssets::AttackEvent);
    wiring.lootEvent = SharedAssets::EventArg(SharedAssets::LootEvent);
    wiring.userDataUpdated = SharedAssets::Event(SharedAssets::UserDataUpdatedEvent);
    wiring.extraSpinsEvent = SharedAssets::EventArg(SharedAssets::ExtraSpinsEvent);
    wiring.didSeeMultiBet = [] { return Ftue::FtueManager::DidSeeMultiBet(); };
    wiring.apiService = SharedAssets::ApiService();
    wiring.userModel = SharedAssets::User();
    wiring.pendingActionsCount = SharedAssets::Model<Core::CounterVar>(SharedAssets::PendingActionsCount);
    wiring.betMultiplier = SharedAssets::Int(SharedAssets::BetMultiplier);
    wiring.autoSpin = SharedAssets::Model<Core::BoolVar>(SharedAssets::AutoSpin);
    wiring.isSpinning = SharedAssets::Model<Core::BoolVar>(SharedAssets::IsSpinning);
    wiring.visibleShields = SharedAssets::Int(SharedAssets::VisibleShields);
    wiring.sfxOn = SharedAssets::UserPrefs()->sfxOn;
    wiring.texts = SharedAssets::Texts();
    wiring.nextLootModel = SharedAssets::Model<User::NextLootModel>(Services::GameModels::NextLootModel);
    const Slot::SlotScreen slot = Slot::BuildSlotScreen(screens.scroll.slotRoot, wiring);
    // The three pet meters beside the reels, which the slot controller charges after attack, loot and shield
    // results.
    Covel::PetsWiring pets;
    pets.attacker = wiring.userModel->attackerProgressModel;
    pets.looter = wiring.userModel->looterProgressModel;
    pets.defender = wiring.userModel->defenderProgressModel;
    pets.betMultiplier = wiring.betMultiplier;
    slot.controller->petsView = Ref<Behaviour>(Covel::BuildPetsView(slot.root->transform(), pets));
    auto* slotContainer = screens.scroll.slotRoot->gameObject()->AddComponent<Slot::SlotContainer>();
    slotContainer->slotController = Ref<Behaviour>(slot.controller);
    if (settings.trace != nullptr) {
        settings.trace->WatchSlot(*slot.controller);
    }

    // The screen shakes when the shake channel asks: by its type ("minor", "attack") or by a shake record.
    // The slot screen and the attack screen (its bombs) each shake on their own; only the one shown is seen.
    auto addShake = [](Engine::GameObject* screen) {
        auto* shake = screen->AddComponent<UI::ScreenShake>();
        shake->minor = std::make_shared<UI::ScreenShakeEffect>();
        shake->attack = std::make_shared<UI::ScreenShakeEffect>();
        shake->minor->amount = 12;
        shake->minor->duration = 0.4f;
        shake->attack->amount = 30;
        shake->attack->duration = 0.8f;
        return Ref<UI::ScreenShake>(shake);
    };
    const Ref<UI::ScreenShake> shakers[] = {addShake(slot.root),
                                            addShake(screens.superScroll.attackContainer->gameObject())};
    auto* shakes = root->AddComponent<ArgBinding>();
    shakes->channel = SharedAssets::EventArg(SharedAssets::ScreenShakeEvent);
    shakes->handler = [first = shakers[0], second = shakers[1]](const std::any& payload) {
        for (const Ref<UI::ScreenShake>& shake : {first, second}) {
            if (!shake || !shake->isActiveAndEnabled()) {
                continue;
            }
            if (const auto* type = std::any_cast<std::string>(&payload)) {
                shake->DoScreenShake(*type);
            } else if (const auto* data = std::any_cast<UI::ScreenShakeData>(&payload)) {
                shake->ApplyScreenShake(*data);
            }
        }
    };

    UI::TopBarWiring bar;
    bar.screenState = SharedAssets::ScreenState();
    bar.userModel = SharedAssets::User();
    bar.visibleShields = wiring.visibleShields;
    bar.extraSpinsEvent = SharedAssets::EventArg(SharedAssets::ExtraSpinsEvent);
    const UI::TopBar topBar = UI::BuildTopBar(canvas->transform(), bar);
    // Rewards being collected, and the counters they fly to, are lifted above a dark mask.
    Rewards::BuildRewardsTopBar(canvas->transform(),
                                {{"gold", topBar.gold->GetComponent<UI::UIAnimatedItem>()},
                                 {"spins", topBar.spins->GetComponent<UI::UIAnimatedItem>()},
                                 {"shield", topBar.shields->GetComponent<UI::UIAnimatedItem>()}});
    // The top bar changes its items as soon as a move between two screens starts, and is hidden while the
    // canvas animations out of the map play.
    auto* switches = root->AddComponent<ArgBinding>();
    switches->channel = SharedAssets::EventArg(SharedAssets::StartSwitchScreenEvent);
    Ref<UI::TopBarController> barController(topBar.controller);
    switches->handler = [barController](const std::any& payload) {
        if (const auto* data = std::any_cast<UI::SwitchScreenEventData>(&payload); data && barController) {
            barController->OnStartSwitchScreen(*data);
        }
    };
    auto* toggles = root->AddComponent<ArgBinding>();
    toggles->channel = SharedAssets::EventArg(SharedAssets::ToggleTopBarEvent);
    Ref<GameObject> barObject(topBar.root);
    toggles->handler = [barObject](const std::any& payload) {
        if (const auto* show = std::any_cast<bool>(&payload); show && barObject) {
            barObject->SetActive(*show);
        }
    };

    // The build screen is made from its template each time the player goes to the covel.
    Covel::BuildScreenWiring buildWiring;
    buildWiring.errorEvent = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    buildWiring.toggleTopBarEvent = SharedAssets::EventArg(SharedAssets::ToggleTopBarEvent);
    buildWiring.uiActionEvent = SharedAssets::EventArg(SharedAssets::UIActionEvent);
    buildWiring.userDataUpdated = SharedAssets::Event(SharedAssets::UserDataUpdatedEvent);
    buildWiring.userModel = SharedAssets::User();
    buildWiring.pendingActionsCount =
        SharedAssets::Model<Core::CounterVar>(SharedAssets::PendingActionsCount);
    buildWiring.apiService = SharedAssets::ApiService();
    buildWiring.covelService = Services::ServiceLocator::TryGetS<Services::ICovelService>();
    Covel::RegisterBuildScreenTemplates(buildWiring);
    auto* buildContainer = screens.scroll.buildContainer->gameObject()->AddComponent<Covel::BuildContainer>();
    buildContainer->screenTemplate = Covel::BuildScreenPaths::Screen;

    if (settings.featureScreens) {
        settings.featureScreens(screens.superScroll.attackContainer, screens.superScroll.lootContainer);
    } else {
        BuildRaidScreens(screens.superScroll.attackContainer, screens.superScroll.lootContainer);
    }
    // The full screens report themselves to analytics as the transitions switch them on and off. (The build
    // container stays on behind the slot, so the build screen made in it reports itself instead.)
    const std::pair<Engine::RectTransform*, const char*> fullScreens[] = {
        {screens.scroll.slotRoot, Analytics::ScreenNames::Slot},
        {screens.superScroll.attackContainer, Analytics::ScreenNames::Attack},
        {screens.superScroll.lootContainer, Analytics::ScreenNames::Loot},
    };
    for (const auto& [container, name] : fullScreens) {
        auto* screen = container->gameObject()->AddComponent<Analytics::Utils::ScreenBehaviour>();
        screen->screen = name;
        screen->screenType = Analytics::Events::ScreenType::FullScreen;
    }

    // Which full screen shows, and how the game gets from one to another.
    Managers::BuildCanvasRoot(root->transform());
    auto* transitions = root->AddComponent<Managers::TransitionManager>();
    transitions->startSwitchScreenEvent = switches->channel;
    transitions->toggleTopBarEvent = toggles->channel;
    // The flow manager owns the game scene from here: the start, the popups after the sign-in, the actions,
    // the feature requests, the back key and the restart.
    Managers::FlowManager* flow = Managers::BuildFlowManager(root, Managers::FlowManagerWiring{});

    // The side menu opens from the button beside the spin button.
    Button* menu = UiFactory::CreateButton("SideMenuButton", slot.root->transform(), Vec2(140, 96), "",
                                           Color(0.3f, 0.75f, 0.95f, 1));
    menu->gameObject()->rectTransform()->set_anchoredPosition(Vec2(195, -255));
    if (std::shared_ptr<Sprite> art = GFX::IconArt::Load("Art/Buttons/Menu")) {
        menu->GetComponent<Image>()->set_sprite(std::move(art));
        menu->GetComponent<Image>()->set_color(Color::White());
    } else if (Text* caption = menu->GetComponentInChildren<Text>()) {
        caption->set_text("MENU");
    }
    Ref<Managers::FlowManager> flowRef(flow);
    menu->onClick.Add([flowRef] {
        if (flowRef) {
            flowRef->HandleAction(Core::Events::UIActionType::SideMenu);
        }
    });

    // The screens' buttons and swipe areas send their actions on the shared channel; the flow manager
    // dispatches them (and refuses them while an action is under way).
    auto* actions = root->AddComponent<ArgBinding>();
    actions->channel = SharedAssets::EventArg(SharedAssets::UIActionEvent);
    actions->handler = [flowRef](const std::any& payload) {
        if (const auto* action = std::any_cast<std::string>(&payload); action && flowRef) {
            flowRef->HandleAction(*action);
        }
    };
    // The way to the covel: the build button, or pulling the slot screen down (the build screen sits above
    // it).
    Button* build = UiFactory::CreateButton("BuildButton", slot.root->transform(), Vec2(112, 112), "",
                                            Color(0.95f, 0.7f, 0.25f, 1));
    build->gameObject()->rectTransform()->set_anchoredPosition(Vec2(-200, 250));
    if (std::shared_ptr<Sprite> art = GFX::IconArt::Load("Art/Icons/Menu/Build")) {
        build->GetComponent<Image>()->set_sprite(std::move(art));
        build->GetComponent<Image>()->set_color(Color::White());
    } else if (Text* caption = build->GetComponentInChildren<Text>()) {
        caption->set_text("BUILD");
    }
    // Under it, how far the covel is built (refreshed each time the slot screen shows).
    Engine::GameObject* covelProgress = Covel::BuildCovelProgressBar(
        slot.root->transform(), SharedAssets::User()->covelConfig, Vec2(112, 16));
    covelProgress->rectTransform()->set_anchoredPosition(Vec2(-200, 180));
    auto* buildAction = build->gameObject()->AddComponent<Core::UI::UIActionButton>();
    buildAction->uiAction.type = Core::Events::UIActionType::Build;
    buildAction->gameEvent = actions->channel;
    Image* swipeArea =
        UiFactory::CreateImage("SlotSwipeArea", slot.root->transform(), Vec2(), Color(0, 0, 0, 0));
    UiFactory::Stretch(*swipeArea->rectTransform());
    // Just above the background, under everything that takes a press.
    swipeArea->transform()->SetSiblingIndex(1);
    auto* swipe = swipeArea->gameObject()->AddComponent<Core::UI::SwipeForAction>();
    swipe->action.type = Core::Events::UIActionType::Build;
    swipe->actionEvent = actions->channel;
    swipe->direction = Core::UI::Direction::Down;

    Text* name = UiFactory::CreateText("PlayerName", slot.root->transform(), "", 34, Vec2(500, 60));
    name->set_alignment(TextAnchor::MiddleCenter);
    name->rectTransform()->set_anchoredPosition(Vec2(0, 370));
    auto* label = name->gameObject()->AddComponent<Core::LabelString>();
    label->txt = name;
    label->var = SharedAssets::User()->displayName;
}

}  // namespace

void GameScenes::Register(SceneRegistry& registry, const GameSceneSettings& settings) {
    // The first scene's preloader brings the services up through this hook.
    Loading::BootstrapHook::Set([] { Services::Bootstrapper::Initialize(); },
                                [] { return Services::Bootstrapper::Initialized(); });
    registry.Register(FirstScene, 0, [settings](Scene& scene) { BuildFirstScene(scene, settings); });
    registry.Register(DialogScene, BuildDialogScene);
    registry.Register(LoadingScene, 1, [](Scene& scene) { Loading::BuildLoadingScene(scene); });
    registry.Register(GameScene, [settings](Scene& scene) { BuildGameScene(scene, settings); });
}

}  // namespace Tovu::App

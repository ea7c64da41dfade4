#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/features/FeatureController.h"
#include "core/variables/CounterVar.h"
#include "covel/interfaces/AttackData.h"
#include "covel/interfaces/ICovelService.h"
#include "covel/interfaces/IFeatureData.h"
#include "covel/interfaces/MapData.h"
#include "covel/interfaces/MapResultData.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "flow/screens/CanvasRootTransitionAnimator.h"
#include "flow/slot/SlotContainer.h"
#include "flow/transitions/FeatureTransitionController.h"
#include "flow/transitions/ScrollTransition.h"
#include "flow/transitions/SuperScrollTransition.h"
#include "flow/transitions/TransitionData.h"
#include "server/data/BuildData.h"
#include "server/data/ClaimedReward.h"
#include "server/data/Target.h"
#include "server/models/ScreenStateData.h"
#include "server/models/UserModel.h"
#include "server/records/covel/LootActionResponse.h"
#include "slot/controller/SlotController.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Managers {

// Owns which full screen the game scene shows (the slot machine, the covel's build screen, the map, an attack
// or a loot raid) and how it gets there. The current name lives in the shared screen state, and every change
// of it goes through that asset (Set; GotoPreviousState for SetPreviousState), so whoever hears its
// ScreenChangedEvent hears every switch by name.
// The flow manager decides where the player goes; this decides how:
//
//   from     request          path                                                    to        pending +1
//   "build"  reels            scroll                                                  "slot"    during it
//   "map"    reels            canvas animation (direct when wider than 9:16)          "slot"    -
//   other    reels            direct                                                  "slot"    -
//   "slot"   build            scroll                                                  "build"   during it
//   "map"    build            canvas animation (direct when wider than 9:16)          "build"   -
//   "build"  build            nothing                                                 "build"   -
//   other    build            direct                                                  "build"   -
//   any      map              direct                                                  "map"     -
//   "slot"   attack / loot    load animation, switch at its transition point          feature   -
//   "slot"   super attack...  super scroll                                            feature   -
//
// Failures never leave a caller waiting, nor the player between two screens: a failed scroll releases the
// pending-actions counter, switches back to the slot screen and rejects the request; a feature request whose
// buildings pack, load animation or super scroll fails rejects, and returns to the slot screen when it had
// switched away from it; a feature that fails once entered rejects the request and is disposed all the
// same. Requests are not queued: callers keep new ones away while the pending-actions counter is above zero.
// Main thread only.
class TransitionManager : public Engine::Behaviour {
public:
    using ClaimedRewards = std::vector<Rewards::ClaimedReward>;
    using AttackFeature = FeatureController<Covel::AttackData, ClaimedRewards>;
    using LootFeature = FeatureController<Covel::LootActionResponse, ClaimedRewards>;
    using BuildFeature = FeatureController<Data::BuildData, bool>;
    using MapFeature = FeatureController<Covel::MapData, Covel::MapResultData>;

    static constexpr const char* kGameSceneRootTag = "GameSceneRoot";
    static constexpr const char* kReelsCovelSound = "transition_reels_covel";
    static constexpr const char* kNone = "none";
    static constexpr const char* kSlot = "slot";
    static constexpr const char* kBuild = "build";
    static constexpr const char* kMap = "map";
    static constexpr const char* kAttack = "attack";
    static constexpr const char* kLoot = "loot";

    // ---- Shared objects: each left unset is taken when the component wakes (the shared counter, screen
    // state and player model; the registered sound and covel services, none when not registered).
    std::shared_ptr<Core::CounterVar> pendingActionsCount;
    // ---- Scene objects: each left unset is found when the component wakes below the object tagged
    // "GameSceneRoot" (the canvas animator among active objects, the others among all).
    Engine::Ref<Engine::GameObject> gameSceneRoot;
    Engine::Ref<Transitions::SuperScrollTransition> superScrollTransition;
    Engine::Ref<UI::ScrollTransition> scrollTransition;
    Engine::Ref<AttackFeature> attackContainer;
    Engine::Ref<Slot::SlotController> slotsController;
    Engine::Ref<BuildFeature> buildContainer;
    Engine::Ref<MapFeature> mapContainer;
    Engine::Ref<LootFeature> lootContainer;
    Engine::Ref<Slot::SlotContainer> slotContainer;
    // The screen whose object is switched on now; none at first.
    Engine::Ref<Engine::Component> currentScreen;
    std::shared_ptr<User::ScreenStateData> screenState;
    Engine::Ref<Transitions::FeatureTransitionController> featureTransitionController;
    Engine::Ref<CanvasRootTransitionAnimator> transitionAnimator;
    // Raised with a UI::SwitchScreenEventData as a scroll begins; not set: nothing is raised.
    std::shared_ptr<Core::Events::GameEventArg> startSwitchScreenEvent;
    // Raised with a bool: false hides the top bar, true shows it; not set: nothing is raised.
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBarEvent;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Audio::ISoundService> soundService;
    // The fallback pack of a feature whose target covel's pack does not load: the player's own covel's.
    std::shared_ptr<Services::ICovelService> covelService;

    // ---- The shared screen state.
    const std::string& ScreenState() const { return screenState->Value(); }
    void set_ScreenState(const std::string& state) { screenState->Set(state); }
    const std::string& PreviousState() const { return screenState->PreviousValue(); }
    void SetPreviousState() { screenState->GotoPreviousState(); }

    // The screen state becomes `targetState`; the current screen's object is switched off when asked; the
    // target becomes the current screen and its object is switched on (the current one again: off and on).
    void SwitchState(Engine::Component* targetScreen, const std::string& targetState,
                     bool disableCurrentScreen);
    // Raises the start-switch-screen event from the current name to `target`.
    void NotifyStartSwitchScreen(const std::string& target);

    Engine::Promise<> RequestReels();
    // Ends by activating the build container, which its caller entered waiting for activation.
    Engine::Promise<> RequestBuild();
    Engine::Promise<Covel::MapResultData> RequestMap(const Covel::MapData& mapData);

    // An attack or a loot raid, behind the load animation: the target covel's buildings pack loads (the
    // player's own covel's when it does not) while the animation comes in, the screen switches to the
    // feature at the animation's transition point, and the feature is activated when the animation has
    // ended. Resolves with the feature's rewards; the feature is disposed once it has settled.
    template <Covel::IFeatureData T>
    Engine::Promise<ClaimedRewards> RequestFeature(const T& data,
                                                   FeatureController<T, ClaimedRewards>* featureController,
                                                   const std::string& state) {
        auto run = MakeRun(data, featureController);
        RunFeature(run, data.CovelBundleId(), MakeTransitionData(data.Target()), state);
        return run->promise;
    }
    // A super attack or super loot, behind the super scroll instead; the feature is activated when the
    // scroll has reached it.
    template <Covel::IFeatureData T>
    Engine::Promise<ClaimedRewards> RequestSuperFeature(
        const T& data, FeatureController<T, ClaimedRewards>* featureController, const std::string& state) {
        auto run = MakeRun(data, featureController);
        RunSuperFeature(run, data.CovelBundleId(), MakeTransitionData(data.Target()), state);
        return run->promise;
    }
    // Enters the feature waiting for activation; its result or failure settles `featurePromise`, and the
    // feature is disposed afterwards either way.
    template <class T>
    void EnterFeature(const T& data, FeatureController<T, ClaimedRewards>* featureController,
                      Engine::Promise<ClaimedRewards> featurePromise) {
        auto run = MakeRun(data, featureController);
        run->promise = std::move(featurePromise);
        EnterRun(run);
    }

    // The tutorial's staged attack and loot: the load animation under the slot's animation parent, resolved
    // when it holds; then its continuation, which at the transition point runs `switchPointAction` and
    // switches to the attack (or loot) container, resolved when the animation has ended.
    Engine::Promise<> StartAttackTransitionAnimation(const Transitions::TransitionData& transitionData);
    Engine::Promise<> StartLootTransitionAnimation(const Transitions::TransitionData& transitionData);
    Engine::Promise<> EndAttackTransitionAnimation(std::function<void()> switchPointAction);
    Engine::Promise<> EndALootTransitionAnimation(std::function<void()> switchPointAction);

    // The tutorial's scrolls alone: the start-switch event, the sound and the scroll towards "build" (or
    // "slot"), resolved when the scroll has ended; the screen state and the counter are left alone.
    Engine::Promise<> TransitionFromSlotToBuild();
    Engine::Promise<> TransitionFromBuildToReels();

    // The current screen's answer to the back key (its IBackButtonHandler component); false without one.
    bool HandleBackButton();

protected:
    void Awake() override;

private:
    // One feature request: the feature type-erased, the request's promise, and where it stands.
    struct FeatureRun {
        Engine::Ref<Engine::Component> screen;
        std::function<Engine::Promise<ClaimedRewards>()> enter;
        std::function<void()> activate;
        std::function<void()> dispose;
        Engine::Promise<ClaimedRewards> promise;
        bool entered = false;
        bool disposed = false;

        // Neither settled nor disposed: the feature still runs.
        bool Running() const { return promise.IsPending() && !disposed; }
        void Dispose();
        void Fail(const std::exception_ptr& failure);
    };

    template <class T>
    static std::shared_ptr<FeatureRun> MakeRun(const T& data,
                                               FeatureController<T, ClaimedRewards>* controller) {
        auto run = std::make_shared<FeatureRun>();
        Engine::Ref<FeatureController<T, ClaimedRewards>> feature(controller);
        run->screen = Engine::Ref<Engine::Component>(feature);
        run->enter = [feature, data] { return feature->Enter(data, true); };
        run->activate = [feature] { feature->Activate(); };
        run->dispose = [feature] {
            if (feature) {
                feature->Dispose();
            }
        };
        return run;
    }

    Transitions::TransitionData MakeTransitionData(
        const std::optional<Services::API::Response::Target>& target) const;
    Engine::Promise<> LoadTargetBuildings(const std::string& covelBundleId) const;
    void RunFeature(const std::shared_ptr<FeatureRun>& run, const std::string& covelBundleId,
                    const Transitions::TransitionData& transitionData, const std::string& state);
    void RunSuperFeature(const std::shared_ptr<FeatureRun>& run, const std::string& covelBundleId,
                         const Transitions::TransitionData& transitionData, const std::string& state);
    void EnterRun(const std::shared_ptr<FeatureRun>& run);

    Engine::Promise<> MoveFromBuildToReels();
    Engine::Promise<> MoveFromReelsToBuild();
    Engine::Promise<> PlayMapToSlotsAnimation();
    Engine::Promise<> PlayMapToCovelAnimation();
    Engine::Promise<> StartLoadAnimation(bool isAttack, const Transitions::TransitionData& transitionData);
    Engine::Promise<> EndLoadAnimation(std::function<void()> switchPointAction, Engine::Component* feature,
                                       const std::string& state);
    Engine::Promise<> ScrollAlone(const std::string& target);
    // The slot screen again after a transition that failed half way.
    void ReturnToSlot();
    void ToggleTopBar(bool show);
    void PlaySound(const char* soundId);
};

}  // namespace Tovu::Managers

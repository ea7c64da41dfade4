/*
 * Carries out screen changes for the game scene: a request reads the shared state name, picks a
 * scroll, an animation or a direct switch, and ends in SwitchState, which updates the name,
 * currentScreen and the screen objects together. Attack and loot requests are wrapped in a
 * FeatureRun, which is entered at the switch, activated after the transition and disposed once
 * settled. Guarded turns exceptions from a request's first steps into rejections. Later steps hold
 * the manager through a Ref, because it may be destroyed while a promise is pending.
 */
#include "flow/screens/TransitionManager.h"

#include <any>

#include "core/features/IBackButtonHandler.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/widgets/SwitchScreenEventData.h"
#include "core/widgets/UIScaleRatioFix.h"
#include "engine/base/Exception.h"
#include "server/assets/CovelAssetsService.h"
#include "server/shared/SharedAssets.h"

namespace Tovu::Managers {

using Core::Logger::TovuLogger;
using Engine::Promise;
using Engine::Ref;
using Services::SharedAssets;

namespace {

// Runs a request's first steps; a failure there (a scene object missing, say) rejects the request instead of
// escaping to its caller.
template <class R, class F>
Promise<R> Guarded(F&& body) {
    // The body runs before Guarded returns, so bodies may capture the caller's arguments by
    // reference. Only this synchronous part is covered; exceptions in later continuations are
    // handled by the promise chain.
    try {
        return body();
    } catch (...) {
        return Promise<R>::Rejected(std::current_exception());
    }
}

template <class T>
void FindBelow(Engine::GameObject* root, Ref<T>& field, bool includeInactive) {
    // A reference that is already set wins over the search, so scene wiring or a test can supply
    // its own object.
    if (!field && root != nullptr) {
        field = Ref<T>(root->GetComponentInChildren<T>(includeInactive));
    }
}

// The pending-actions counter held by one scroll, let go exactly once whichever way the scroll ends.
struct PendingAction {
    // Raises the counter on creation, so a PendingAction must be made only when the scroll is
    // about to start. There is no destructor that lowers it; the handlers of the scroll have to
    // call Release.
    explicit PendingAction(std::shared_ptr<Core::CounterVar> c) : counter(std::move(c)) {
        counter->Increase();
    }
    void Release() {
        if (counter) {
            // The pointer is emptied before Decrease runs, so a second Release, even one made from
            // inside Decrease, does nothing.
            std::exchange(counter, nullptr)->Decrease();
        }
    }
    std::shared_ptr<Core::CounterVar> counter;
};

}  // namespace

// ---- Wake and the screen state.

void TransitionManager::Awake() {
    if (!screenState) {
        screenState = SharedAssets::ScreenState();
    }
    if (!pendingActionsCount) {
        pendingActionsCount = SharedAssets::Model<Core::CounterVar>(SharedAssets::PendingActionsCount);
    }
    if (!userModel) {
        userModel = SharedAssets::User();
    }
    if (!soundService) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
    if (!covelService) {
        covelService = Services::ServiceLocator::TryGetS<Services::ICovelService>();
    }
    // Set before the scene lookup, so the state is "none" even when the tagged root is missing and
    // Awake returns early.
    screenState->Set(kNone);

    if (!gameSceneRoot) {
        gameSceneRoot = Ref<Engine::GameObject>(Engine::GameObject::FindWithTag(kGameSceneRootTag));
    }
    Engine::GameObject* root = gameSceneRoot.Get();
    if (root == nullptr) {
        TovuLogger::Error("TransitionManager: no object is tagged " + std::string(kGameSceneRootTag));
        // References left unset stay empty. Requests that dereference them then reject through
        // Guarded, while RequestMap has its own path for a missing map.
        return;
    }
    FindBelow(root, transitionAnimator, false);
    FindBelow(root, superScrollTransition, true);
    FindBelow(root, scrollTransition, true);
    FindBelow(root, attackContainer, true);
    FindBelow(root, slotsController, true);
    FindBelow(root, buildContainer, true);
    FindBelow(root, mapContainer, true);
    FindBelow(root, lootContainer, true);
    FindBelow(root, slotContainer, true);
    FindBelow(root, featureTransitionController, true);
}

void TransitionManager::SwitchState(Engine::Component* targetScreen, const std::string& targetState,
                                    bool disableCurrentScreen) {
    // The name changes first, so code that reacts within Set still finds the old screen in
    // currentScreen and its object not yet switched off.
    screenState->Set(targetState);
    if (disableCurrentScreen) {
        if (Engine::Component* current = currentScreen.Get()) {
            current->gameObject()->SetActive(false);
        }
    }
    currentScreen = Ref<Engine::Component>(targetScreen);
    // A null target is allowed: the name still changes and currentScreen becomes empty, but no
    // object is switched on.
    if (targetScreen != nullptr) {
        targetScreen->gameObject()->SetActive(true);
    }
}

void TransitionManager::NotifyStartSwitchScreen(const std::string& target) {
    if (startSwitchScreenEvent) {
        // The name being left is read here, so this has to run before SwitchState. Going from
        // build to reels it carries "build" and "slot"; after the switch it would carry "slot"
        // twice.
        startSwitchScreenEvent->Raise(std::any(UI::SwitchScreenEventData{ScreenState(), target}));
    }
}

void TransitionManager::ReturnToSlot() {
    SwitchState(slotContainer.Get(), kSlot, true);
}

void TransitionManager::ToggleTopBar(bool show) {
    if (toggleTopBarEvent) {
        toggleTopBarEvent->Raise(std::any(show));
    }
}

void TransitionManager::PlaySound(const char* soundId) {
    if (soundService) {
        soundService->Play(soundId, 1.f, 1.f, false, 0.f);
    }
}

bool TransitionManager::HandleBackButton() {
    Engine::Component* current = currentScreen.Get();
    if (current == nullptr) {
        return false;
    }
    auto* handler = current->gameObject()->GetComponent<IBackButtonHandler>();
    return handler != nullptr && handler->HandleBackButton();
}

// ---- The slot machine and the build screen.

Promise<> TransitionManager::RequestReels() {
    TovuLogger::Log("Request reels");
    return Guarded<void>([this] {
        // Copied, because ScreenState returns a reference into the shared state, which the
        // switches below change.
        const std::string state = ScreenState();
        if (state == kBuild) {
            return MoveFromBuildToReels();
        }
        if (state == kMap) {
            if (!Core::UI::UIScaleRatioFix::IsActive()) {
                return PlayMapToSlotsAnimation();
            }
            // This path plays no canvas animation, so no end state will switch off the animator
            // that RequestMap switched on; it is done by hand.
            transitionAnimator->Deactivate();
            mapContainer->Dispose();
        }
        SwitchState(slotContainer.Get(), kSlot, true);
        return Promise<>::Resolved();
    });
}

Promise<> TransitionManager::MoveFromBuildToReels() {
    // Dereferenced before anything else, so a missing scroll rejects the request before the
    // counter is raised or an object is switched on.
    UI::ScrollTransition& scroll = *scrollTransition;
    // The slot object has to be on while it scrolls into view, though the state keeps saying
    // "build" until the scroll has resolved.
    slotContainer->gameObject()->SetActive(true);
    auto hold = std::make_shared<PendingAction>(pendingActionsCount);
    NotifyStartSwitchScreen(kSlot);
    PlaySound(kReelsCovelSound);
    Ref<TransitionManager> self(this);
    return scroll.MoveTo(kSlot).Then(
        [self, hold] {
            // Released first, so the counter is lowered even if a later line throws because a
            // scene object has gone.
            hold->Release();
            self->buildContainer->Dispose();
            self->SwitchState(self->slotContainer.Get(), kSlot, true);
        },
        [self, hold](const std::exception_ptr& failure) {
            hold->Release();
            // The manager or the build container may be gone by now, so each is checked here; the
            // counter above does not depend on either.
            if (TransitionManager* manager = self.Get()) {
                if (BuildFeature* build = manager->buildContainer.Get()) {
                    build->Dispose();
                }
                manager->ReturnToSlot();
            }
            // Handling the failure would otherwise turn the returned promise into a resolved one.
            // Rethrowing keeps it rejected with the original error after the slot screen is back.
            std::rethrow_exception(failure);
        });
}

Promise<> TransitionManager::PlayMapToSlotsAnimation() {
    // Taken before the top bar is hidden, so a missing animator rejects the request with the bar
    // unchanged.
    CanvasRootTransitionAnimator& animator = *transitionAnimator;
    ToggleTopBar(false);
    Ref<TransitionManager> self(this);
    // The state stays "map" until the animation resolves. There is no failure handler, so a
    // rejection, such as one from a replacing animation, skips these steps and reaches the caller.
    return animator.MapToSlots().Then([self] {
        self->ToggleTopBar(true);
        self->mapContainer->Dispose();
        self->SwitchState(self->slotContainer.Get(), kSlot, true);
    });
}

Promise<> TransitionManager::RequestBuild() {
    return Guarded<void>([this] {
        const std::string state = ScreenState();
        if (state == kSlot) {
            return MoveFromReelsToBuild();
        }
        if (state == kBuild) {
            return Promise<>::Resolved();
        }
        if (state == kMap) {
            if (!Core::UI::UIScaleRatioFix::IsActive()) {
                return PlayMapToCovelAnimation();
            }
            transitionAnimator->Deactivate();
            mapContainer->Dispose();
        }
        SwitchState(buildContainer.Get(), kBuild, true);
        // Activation follows the switch, so the build object is already on when the container
        // starts.
        buildContainer->Activate();
        return Promise<>::Resolved();
    });
}

Promise<> TransitionManager::MoveFromReelsToBuild() {
    UI::ScrollTransition& scroll = *scrollTransition;
    auto hold = std::make_shared<PendingAction>(pendingActionsCount);
    NotifyStartSwitchScreen(kBuild);
    PlaySound(kReelsCovelSound);
    Ref<TransitionManager> self(this);
    return scroll.MoveTo(kBuild).Then(
        [self, hold] {
            // The container is activated while the counter is still raised and before the state
            // becomes "build", so whoever reacts to that name finds it activated.
            self->buildContainer->Activate();
            hold->Release();
            self->SwitchState(self->buildContainer.Get(), kBuild, true);
        },
        [self, hold](const std::exception_ptr& failure) {
            hold->Release();
            if (TransitionManager* manager = self.Get()) {
                if (BuildFeature* build = manager->buildContainer.Get()) {
                    // Going back, the build container is only switched off, not disposed as in
                    // MoveFromBuildToReels. currentScreen is still the screen shown before the
                    // scroll, so ReturnToSlot alone would not switch this object off.
                    build->gameObject()->SetActive(false);
                }
                manager->ReturnToSlot();
            }
            std::rethrow_exception(failure);
        });
}

Promise<> TransitionManager::PlayMapToCovelAnimation() {
    CanvasRootTransitionAnimator& animator = *transitionAnimator;
    ToggleTopBar(false);
    // The map stays in view under the animation.
    SwitchState(buildContainer.Get(), kBuild, false);
    Ref<TransitionManager> self(this);
    return animator.MapToCovel().Then([self] {
        self->ToggleTopBar(true);
        self->mapContainer->Dispose();
        self->buildContainer->Activate();
    });
}

Promise<Covel::MapResultData> TransitionManager::RequestMap(const Covel::MapData& mapData) {
    if (!mapContainer) {
        // A game scene without a map screen: the walk to the next covel resolves as if it had played (the
        // caller goes on to the slot and the new covel's rewards), and browsing closes at once.
        TovuLogger::Log("There is no map screen; the map is skipped");
        Covel::MapResultData skipped;
        // For example, a request in Transition mode for covel 7 yields type Transition with
        // covelId 7, and a request in another mode yields Close with the same id.
        skipped.type = mapData.mode == Covel::MapMode::Transition ? Covel::MapResultType::Transition
                                                                  : Covel::MapResultType::Close;
        skipped.covelId = mapData.currentCovelId;
        return Promise<Covel::MapResultData>::Resolved(skipped);
    }
    return Guarded<Covel::MapResultData>([this, &mapData] {
        if (ScreenState() == kBuild) {
            // Build is the one screen disposed on the way to the map; leaving another screen only
            // switches its object off.
            buildContainer->Dispose();
        }
        SwitchState(mapContainer.Get(), kMap, true);
        // An earlier canvas animation leaves the animator off at its end state, so it is switched
        // on here for the animation that will lead out of the map.
        transitionAnimator->Activate();
        // False means the map does not wait for activation, and accordingly nothing here calls
        // Activate on it.
        return mapContainer->Enter(mapData, false);
    });
}

// ---- The scrolls alone.

Promise<> TransitionManager::ScrollAlone(const std::string& target) {
    return Guarded<void>([this, &target] {
        NotifyStartSwitchScreen(target);
        PlaySound(kReelsCovelSound);
        return scrollTransition->MoveTo(target);
    });
}

Promise<> TransitionManager::TransitionFromSlotToBuild() {
    return ScrollAlone(kBuild);
}

Promise<> TransitionManager::TransitionFromBuildToReels() {
    return ScrollAlone(kSlot);
}

// ---- Attack and loot.

Transitions::TransitionData TransitionManager::MakeTransitionData(
    const std::optional<Services::API::Response::Target>& target) const {
    // Player A is the local user and player B the target. A missing user model or target leaves
    // that side's fields at their defaults.
    Transitions::TransitionData data;
    if (userModel) {
        data.playerAName = userModel->displayName->value;
        data.playerAUrl = userModel->profileImageUrl->value;
    }
    if (target) {
        data.playerBName = target->displayName;
        data.playerBUrl = target->profileImageUrl;
    }
    return data;
}

Promise<> TransitionManager::LoadTargetBuildings(const std::string& covelBundleId) const {
    const std::string fallback = covelService ? covelService->CurrentCovelBundleId() : std::string();
    return Assets::CovelAssetsService::LoadCovelBuildings(covelBundleId, fallback, true);
}

void TransitionManager::FeatureRun::Dispose() {
    if (!disposed) {
        // Marked before the call, so a dispose that leads back here does not run twice. Both the
        // end of EnterRun and a failed transition may ask for it.
        disposed = true;
        dispose();
    }
}

void TransitionManager::FeatureRun::Fail(const std::exception_ptr& failure) {
    // The feature and its transition can both report an end. The first one to settle the promise
    // wins, and a later failure is dropped.
    if (promise.IsPending()) {
        promise.Reject(failure);
    }
}

void TransitionManager::EnterRun(const std::shared_ptr<FeatureRun>& run) {
    // Set before enter runs, so a feature that throws halfway through entering still counts as
    // entered and gets disposed by the transition's failure handler.
    run->entered = true;
    Promise<ClaimedRewards> entered;
    try {
        entered = run->enter();
    } catch (...) {
        // A synchronous throw becomes a rejected promise, so it takes the same path below as a
        // feature that fails later: reject the request, then dispose.
        entered = Promise<ClaimedRewards>::Rejected(std::current_exception());
    }
    entered
        .Then(
            [run](const ClaimedRewards& rewards) {
                if (run->promise.IsPending()) {
                    run->promise.Resolve(rewards);
                }
            },
            [run](const std::exception_ptr& failure) { run->Fail(failure); })
        .Finally([run] { run->Dispose(); })
        .Done();
}

void TransitionManager::RunFeature(const std::shared_ptr<FeatureRun>& run, const std::string& covelBundleId,
                                   const Transitions::TransitionData& transitionData,
                                   const std::string& state) {
    Ref<TransitionManager> self(this);
    // The transition failed: nothing is left of its animation, a feature it entered is let go, and the slot
    // screen is shown again when the switch had happened.
    auto failed = [self, run](const std::exception_ptr& failure) {
        // The order matters: animation cleanup, slot screen, disposal, and the rejection last, so
        // the caller's handlers find the slot screen already restored. The run is handled outside
        // the manager check, so the request is settled even if the manager is gone.
        if (TransitionManager* manager = self.Get()) {
            if (Transitions::FeatureTransitionController* animation =
                    manager->featureTransitionController.Get()) {
                animation->Cleanup();
            }
            if (run->entered) {
                manager->ReturnToSlot();
            }
        }
        if (run->entered) {
            run->Dispose();
        }
        run->Fail(failure);
    };
    // The pack and the animation start together, and All resolves when both have. If the pack
    // takes 3 seconds and the animation 1, the animation holds for the other 2. A throw in any of
    // these steps reaches the failure handler as a rejection.
    Promise<> prepared = Guarded<void>([&] {
        Promise<> pack = LoadTargetBuildings(covelBundleId);
        Promise<> loadAnimation = StartLoadAnimation(state == kAttack, transitionData);
        slotsController->ToggleMask(true);
        return Promise<>::All({pack, loadAnimation});
    });
    prepared
        .Then([self, run, state] {
            // The callback runs at the transition point, in the middle of the continuation; the
            // returned promise resolves only at its end. The feature is thus entered halfway and
            // activated in the next step.
            return self->featureTransitionController->ContinueTransitionAnimation([self, run, state] {
                self->SwitchState(run->screen.Get(), state, true);
                self->EnterRun(run);
            });
        })
        .Then([self, run] {
            // A feature may have settled or been disposed between the transition point and the end
            // of the animation. Activating it then would start one that is already over, so only
            // the cleanup runs.
            if (run->Running()) {
                run->activate();
            }
            self->featureTransitionController->Cleanup();
        })
        .Catch(failed)
        .Done();
}

void TransitionManager::RunSuperFeature(const std::shared_ptr<FeatureRun>& run,
                                        const std::string& covelBundleId,
                                        const Transitions::TransitionData& transitionData,
                                        const std::string& state) {
    Ref<TransitionManager> self(this);
    auto failed = [self, run](const std::exception_ptr& failure) {
        if (run->entered) {
            run->Dispose();
        }
        // Returns to the slot screen whether or not the run was entered, unlike RunFeature,
        // because the first scroll may already have moved the view.
        if (TransitionManager* manager = self.Get()) {
            manager->ReturnToSlot();
        }
        run->Fail(failure);
    };
    Promise<> prepared = Guarded<void>([&] {
        Promise<> scroll = superScrollTransition->ScrollToTransition(state, transitionData);
        Promise<> pack = LoadTargetBuildings(covelBundleId);
        return Promise<>::All({scroll, pack});
    });
    prepared
        .Then([self, run, state] {
            self->SwitchState(run->screen.Get(), state, true);
            // Entered between the two scroll legs: the switch has put the feature's object on, and
            // the feature waits for activation while MoveTo brings it into view.
            self->EnterRun(run);
            return self->superScrollTransition->MoveTo(state);
        })
        .Then([run] {
            // As in RunFeature, a feature that ended during the last scroll is not activated.
            if (run->Running()) {
                run->activate();
            }
        })
        .Catch(failed)
        .Done();
}

// ---- The tutorial's staged attack and loot.

Promise<> TransitionManager::StartLoadAnimation(bool isAttack,
                                                const Transitions::TransitionData& transitionData) {
    return featureTransitionController->StartLoadAnimation(isAttack, slotsController->AnimationParent(),
                                                           transitionData);
}

Promise<> TransitionManager::EndLoadAnimation(std::function<void()> switchPointAction,
                                              Engine::Component* feature, const std::string& state) {
    Ref<TransitionManager> self(this);
    // Held as a Ref and not as the raw pointer, since the transition point comes later and the
    // feature's object may be destroyed before then.
    Ref<Engine::Component> target(feature);
    return featureTransitionController->ContinueTransitionAnimation(
        [self, target, state, action = std::move(switchPointAction)] {
            // Calling an empty std::function throws, which would skip the switch below, so a
            // missing action is passed over.
            if (action) {
                action();
            }
            self->SwitchState(target.Get(), state, true);
        });
}

Promise<> TransitionManager::StartAttackTransitionAnimation(
    const Transitions::TransitionData& transitionData) {
    // StartLoadAnimation and EndLoadAnimation dereference scene objects without checks, so these
    // four entry points wrap them in Guarded and a missing object gives a rejected promise.
    return Guarded<void>([&] { return StartLoadAnimation(true, transitionData); });
}

Promise<> TransitionManager::StartLootTransitionAnimation(const Transitions::TransitionData& transitionData) {
    return Guarded<void>([&] { return StartLoadAnimation(false, transitionData); });
}

Promise<> TransitionManager::EndAttackTransitionAnimation(std::function<void()> switchPointAction) {
    // The action can be moved out of the by-reference capture because the body runs once, before
    // this method returns.
    return Guarded<void>(
        [&] { return EndLoadAnimation(std::move(switchPointAction), attackContainer.Get(), kAttack); });
}

Promise<> TransitionManager::EndALootTransitionAnimation(std::function<void()> switchPointAction) {
    return Guarded<void>(
        [&] { return EndLoadAnimation(std::move(switchPointAction), lootContainer.Get(), kLoot); });
}

}  // namespace Tovu::Managers

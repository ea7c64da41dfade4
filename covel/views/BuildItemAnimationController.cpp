/*
 * Runs a building's construction animation around one promise. Starting makes it pending, scales
 * the icon and schedules the effect; ending waits for the icon's second scale and the effect's
 * removal, which both report to TryResolve. That cleans up and resolves once neither is
 * outstanding. Delayed steps carry the generation number of their build and do nothing after it
 * has changed.
 */
#include "covel/views/BuildItemAnimationController.h"

#include <memory>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/BuildUpgradeScaleData.h"
#include "engine/anim/Animator.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/fx/ParticlesAutoDestroy.h"
#include "engine/fx/ParticlesController.h"
#include "engine/scene/Destroy.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

namespace {

// The built-in scale data, or its defaults (the database has logged why) when it is missing.
std::shared_ptr<BuildUpgradeScaleData> ScaleData(const char* path) {
    if (auto data = BuildUpgradeScaleData::Load(path)) {
        return data;
    }
    return std::make_shared<BuildUpgradeScaleData>();
}

std::shared_ptr<Audio::ISoundService> Sound() {
    return Services::ServiceLocator::TryGetS<Audio::ISoundService>();
}

}  // namespace

void BuildItemAnimationController::StartUpgradeAnimation() {
    if (IsAnimating()) {
        TovuLogger::Error(AlreadyAnimating);
        return;
    }
    // Callbacks of an earlier build hold the old number, say 4 when this one is 5, and drop out
    // when they compare it.
    const int generation = ++generation_;
    ending_ = false;
    isScaleAnimationRunning = false;
    promise = Engine::Promise<>();
    const auto data = ScaleData(BuildUpgradeScaleData::EntryPath);
    if (auto sound = Sound()) {
        audioSource = sound->Play(LoopSound, 1, 1, true, 0);
    }
    Engine::Ref<BuildItemAnimationController> self(this);
    if (view && view->icon) {
        KillTweens();
        Engine::TransformTweens::Scale(view->icon->transform(), data->targetScale, data->time)
            .SetEase(data->ease());
    }
    // The target is this controller, so that OnDisable can stop the waiting call with
    // Tweens::Kill(this).
    Engine::Tweens::DelayedCall(
        data->triggerTime(),
        [self, generation] {
            BuildItemAnimationController* me = self.Get();
            // The effect starts only for this build and only while its end has not begun: an end that comes
            // before it ends the build without one.
            if (me && me->generation_ == generation && !me->ending_ && me->IsAnimating()) {
                me->CreateEffect();
            }
        },
        false)
        .SetTarget(this);
}

void BuildItemAnimationController::CreateEffect() {
    // One effect at a time. Without an animation root animationObject stays null, and the end then
    // has no effect to wait for.
    if (animationObject || !view || !view->animationRoot) {
        return;
    }
    Engine::GameObject* effect =
        Engine::TemplateRegistry::Shared().Instantiate(EffectTemplate, view->animationRoot.Get());
    if (effect) {
        animationObject = effect;
    }
}

Engine::Promise<> BuildItemAnimationController::EndUpgradeAnimation() {
    // A second call during the end gets the same promise and does not restart the scale or the
    // sounds.
    if (!IsAnimating() || ending_) {
        return promise;
    }
    ending_ = true;
    const int generation = generation_;
    const auto data = ScaleData(BuildUpgradeScaleData::ExitPath);
    Engine::Ref<BuildItemAnimationController> self(this);
    // Set before the tween is made, so that TryResolve can't finish the build while the icon is
    // still scaling; OnComplete clears it.
    isScaleAnimationRunning = true;
    if (view && view->icon) {
        Engine::Transform* icon = view->icon->transform();
        // The start's scale may still be running and would keep pulling the icon towards its own
        // target.
        Engine::Tweens::Kill(icon);
        Engine::TransformTweens::Scale(icon, data->targetScale, data->time)
            .SetEase(data->ease())
            .SetId(icon)
            .OnComplete([self, generation] {
                BuildItemAnimationController* me = self.Get();
                if (me && me->generation_ == generation) {
                    me->isScaleAnimationRunning = false;
                    me->TryResolve();
                }
            });
    } else {
        isScaleAnimationRunning = false;
    }
    Engine::Tweens::DelayedCall(
        data->endSoundDelay,
        [self, generation] {
            BuildItemAnimationController* me = self.Get();
            // Resolving a build leaves the generation as it is, so the end sound still plays when
            // the build resolves before endSoundDelay has passed. A new start or OnDisable
            // prevents it.
            if (!me || me->generation_ != generation) {
                return;
            }
            me->StopLoopSound();
            // Read when the delay has run out, so the view's data at that moment chooses the
            // sound, not the data at the time of the call.
            const bool complete = me->view && me->view->Data.IsComplete();
            if (auto sound = Sound()) {
                sound->Play(complete ? CompleteSound : UpgradedSound, 1, 1, false, 0);
            }
        },
        false)
        .SetTarget(this);
    Engine::Tweens::DelayedCall(
        data->triggerTime(),
        [self, generation] {
            BuildItemAnimationController* me = self.Get();
            if (me && me->generation_ == generation) {
                me->FadeEffect();
            }
        },
        false)
        .SetTarget(this);
    Engine::Promise<> result = promise;
    TryResolve();  // nothing to wait for without an icon and an effect
    return result;
}

void BuildItemAnimationController::FadeEffect() {
    Engine::GameObject* effect = animationObject.Get();
    // There is no effect when the end came before the start's trigger time; the build may then
    // still be waiting for the icon's scale.
    if (!effect) {
        TryResolve();
        return;
    }
    if (view && view->animationRoot) {
        if (auto* animator =
                view->animationRoot->gameObject()->GetComponentInChildren<Engine::Animator>(true)) {
            animator->SetTrigger(FadeTrigger);
        }
    }
    if (auto* autoDestroy = effect->GetComponentInChildren<Engine::ParticlesAutoDestroy>(true)) {
        // Kept in a member so that Cleanup, which OnDisable also runs, can drop the handler that
        // captures this.
        effectDestroyed_ = autoDestroy->Destroyed.Subscribe([this] { OnEffectDestroyed(); });
    } else {
        // Nothing would ever remove it: it goes now.
        Engine::Destroy(effect);
        OnEffectDestroyed();
        return;
    }
    // The loops are stopped so that the effect can run out and remove itself; the build stays
    // pending until Destroyed fires.
    for (auto* loop : effect->GetComponentsInChildren<Engine::ParticlesController>(true)) {
        loop->StopLoop();
    }
}

void BuildItemAnimationController::OnEffectDestroyed() {
    effectDestroyed_ = {};
    animationObject = nullptr;
    TryResolve();
}

void BuildItemAnimationController::TryResolve() {
    // If the scale ends first, its call returns here because animationObject is still set, and the
    // later call from OnEffectDestroyed resolves the build. The pending check makes further calls
    // do nothing.
    if (!promise.IsPending() || !ending_ || isScaleAnimationRunning || animationObject) {
        return;
    }
    // Cleanup runs before Resolve, so whoever waits finds the loop sound and the effect already
    // dropped. The copy keeps hold of this build's promise even if a continuation starts a new
    // build and replaces the member.
    Engine::Promise<> done = promise;
    Cleanup();
    done.Resolve();
}

void BuildItemAnimationController::StopLoopSound() {
    if (audioSource) {
        audioSource->Stop();
    }
    audioSource = nullptr;
}

void BuildItemAnimationController::Cleanup() {
    StopLoopSound();
    // Dropped before the effect is destroyed, so that this removal does not come back through
    // OnEffectDestroyed and TryResolve.
    effectDestroyed_ = {};
    if (animationObject) {
        Engine::Destroy(animationObject.Get());
    }
    animationObject = nullptr;
}

void BuildItemAnimationController::KillTweens() {
    if (view && view->icon) {
        Engine::Tweens::Kill(view->icon->transform());
    }
}

// The promise is not settled here, so StartUpgradeAnimation keeps refusing a new build until
// EndUpgradeAnimation has finished the old one.
void BuildItemAnimationController::OnDisable() {
    KillTweens();
    Engine::Tweens::Kill(this);
    ++generation_;
    Cleanup();
    // A build still waiting stays so until its end is asked for again, which then runs afresh.
    isScaleAnimationRunning = false;
    // Left true, it would make EndUpgradeAnimation return early, and the waiting promise would
    // stay pending.
    ending_ = false;
}

}  // namespace Tovu::Covel

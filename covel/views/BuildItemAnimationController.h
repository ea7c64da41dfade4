#pragma once

#include "engine/async/Promise.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace Tovu::Covel {

class BuildItemView;

// Plays the construction of one building: the icon shrinks and the effect ("BuildAnimationPrefab") starts
// under the view's animation root while a hammering sound loops; at the end the icon scales back, the sound
// gives way to the upgrade or completion sound and the effect fades out and removes itself. The promise of a
// build resolves once both the end scale and the effect are done. Disabling the controller (its screen going
// away) kills the icon's tweens and cleans up at once; a build still waiting stays so, and asking for its end
// again (once enabled) runs the end afresh and resolves it.
class BuildItemAnimationController : public Engine::Behaviour {
public:
    static constexpr const char* EffectTemplate = "BuildAnimationPrefab";
    static constexpr const char* LoopSound = "covel_building_animation_ver_2";
    static constexpr const char* CompleteSound = "covel_building_complete";
    static constexpr const char* UpgradedSound = "covel_built_building_upgraded";
    static constexpr const char* FadeTrigger = "fade";
    static constexpr const char* AlreadyAnimating = "BuildItemAnimationController is already animating";

    // ---- Set with the view.
    Engine::Ref<BuildItemView> view;

    // ---- Run-time state.
    // The construction effect while it exists.
    Engine::Ref<Engine::GameObject> animationObject;
    Engine::Promise<> promise = Engine::Promise<>::Resolved();
    bool isScaleAnimationRunning = false;
    // The looping construction sound while it plays (null without a sound service).
    Engine::Ref<Engine::AudioSource> audioSource;

    // The promise of the current build is pending.
    bool IsAnimating() const { return promise.IsPending(); }
    // Starts a build's animation; while one runs it logs AlreadyAnimating and changes nothing.
    void StartUpgradeAnimation();
    // Ends it and gives the promise Start made (a settled one when nothing was started).
    Engine::Promise<> EndUpgradeAnimation();
    // Stops the looping sound and removes the effect.
    void Cleanup();

protected:
    void OnDisable() override;

private:
    void CreateEffect();
    void FadeEffect();
    void OnEffectDestroyed();
    void TryResolve();
    void KillTweens();
    void StopLoopSound();

    // Bumped by every Start and every Cleanup, so delayed steps of an earlier build do nothing.
    int generation_ = 0;
    bool ending_ = false;
    Engine::Subscription effectDestroyed_;
};

}  // namespace Tovu::Covel

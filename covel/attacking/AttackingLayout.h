#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/shake/ScreenShakeEffect.h"
#include "covel/attacking/AttackDebugData.h"
#include "covel/attacking/AttackLayoutData.h"
#include "covel/attacking/AttackShield.h"
#include "covel/attacking/BombAnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "slot/interfaces/IHapticsService.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

// Plays one attack against one building view: the cannon fires, every bomb flies up out of the frame, hangs,
// comes down over the building and explodes, with shake, sounds and haptics; a shield or the super defender
// stops bombs. It decides nothing: it is given the server's outcome and its promise resolves once the last
// bomb has landed. Destroying it (its screen going away) stops everything it started.
class AttackingLayout : public Engine::Behaviour {
public:
    static constexpr const char* MoveToTargetTweenId = "move_to_target";
    static constexpr const char* CreateShieldTweenId = "create_shield";
    static constexpr const char* AnimateDefenderTweenId = "animate_defender";
    static constexpr const char* IdleState = "Idle";
    static constexpr const char* ExitTrigger = "exit";
    static constexpr const char* DefenderEnterTrigger = "enter_defend_up";
    static constexpr const char* DefenderDefendTrigger = "defend_up";
    static constexpr const char* BombTargetName = "bomb target";
    static constexpr const char* FlyingUpSound = "attack_bomb_flying_animation";
    static constexpr const char* FlyingDownSound = "attack_bomb_flying_down";
    static constexpr const char* ShieldBlocksSound = "attack_shield_blocks_bomb";
    static constexpr const char* ExplosionSound = "attack_bomb_explosion";
    static constexpr const char* LastExplosionSound = "attack_bomb_explosion_last";
    // Game time between a bomb's hit and the building showing it (or the shield's break settling).
    static constexpr float HitWaitTime = 0.3f;
    // The animator hash of "fire".
    static const int FireTrigger;

    // ---- Set with the template.
    // Where the bombs are created.
    Engine::Ref<Engine::Transform> cannonSpawnPoint;
    // Template paths (Engine::TemplateRegistry): the bomb (a rect transform), the shield (with an
    // AttackShield), the explosion and the super defender (with an animator).
    std::string bombTemplate;
    std::string shieldTemplate;
    std::string boomTemplate;
    std::string defenderTemplate;
    // The cannon, whose object (or a child) has the animator with the "Idle" state and "fire" and "exit".
    Engine::Ref<Engine::Transform> cannon;
    // Null: the defaults.
    std::shared_ptr<BombAnimationData> bombAnimationData;
    // The height the bombs fly up to.
    Engine::Ref<Engine::Transform> upBombTarget;
    Engine::Ref<Engine::Transform> defenderHolder;
    // Where the bombs land when the super defender stops them.
    Engine::Ref<Engine::Transform> superDefenseBombTarget;
    // Carries the ScreenShakeData of the hit's shake effect; null: no shake.
    std::shared_ptr<Core::Events::GameEventArg> screenShakeEvent;
    std::shared_ptr<UI::ScreenShakeEffect> bombHitShakeEffect;
    std::shared_ptr<UI::ScreenShakeEffect> lastBombHitShakeEffect;
    // A test switch; null in play.
    std::shared_ptr<AttackDebugData> attackDebugData;
    // Null-safe: without them the attack is silent and still.
    std::shared_ptr<Audio::ISoundService> soundService;
    std::shared_ptr<Haptics::IHapticsService> hapticsService;

    // ---- Run-time state.
    Engine::Promise<> lifecyclePromise = Engine::Promise<>::Resolved();
    Engine::Ref<AttackShield> shield;
    Engine::Ref<Engine::Animator> defenderAnimator;
    AttackLayoutData layoutData;
    int bombsNumber = 0;
    // Bombs fired and not yet finished.
    int activeBombsAmount = 0;
    // The target building's level before the attack.
    int originalProgress = 0;

    // Plays the attack; the promise resolves once, when the last bomb has landed. It rejects (TovuException
    // naming what is missing) without a target building view or when that view has no building data.
    Engine::Promise<> Execute(AttackLayoutData layoutData);
    // Stops the routines, kills the layout's tweens and stops its sounds.
    void Cleanup();

    // The cannon's animator (null without a cannon or one without an animator).
    Engine::Animator* cannonAnimator() const;
    const BombAnimationData& animationData() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The routines hold the data they started with, so a change of the field does not pull it from under
    // them.
    std::shared_ptr<const BombAnimationData> AnimationDataPtr() const;
    void ApplyAttackData();
    Engine::Routine StartAfterIdle();
    Engine::Routine BombingRoutine();
    Engine::Routine BombFlight(Engine::Ref<Engine::Transform> target);
    // Arguments by value: a routine outlives its caller's.
    Engine::Routine MoveToTarget(Engine::Ref<Engine::RectTransform> bomb,
                                 Engine::Ref<Engine::Transform> target, TweenData tweenData);
    Engine::Routine Hit(Engine::Ref<Engine::Transform> target);
    void CreateShield();
    void AnimateDefender(bool first);
    void CreateExplosion(Engine::Transform* target);
    void PlaySound(const char* soundId);
    void RaiseShake(const std::shared_ptr<UI::ScreenShakeEffect>& effect);
    void FinishBomb();

    // Bumped by Execute and Cleanup, so delayed calls of an earlier attack do nothing.
    int generation_ = 0;
    // Bombs of this attack fired so far: the attack ends only once every bomb has been fired and has landed.
    int firedBombs_ = 0;
    Engine::Ref<Engine::GameObject> bombTarget_;
    // The bombs in flight, removed by Cleanup.
    std::vector<Engine::Ref<Engine::GameObject>> bombs_;
};

}  // namespace Tovu::Covel

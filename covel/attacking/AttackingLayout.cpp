/*
 * Plays one attack as a chain of routines: Execute stores the outcome and waits for the cannon to
 * idle, then the bombing starts one flight per bomb, and each flight ends in a hit. Flights can
 * overlap and share layoutData, the shield and two bomb counts, so the landing order decides what
 * each hit shows. The promise from Execute resolves once every bomb has been fired and has
 * finished. Cleanup cuts an attack short, and a generation number makes delayed calls left from an
 * earlier attack do nothing.
 */
#include "covel/attacking/AttackingLayout.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "engine/base/Random.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenWaits.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Covel {

using Core::Error::TovuException;
using Engine::Ref;
using Engine::Transform;

const int AttackingLayout::FireTrigger = Engine::Animator::StringToHash("fire");

namespace {

// Holds each sound this layout plays; a new one must be added here too, or Cleanup leaves it
// running.
const char* const kStoppedSounds[] = {AttackingLayout::FlyingUpSound, AttackingLayout::FlyingDownSound,
                                      AttackingLayout::ShieldBlocksSound, AttackingLayout::ExplosionSound,
                                      AttackingLayout::LastExplosionSound};

const std::shared_ptr<const BombAnimationData>& DefaultAnimationData() {
    static const std::shared_ptr<const BombAnimationData> defaults = std::make_shared<BombAnimationData>();
    return defaults;
}

Engine::Promise<> Failure(const std::string& why) {
    return Engine::Promise<>::Rejected(TovuException("AttackingLayout: " + why));
}

// Where a building's bombs land and its shield stands: its icon, or the view itself without one.
Transform* IconOf(BuildItemView* view) {
    if (view->icon) {
        return view->icon->transform();
    }
    return view->transform();
}

}  // namespace

// The reference owns nothing and is meant for use at once; a routine that waits takes
// AnimationDataPtr instead.
const BombAnimationData& AttackingLayout::animationData() const {
    return *AnimationDataPtr();
}

// Routines keep this shared pointer across their waits, so their timings stay valid even if
// bombAnimationData is replaced meanwhile.
std::shared_ptr<const BombAnimationData> AttackingLayout::AnimationDataPtr() const {
    if (bombAnimationData) {
        return bombAnimationData;
    }
    return DefaultAnimationData();
}

Engine::Animator* AttackingLayout::cannonAnimator() const {
    if (!cannon) {
        return nullptr;
    }
    return cannon->gameObject()->GetComponentInChildren<Engine::Animator>(true);
}

// The three refusals come before the first write, so a rejected call leaves an attack that is
// already playing untouched.
Engine::Promise<> AttackingLayout::Execute(AttackLayoutData data) {
    if (lifecyclePromise.IsPending()) {
        return Failure("an attack is already playing");
    }
    if (!data.targetItem) {
        return Failure("the attack has no target building view");
    }
    if (data.targetItem->Data.type.empty()) {
        return Failure("the target building view has no building data");
    }
    // Delayed calls of the previous attack compare their stored number with this one and drop out.
    ++generation_;
    lifecyclePromise = Engine::Promise<>();
    layoutData = std::move(data);
    ApplyAttackData();
    // The caller's copy settles together with the member. Cleanup replaces the member without
    // settling it, so a caller gets no answer from an attack that was cut short.
    Engine::Promise<> result = lifecyclePromise;
    try {
        StartRoutine(StartAfterIdle());
    } catch (...) {
        // An inactive layout cannot play: the caller hears why instead of waiting for ever.
        result.Reject(std::current_exception());
    }
    return result;
}

void AttackingLayout::ApplyAttackData() {
    if (attackDebugData && attackDebugData->active) {
        layoutData.isSuperAttack = attackDebugData->superAttack;
        layoutData.isBlocked = attackDebugData->hasShield || attackDebugData->superDefence;
        // With both debug flags set, the super defence wins over the shield.
        layoutData.blockType = attackDebugData->superDefence ? AttackBlockType::BlockTypeSuperDefense
                                                             : AttackBlockType::BlockTypeShield;
    }
    bombsNumber = layoutData.isSuperAttack ? 3 : 1;
    activeBombsAmount = 0;
    firedBombs_ = 0;
    originalProgress = layoutData.targetItem->Data.progress;
    if (layoutData.isSuperAttack) {
        // The server's level is for one bomb; a super attack shows each of its three steps, never below 0.
        layoutData.targetBuildingData.progress = std::max(originalProgress - 1, 0);
    }
}

Engine::Routine AttackingLayout::StartAfterIdle() {
    co_await Engine::WaitUntil([this] {
        Engine::Animator* animator = cannonAnimator();
        // A missing or uninitialised animator counts as idle, since waiting for a state it cannot
        // report would hang the attack.
        return animator == nullptr || !animator->isInitialized() ||
               animator->GetCurrentAnimatorStateInfo(0).IsName(IdleState);
    });
    StartRoutine(BombingRoutine());
}

Engine::Routine AttackingLayout::BombingRoutine() {
    const std::shared_ptr<const BombAnimationData> data = AnimationDataPtr();
    // Taken before any wait, so the delayed shield call carries the number of the attack it
    // belongs to.
    const int generation = generation_;
    Ref<Transform> target;
    BuildItemView* item = layoutData.targetItem.Get();
    if (layoutData.IsSuperDefence()) {
        // The defender has a landing place of its own, so no target object is made under the
        // building.
        target = superDefenseBombTarget;
    } else if (item != nullptr) {
        // The landing object outlives its attack because explosions are parented to it. It goes
        // when the next attack that needs one starts, or with the layout.
        if (bombTarget_) {
            Engine::Destroy(bombTarget_.Get());
        }
        Engine::GameObject* made = Engine::GameObject::CreateUI(BombTargetName, nullptr);
        made->transform()->SetParent(item->transform(), false);
        made->transform()->set_localPosition(IconOf(item)->localPosition());
        bombTarget_ = made;
        target = made->transform();
    }
    if (layoutData.isBlocked) {
        if (layoutData.IsSuperDefence()) {
            Engine::GameObject* defender = defenderHolder ? Engine::TemplateRegistry::Shared().Instantiate(
                                                                defenderTemplate, defenderHolder.Get())
                                                          : nullptr;
            defenderAnimator = defender ? defender->GetComponentInChildren<Engine::Animator>(true) : nullptr;
        } else {
            // The call may come after the layout is gone or has moved on to another attack, so it
            // checks the Ref and the generation before touching anything.
            Ref<AttackingLayout> self(this);
            Engine::Tweens::DelayedCall(data->TimeUntilShield(), [self, generation] {
                AttackingLayout* me = self.Get();
                if (me && me->generation_ == generation && !me->shield) {
                    me->CreateShield();
                }
            }).SetId(CreateShieldTweenId);
        }
    }
    for (int i = 0; i < bombsNumber; ++i) {
        if (i > 0) {
            // Three bombs have two gaps; the first is fired without waiting.
            co_await Engine::WaitForSeconds(data->gapBetweenBombs);
        }
        // Both counts rise before the flight starts. The first falls again as bombs finish, the
        // second does not, and FinishBomb needs both to recognise the end.
        ++activeBombsAmount;
        ++firedBombs_;
        if (layoutData.IsSuperDefence()) {
            AnimateDefender(i == 0);
        }
        // Started without being awaited, so the next gap runs while this bomb is still in the air.
        StartRoutine(BombFlight(target));
    }
}

void AttackingLayout::AnimateDefender(bool first) {
    const int generation = generation_;
    Ref<AttackingLayout> self(this);
    const char* trigger = first ? DefenderEnterTrigger : DefenderDefendTrigger;
    // Scheduled once per bomb, measured from its firing, so the defender's moves keep the same
    // spacing as the bombs.
    Engine::Tweens::DelayedCall(animationData().TimeUntilDefenderShow(), [self, generation, trigger] {
        AttackingLayout* me = self.Get();
        if (me && me->generation_ == generation && me->defenderAnimator) {
            me->defenderAnimator->SetTrigger(trigger);
        }
    }).SetId(AnimateDefenderTweenId);
}

void AttackingLayout::CreateShield() {
    Engine::GameObject* made = Engine::TemplateRegistry::Shared().Instantiate(shieldTemplate, transform());
    if (made == nullptr) {
        return;
    }
    if (BuildItemView* item = layoutData.targetItem.Get()) {
        // The shield hangs under the layout, not the building, so it has to be moved to the icon's
        // world position.
        made->transform()->set_position(IconOf(item)->position());
    }
    shield = made->GetComponentInChildren<AttackShield>(true);
    PlaySound(ShieldBlocksSound);
}

// Takes one bomb from the cannon's trigger to its hit. If the bomb could not be made or has
// vanished, the waits still run, so the hit comes on time and the attack can finish.
Engine::Routine AttackingLayout::BombFlight(Ref<Transform> target) {
    const std::shared_ptr<const BombAnimationData> data = AnimationDataPtr();
    if (Engine::Animator* animator = cannonAnimator()) {
        animator->SetTrigger(FireTrigger);
    }
    co_await Engine::WaitForSeconds(data->cannonFireTime);
    Engine::GameObject* made = cannonSpawnPoint ? Engine::TemplateRegistry::Shared().Instantiate(
                                                      bombTemplate, cannonSpawnPoint.Get())
                                                : nullptr;
    const Ref<Engine::GameObject> bomb(made);
    if (made != nullptr) {
        // Cleanup destroys what is in this list, which is how a bomb caught in mid-air gets
        // removed.
        bombs_.push_back(bomb);
    }
    const Ref<Engine::RectTransform> rect(made ? made->rectTransform() : nullptr);
    PlaySound(FlyingUpSound);
    co_await MoveToTarget(rect, upBombTarget, data->upMoveData);
    co_await Engine::WaitForSeconds(data->stayUpTime);
    if (rect && target) {
        Engine::Vec3 at = rect->position();
        // MoveToTarget animates only the height, so the sideways jump has to happen here, before
        // the fall. The height stays as it was, which puts the bomb straight above or below its
        // target.
        at.x = target->position().x;
        rect->set_position(at);
        rect->set_localScale(rect->localScale() * data->moveDownScaleAmount);
    }
    PlaySound(FlyingDownSound);
    co_await MoveToTarget(rect, target, data->downMoveData);
    if (bomb) {
        Engine::Destroy(bomb.Get());
    }
    // Drops entries whose object is gone; bombs of other flights stay listed for Cleanup.
    std::erase_if(bombs_, [](const Ref<Engine::GameObject>& b) { return !b; });
    co_await Hit(target);
}

Engine::Routine AttackingLayout::MoveToTarget(Ref<Engine::RectTransform> bomb, Ref<Transform> target,
                                              TweenData tweenData) {
    if (!bomb || !target) {
        // Nothing to move: the flight keeps its timing.
        co_await Engine::WaitForSeconds(tweenData.animTime);
        co_return;
    }
    // Keeping the world position avoids a visible jump. Once the bomb is a child of the target, an
    // anchored height of 0 is relative to the target, however far away the bomb started.
    bomb->SetParent(target.Get(), true);
    Engine::Tween move = Engine::TransformTweens::AnchorPosY(bomb.Get(), 0, tweenData.animTime);
    move.SetId(MoveToTargetTweenId);
    // A set ease wins over the curve; with neither, the tween keeps its default.
    if (tweenData.ease != Engine::Ease::Unset) {
        move.SetEase(tweenData.ease);
    } else if (!tweenData.curve.empty()) {
        move.SetEase(tweenData.curve);
    }
    co_await move;
}

// The block is read afresh at each landing, since an earlier bomb may have used up the shield.
// Only an unblocked hit changes the building, and all three cases end in FinishBomb.
Engine::Routine AttackingLayout::Hit(Ref<Transform> target) {
    if (!layoutData.isBlocked) {
        CreateExplosion(target.Get());
        // This bomb is still counted until FinishBomb, so 1 means no other bomb is in flight or
        // finishing its hit.
        const bool last = layoutData.isSuperAttack && activeBombsAmount == 1;
        PlaySound(last ? LastExplosionSound : ExplosionSound);
        RaiseShake(last ? lastBombHitShakeEffect : bombHitShakeEffect);
        if (hapticsService) {
            if (last) {
                hapticsService->HeavyImpact();
            } else {
                hapticsService->MediumImpact();
            }
        }
        co_await Engine::WaitForSeconds(HitWaitTime);
        // Looked up after the wait because the view may have been destroyed during it.
        if (BuildItemView* item = layoutData.targetItem.Get()) {
            item->SetData(layoutData.targetBuildingData, true);
        }
        layoutData.targetBuildingData.progress = std::max(layoutData.targetBuildingData.progress - 1, 0);
    } else if (!layoutData.IsSuperDefence()) {
        // The shield takes this bomb only; the next ones of a super attack get through.
        layoutData.isBlocked = false;
        if (!shield) {
            // Its real-time call has not come yet (game time running fast): it stands up now to break.
            Engine::Tweens::Kill(CreateShieldTweenId);
            CreateShield();
        }
        // Still null when the template gave no shield; the wait below runs anyway.
        if (shield) {
            shield->Hit();
        }
        co_await Engine::WaitForSeconds(HitWaitTime);
    } else {
        // Unlike the shield case, isBlocked stays true, so the defender stops every bomb of a
        // super attack and the building keeps its look.
        PlaySound(ShieldBlocksSound);
        CreateExplosion(target.Get());
    }
    FinishBomb();
}

void AttackingLayout::CreateExplosion(Transform* target) {
    if (target == nullptr) {
        return;
    }
    Engine::GameObject* boom = Engine::TemplateRegistry::Shared().Instantiate(boomTemplate, target);
    // A single bomb keeps the template's own scale; the sizing below is for super attacks.
    if (boom == nullptr || !layoutData.isSuperAttack) {
        return;
    }
    // With three bombs all still counted, the first landing gives 3 - 3 = 0, the second 3 - 2 = 1
    // and the third 3 - 1 = 2.
    const float scale = animationData().ExplosionScale(bombsNumber - activeBombsAmount);
    Engine::Vec3 local = boom->transform()->localScale() * scale;
    if (Engine::Random::Shared().Value() < 0.5f) {
        local.x = -local.x;
    }
    boom->transform()->set_localScale(local);
}

void AttackingLayout::FinishBomb() {
    activeBombsAmount = std::max(activeBombsAmount - 1, 0);
    // Timings that let one bomb land before the next is fired must not end the attack early (or twice).
    if (activeBombsAmount > 0 || firedBombs_ < bombsNumber || !lifecyclePromise.IsPending()) {
        return;
    }
    if (Engine::Animator* animator = cannonAnimator()) {
        animator->SetTrigger(ExitTrigger);
    }
    // Resolving comes last, so the counts and the cannon's exit trigger are already in place for
    // whoever reacts to it.
    lifecyclePromise.Resolve();
}

void AttackingLayout::PlaySound(const char* soundId) {
    if (soundService) {
        soundService->Play(soundId, 1, 1, false, 0);
    }
}

void AttackingLayout::RaiseShake(const std::shared_ptr<UI::ScreenShakeEffect>& effect) {
    if (screenShakeEvent && effect) {
        screenShakeEvent->Raise(std::any(effect->data));
    }
}

void AttackingLayout::Cleanup() {
    ++generation_;
    // OnDestroy comes through here too, and routines are stopped only while the object is still
    // alive.
    if (gameObject() != nullptr && gameObject()->IsAlive()) {
        StopAllRoutines();
    }
    Engine::Tweens::Kill(MoveToTargetTweenId);
    Engine::Tweens::Kill(AnimateDefenderTweenId);
    Engine::Tweens::Kill(CreateShieldTweenId);
    if (soundService) {
        for (const char* id : kStoppedSounds) {
            soundService->Stop(id, 0);
        }
    }
    for (const Ref<Engine::GameObject>& bomb : bombs_) {
        Engine::Destroy(bomb.Get());
    }
    bombs_.clear();
    // Nothing settles an attack cut short: the layout forgets it, so that it can play the next one.
    if (lifecyclePromise.IsPending()) {
        lifecyclePromise = Engine::Promise<>::Resolved();
    }
}

void AttackingLayout::OnDisable() {
    // Its routines stop with it; nothing it started goes on.
    if (lifecyclePromise.IsPending()) {
        Cleanup();
    }
}

void AttackingLayout::OnDestroy() {
    // Runs even with no attack pending, so leftover sounds, tweens and bombs go with the layout.
    Cleanup();
    if (bombTarget_) {
        Engine::Destroy(bombTarget_.Get());
    }
}

}  // namespace Tovu::Covel

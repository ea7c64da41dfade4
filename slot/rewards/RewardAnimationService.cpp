/*
 * Runs particle bursts: CreateRewardParticles fills a shared Burst, and the Waves coroutine calls
 * MakeParticle for the looks that have particles left. MakeParticle gets an object from
 * CreateParticleObject, places and scatters it, and schedules StartFlight, which sends it into the
 * target. Landing gives a pooled particle back, runs the reach action and reports to the Burst,
 * whose promise resolves once the pending count has run down. The coroutine and the callbacks hold
 * the Burst by shared_ptr, so it lives as long as one of them still needs it.
 */
#include "slot/rewards/RewardAnimationService.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Console.h"
#include "engine/fx/ObjectPool.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/rewardviews/ViewToggle.h"
#include "slot/sound/AudioExtensions.h"

namespace Tovu::Rewards {

using Core::Logger::TovuLogger;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr int kLooks = 3;

bool g_usePooling = true;

// One running burst: what its particles need, and the count of look-0 particles still on their way.
struct Burst {
    std::string templatePath;
    Vec2 point;
    // Held as Refs because either rectangle can be destroyed while the burst runs; the parent is
    // fetched and tested again for each particle.
    Engine::Ref<RectTransform> parent;
    Engine::Ref<RectTransform> target;
    std::shared_ptr<GFX::AnimationData> data;
    RewardAnimationService::ReachTargetAction reach;
    std::array<int, kLooks> remaining{};
    int waves = 0;
    // Starts at the full number of look-0 particles, not at those made so far, so an early landing
    // does not end a burst that still has waves to come.
    int pending = 0;
    Engine::Promise<> done;

    // A particle of `look` has arrived (-1: one that could not be made).
    void Report(int look) {
        if (look > 0) {
            return;
        }
        // With three particles of look 0 the count goes 3, 2, 1, 0 and the last report resolves.
        // The IsPending test keeps a later report from settling the promise twice.
        if (--pending <= 0 && done.IsPending()) {
            done.Resolve();
        }
    }
};

void Reach(Burst& burst) {
    if (!burst.reach) {
        return;
    }
    // A throwing action is logged and goes no further, because the landing still has to call
    // Report afterwards; otherwise the count would stay too high and the promise would remain
    // pending.
    try {
        burst.reach();
    } catch (...) {
        TovuLogger::Error(std::current_exception());
    }
}

// Takes the particle back: into the pool when it came from there, else it is gone already (destroyed on
// arrival) or is destroyed now.
void Release(GameObject* object, bool pooled) {
    if (object == nullptr) {
        return;
    }
    if (pooled) {
        Engine::ObjectPool::Despawn(object);
    } else {
        Engine::Destroy(object);
    }
}

void StartFlight(const std::shared_ptr<Burst>& burst, int look,
                 const Engine::Ref<GFX::CollectAnimationView>& view, const Engine::Ref<GameObject>& object,
                 bool pooled) {
    Engine::Promise<> flight;
    try {
        GFX::CollectAnimationView* particle = view.Get();
        // A view that died during the wait gives an already resolved flight, and a throw from
        // Animate becomes a rejected one, so each case goes through the same landing below.
        flight =
            particle != nullptr ? particle->Animate(!pooled, burst->target) : Engine::Promise<>::Resolved();
    } catch (...) {
        flight = Engine::Promise<>::Rejected(std::current_exception());
    }
    // The order matters: the pooled object is handed back before caller code runs, and the reach
    // action runs before Report, so the action of the last look-0 particle has run by the time the
    // promise resolves.
    const auto land = [burst, look, object, pooled] {
        if (pooled) {
            Release(object.Get(), true);
        }
        Reach(*burst);
        burst->Report(look);
    };
    // A failed flight is logged and then lands like a good one, reach action included.
    flight
        .Then(land,
              [land](const std::exception_ptr& failure) {
                  TovuLogger::Error(failure);
                  land();
              })
        .Done();
}

void MakeParticle(const std::shared_ptr<Burst>& burst, int look, Vec2 offset) {
    Engine::Console::Info("creating particle at index : " + std::to_string(look));
    // Remembered per particle, so one that was spawned from the pool returns there even if
    // usePooling is switched off while it is on its way.
    const bool pooled = g_usePooling;
    GameObject* object = nullptr;
    try {
        // With the parent gone there is nowhere to put the particle; object stays null and the
        // particle is reported below as one that could not be made.
        if (RectTransform* parent = burst->parent.Get()) {
            object = RewardAnimationService::CreateParticleObject(burst->templatePath, parent);
        }
    } catch (...) {
        TovuLogger::Error(std::current_exception());
        object = nullptr;
    }
    auto* view = object != nullptr ? object->GetComponent<GFX::CollectAnimationView>() : nullptr;
    RectTransform* rect = object != nullptr ? object->rectTransform() : nullptr;
    // Both components must sit on the root object. One without them is given back here, since no
    // flight will follow to do it.
    if (view == nullptr || rect == nullptr) {
        if (object != nullptr) {
            TovuLogger::Error("The burst particle " + burst->templatePath + " has no fly effect on its root");
            Release(object, pooled);
        }
        burst->Report(-1);
        return;
    }
    const GFX::ExplodeParams& params = burst->data->explodeParams;
    view->animData = burst->data;
    if (auto* looks = object->GetComponent<UI::ViewToggle>()) {
        looks->ToggleTransformAtIndex(look);
    }
    auto& random = Engine::Random::Shared();
    // The point is in the parent's local space while the tween works on the anchored position, so
    // the point is set first and the matching anchored position read back. Reading start earlier
    // would scatter from wherever the object was before.
    rect->set_localPosition(Vec3(burst->point));
    const Vec2 start = rect->anchoredPosition();
    const float scale = random.Range(params.minScale, params.maxScale);
    rect->set_localScale(Vec3(scale, scale, 1));
    Engine::Tween scatter = Engine::TransformTweens::AnchorPos(rect, start + offset, params.explodeTime);
    // Without a curve the tween keeps its default easing.
    if (!params.explodeCurve.empty()) {
        scatter.SetEase(params.explodeCurve);
    }
    const float wait = random.Range(params.moveMinDelay, params.moveMaxDelay);
    const Engine::Ref<GFX::CollectAnimationView> viewRef(view);
    const Engine::Ref<GameObject> objectRef(object);
    // Not bound to the particle: a particle that dies before it leaves must still report.
    Engine::Tweens::DelayedCall(
        wait,
        [burst, look, viewRef, objectRef, pooled] { StartFlight(burst, look, viewRef, objectRef, pooled); },
        true);
}

// The Burst is taken by value so that the coroutine frame owns a share of it across each co_await;
// a reference could dangle after the first wait. The parameters are copied too, so radii and delay
// stay the same for all waves even if the caller changes the data meanwhile.
Engine::Routine Waves(std::shared_ptr<Burst> burst) {
    const GFX::ExplodeParams params = burst->data->explodeParams;
    auto& random = Engine::Random::Shared();
    for (int wave = 0; wave < burst->waves; ++wave) {
        for (int look = 0; look < kLooks; ++look) {
            Vec2 offset;
            // Only look 0 of a single-wave burst skips the offset. With amount (1, 1, 0) the
            // look-0 particle stays on the point while the look-1 particle scatters.
            if (look != 0 || burst->waves != 1) {
                const int x = random.Range(params.minRadius, params.maxRadius);
                const int y = random.Range(params.minRadius, params.maxRadius);
                offset = Vec2(static_cast<float>(x), static_cast<float>(y));
            }
            // With amount (3, 1, 5) there are three waves: the first makes looks 0, 1 and 2, the
            // other two make looks 0 and 2, and two of the five look-2 particles are never made.
            if (burst->remaining[static_cast<std::size_t>(look)] > 0) {
                --burst->remaining[static_cast<std::size_t>(look)];
                // Caught per particle, so one failure does not stop the rest of this wave or the
                // waves after it.
                try {
                    MakeParticle(burst, look, offset);
                } catch (...) {
                    TovuLogger::Error(std::current_exception());
                    burst->Report(-1);
                }
            }
        }
        co_await Engine::WaitForSeconds(params.createDelay);
    }
}

}  // namespace

bool RewardAnimationService::usePooling() {
    return g_usePooling;
}

void RewardAnimationService::set_usePooling(bool pooling) {
    g_usePooling = pooling;
}

Engine::Promise<> RewardAnimationService::CreateRewardParticles(
    const std::string& templatePath, Engine::Transform* source, RectTransform* target,
    const std::shared_ptr<GFX::AnimationData>& animationData, ReachTargetAction reachTargetAction) {
    if (source == nullptr || target == nullptr) {
        return Engine::Promise<>::Rejected(
            Engine::ArgumentNullException(source == nullptr ? "source" : "target"));
    }
    // The target is also the parent here, so the source's world position is converted into the
    // target's local space, which is what the other overload expects.
    const Vec3 local = target->InverseTransformPoint(source->position());
    // Null data is let through to the other overload, which rejects it. The sound starts before
    // the amounts are looked at, so a burst of no waves plays it too.
    if (animationData != nullptr && !animationData->soundId.empty()) {
        Audio::AudioExtensions::PlaySound(animationData->soundId);
    }
    return CreateRewardParticles(templatePath, Vec2(local.x, local.y), target, target, animationData,
                                 std::move(reachTargetAction));
}

Engine::Promise<> RewardAnimationService::CreateRewardParticles(
    const std::string& templatePath, Vec2 position, RectTransform* parent, RectTransform* target,
    const std::shared_ptr<GFX::AnimationData>& animationData, ReachTargetAction reachTargetAction) {
    if (parent == nullptr || target == nullptr || animationData == nullptr) {
        return Engine::Promise<>::Rejected(Engine::ArgumentNullException(
            parent == nullptr ? "parent" : (target == nullptr ? "target" : "animationData")));
    }
    auto burst = std::make_shared<Burst>();
    burst->templatePath = templatePath;
    burst->point = position;
    burst->parent = parent;
    burst->target = target;
    burst->data = animationData;
    burst->reach = std::move(reachTargetAction);
    const std::vector<std::int32_t>& amount = animationData->explodeParams.amount;
    // A short list leaves the other looks at zero: {5} gives (5, 0, 0). Entries past the third are
    // ignored.
    for (std::size_t look = 0; look < burst->remaining.size() && look < amount.size(); ++look) {
        burst->remaining[look] = amount[look];
    }
    burst->waves = burst->remaining[0];
    burst->pending = burst->remaining[0];
    if (burst->waves < 1) {
        // Nothing would ever arrive.
        burst->done.Resolve();
        return burst->done;
    }
    const Engine::Promise<> done = burst->done;
    // If the routine cannot be started, the caller gets a rejected promise and no exception.
    try {
        Engine::RoutineRunner::Start(Waves(burst));
    } catch (...) {
        if (done.IsPending()) {
            done.Reject(std::current_exception());
        }
    }
    return done;
}

GameObject* RewardAnimationService::CreateParticleObject(const std::string& templatePath,
                                                         Engine::Transform* parent) {
    if (g_usePooling) {
        GameObject* object = Engine::ObjectPool::Spawn(templatePath);
        if (object == nullptr) {
            return nullptr;
        }
        object->transform()->SetParent(parent, false);
        // A reused object still carries the random scale of its last flight, so it is reset here
        // for callers that set no scale of their own.
        object->transform()->set_localScale(Vec3(1, 1, 1));
        return object;
    }
    auto& templates = Engine::TemplateRegistry::Shared();
    if (!templates.Has(templatePath)) {
        TovuLogger::Error("No particle template at " + templatePath);
        return nullptr;
    }
    return templates.Instantiate(templatePath, parent);
}

}  // namespace Tovu::Rewards

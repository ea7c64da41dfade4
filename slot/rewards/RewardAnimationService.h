#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "slot/gfx/AnimationData.h"

namespace Tovu::Rewards {

// The particle bursts of the collect animation: small copies of a particle template scatter around a point
// and then stream into a target rectangle, one wave after another.
//
// A burst of `explodeParams.amount` = (a, b, c) runs `a` waves, createDelay seconds apart (scaled time);
// each wave makes one particle of look 0, 1 and 2 for as long as that look has particles left, so look 0
// has `a`, look 1 `b` and look 2 `c` particles, none more than there are waves. Every particle is put at the
// point, turned to a random scale between minScale and maxScale, moved to a random scatter offset (each axis
// from minRadius up to maxRadius, excluded) over explodeTime (scaled time, along explodeCurve), and after a
// wait of moveMinDelay to moveMaxDelay real seconds flies into the target (its CollectAnimationView, with the
// burst's data). A burst of a single wave puts its one particle of look 0 at the point without a scatter. The
// reach action runs at every particle's arrival, and the promise resolves when every particle of look 0 has
// arrived or failed to be made; particles of the other looks do not hold it back. A burst with fewer than one
// wave makes no particle and is resolved at once.
//
// Particles come from the object pool and go back to it after their flight while usePooling is on (the
// default); otherwise each is a new copy of the template, destroyed on arrival. A particle whose object
// could not be made, or dies on the way, counts as arrived, so no burst waits for ever. The waves run on
// the process-wide routine runner, so no scene object's life stops them. Main thread only.
class RewardAnimationService {
public:
    RewardAnimationService() = delete;

    using ReachTargetAction = std::function<void()>;

    static bool usePooling();
    static void set_usePooling(bool pooling);

    // A burst from where `source` is on the screen into `target`: the data's sound plays (when it has one),
    // then the burst runs at that point, the particles under `target`. Rejected (ArgumentNullException)
    // without a source, a target or data.
    static Engine::Promise<> CreateRewardParticles(const std::string& templatePath, Engine::Transform* source,
                                                   Engine::RectTransform* target,
                                                   const std::shared_ptr<GFX::AnimationData>& animationData,
                                                   ReachTargetAction reachTargetAction);
    // A burst at `position`, a point in `parent`'s local space, with the particles under `parent`.
    static Engine::Promise<> CreateRewardParticles(const std::string& templatePath, Engine::Vec2 position,
                                                   Engine::RectTransform* parent,
                                                   Engine::RectTransform* target,
                                                   const std::shared_ptr<GFX::AnimationData>& animationData,
                                                   ReachTargetAction reachTargetAction);
    // One particle object of the template under `parent`: spawned from the object pool at the origin, put
    // under `parent` with its local placement and a local scale of 1 (with pooling), or a new copy made
    // under `parent`. Null when none could be made (logged).
    static Engine::GameObject* CreateParticleObject(const std::string& templatePath,
                                                    Engine::Transform* parent);
};

}  // namespace Tovu::Rewards

#pragma once

#include <memory>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/RectTransform.h"
#include "slot/gfx/AnimatedView.h"
#include "slot/gfx/CollectAnimationView.h"

namespace Tovu::GFX {

// What the flight of a multi-pack view needs of the view it sits on (the reward row's multi-pack view): to
// switch its effect objects off before the packs leave.
class IMultiPackView {
public:
    virtual ~IMultiPackView() = default;
    virtual void HideEffects() = 0;
};

// The fly effect of the multi-pack view of a reward row: it flies the pack images (the CollectAnimationView
// of each pack, active ones only) into the target, last pack first. Before they leave, the multi-pack view on
// its object (or above it) switches its effects off. Without a target nothing flies and the promise resolves
// at once.
//  - delayBetweenAnimations below 0 (the default): one pack after another, each leaving when the one before
//    has landed; the promise is that sequence, with its progress notifications.
//  - otherwise the packs leave delayBetweenAnimations seconds apart (scaled time), each with the sound
//    "reward_layer_cardpack"; every landing reports progress 50, then the progress of all flights together is
//    passed on, and the promise resolves when every pack has landed.
// Packs that have not left when the view is disabled or destroyed stay behind; the promise then resolves
// once those already on their way have landed. Main thread only.
class MultiPackAnimationView : public AnimatedView {
public:
    static constexpr float kPackLandedProgress = 50;

    float delayBetweenAnimations = -1;

    Engine::Promise<> ExecuteAnimation(Engine::RectTransform* target, bool destroyOnComplete) override;

protected:
    void OnDisable() override;

private:
    struct Flights {
        std::vector<Engine::Promise<>> started;
        Engine::Promise<> result;
    };

    Engine::Routine FlyApart(std::vector<Engine::Ref<CollectAnimationView>> packs,
                             Engine::Ref<Engine::RectTransform> target, bool destroyOnComplete,
                             std::shared_ptr<Flights> flights);
    static void SettleWhenLanded(const std::shared_ptr<Flights>& flights);

    std::shared_ptr<Flights> flights_;
};

}  // namespace Tovu::GFX

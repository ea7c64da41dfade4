#pragma once

#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "slot/gfx/AnimatedGFXData.h"
#include "slot/gfx/AnimationData.h"

namespace Tovu::GFX {

// The base of every fly effect: a component on the root of an effect template. An effect is created from
// the template the rewards service maps to a collect type (CreateAndAnimate), or made by its owner and flown
// with Animate; either way the promise resolves when it has arrived, so the caller can wait for a reward to
// land. How an effect moves is its own (ExecuteAnimation). Main thread only.
class AnimatedView : public Engine::Behaviour {
public:
    std::shared_ptr<AnimationData> animData;
    AnimatedGFXData gfxData;
    // Sorting layer of the effect's own canvas during the flight; empty: left as it is.
    std::string animatedLayer;
    // The collect type flown to when no explicit target is given.
    std::string targetType;

    // Creates the fly template of gfxData.toType under gfxData.fromParent and flies it:
    //  - no template path for the type (or an empty one): the information line "Can't find animated resource
    //    path for reward type: <type>", nothing is created, and the promise is resolved;
    //  - a path with no template, or a template without an AnimatedView on its root: rejected with a
    //    TovuException "Can't load animated template at path: <path>" (nothing is left behind);
    //  - otherwise the effect gets the record and the type, the type's collect sound plays, and the flight
    //    goes as Animate(gfxData.destroyOnComplete, gfxData.target).
    // Rejected (InvalidOperationException) when no rewards service is registered.
    static Engine::Promise<> CreateAndAnimate(const AnimatedGFXData& gfxData);

    // Flies this effect. Without a given target and with a targetType, the destination is the marker of
    // that type; when there is none, the information line "AnimatedView:Animate can't find target for type:
    // <type>" and a resolved promise. An effect with its own canvas and an animatedLayer draws on that layer.
    // A given target that has died counts as missing: the effect resolves at once.
    Engine::Promise<> Animate(bool destroyOnComplete, Engine::Ref<Engine::RectTransform> targetRect = {});
    // Animate without destruction and without an explicit target.
    void TestAnimateToTarget();
    // Puts the effect on the sorting layer just above that of the canvas containing `parent` ("Default" when
    // there is none): every canvas of the effect overrides its sorting with it, every particle renderer of
    // the effect draws on it.
    void SetSortingLayers(Engine::Transform* parent);

    // The effect's own flight to `target` (null: missing); resolves when it has arrived.
    virtual Engine::Promise<> ExecuteAnimation(Engine::RectTransform* target, bool destroyOnComplete) = 0;
};

}  // namespace Tovu::GFX

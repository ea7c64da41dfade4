#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/variables/LongVar.h"
#include "core/views/IAnimateNumber.h"
#include "engine/anim/Animator.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::UI {

// Ties a running number to a long value asset: the number shows the value at once when the view starts and
// each time it is enabled, and runs to every new value notified while it is enabled; each change also sets
// `updatedTrigger` on the animator (by default the one on the same object). Without a number only the
// trigger is set. The view subscribes when enabled and lets go when disabled. Main thread only.
class AnimatedDataView : public Engine::Behaviour {
public:
    // Left unset: the first IAnimateNumber under the view (its own object included), taken at Start.
    IAnimateNumber* numberAnimator = nullptr;
    Engine::Ref<Engine::Animator> animator;
    std::shared_ptr<Core::LongVar> data;
    std::string updatedTrigger;

    void OnDataRefresh();
    // The changed value is read from the asset itself.
    void OnDataRefresh(std::int64_t changed);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // numberAnimator while it lives: a number that is an engine object is dropped once it is destroyed.
    IAnimateNumber* Number();

    IAnimateNumber* watched_ = nullptr;
    bool watchedIsObject_ = false;
    Engine::Ref<Engine::Object> watchedLife_;
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::UI

#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "server/models/SpinConfig.h"
#include "slot/gfx/AnimatedView.h"

namespace Tovu::GFX {

// The spins win effect: it plays in place and brings the spin bar up to date. progressUpdateDelay real
// seconds after it starts (whether or not the effect is still there), it raises extraSpinsEvent with its
// record's extra data (the spins text) when the balance is above its maximum, and then notifies spinConfig,
// so the bar shows the new balance. It resolves when its own animator next enters a state, destroying
// itself when asked. An effect destroyed before that resolves its promise. Main thread only.
class SpinsAnimatedView : public AnimatedView {
public:
    Engine::Ref<Engine::Animator> animator;
    std::shared_ptr<User::SpinConfig> spinConfig;
    std::shared_ptr<Core::Events::GameEventArg> extraSpinsEvent;
    Engine::Promise<> lifeCyclePromise;
    bool destroyOnComplete = false;
    float progressUpdateDelay = 3;

    Engine::Promise<> ExecuteAnimation(Engine::RectTransform* target, bool destroyOnComplete) override;

protected:
    void OnDestroy() override;

private:
    void OnStateEntered(Engine::Animator* entered, int stateHash);

    Engine::Subscription stateEnter_;
};

}  // namespace Tovu::GFX

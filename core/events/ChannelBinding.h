#pragma once

#include <memory>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Events {

// Hears a channel (GameEvent, GameEventArg, or any channel with an Action type and Subscribe(Action) giving
// an Engine::Subscription) while its object is enabled, and hands each raise to `handler`.
//
// It subscribes in OnEnable and unsubscribes in OnDisable, which also runs before the component is destroyed,
// so a process-wide channel never calls into a component that is gone. At most one subscription at a time:
// enabling twice never hears a raise twice. Without a channel or a handler at OnEnable it hears nothing.
// The handler and the channel are taken as they stand at OnEnable: set both before the object enables (in a
// builder, within its build scope); a change while enabled counts from the next enable, and the subscription
// is always taken off the channel it was made on. A handler that reaches scene objects captures Refs.
template <class Channel>
class ChannelBinding : public Engine::Behaviour {
public:
    using Handler = typename Channel::Action;

    std::shared_ptr<Channel> channel;
    Handler handler;

    // Whether a subscription is held now.
    bool IsSubscribed() const { return subscription_.IsActive(); }

protected:
    void OnEnable() override {
        if (!subscription_.IsActive() && channel && handler) {
            subscription_ = channel->Subscribe(handler);
        }
    }
    void OnDisable() override { subscription_.Reset(); }
    void OnDestroy() override { subscription_.Reset(); }

private:
    Engine::Subscription subscription_;  // on the channel it was made on; empty while there is none
};

}  // namespace Tovu::Core::Events

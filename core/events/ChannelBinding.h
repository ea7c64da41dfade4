#pragma once

#include <memory>
#include <utility>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Events {

// Hears a channel (GameEvent, GameEventArg, or any channel with an Action type, RegisterListener(Action)
// giving a key, and UnregisterListener(key)) while its object is enabled, and hands each raise to `handler`.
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
    bool IsSubscribed() const { return subscribedTo_ != nullptr; }

protected:
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }
    void OnDestroy() override { Unsubscribe(); }

private:
    void Subscribe() {
        if (subscribedTo_ || !channel || !handler) {
            return;
        }
        key_ = channel->RegisterListener(handler);
        subscribedTo_ = channel;
    }

    void Unsubscribe() {
        if (!subscribedTo_) {
            return;
        }
        const std::shared_ptr<Channel> from = std::exchange(subscribedTo_, nullptr);
        from->UnregisterListener(std::exchange(key_, Engine::DelegateKey()));
    }

    std::shared_ptr<Channel> subscribedTo_;  // the channel the subscription is on; null while there is none
    Engine::DelegateKey key_;
};

}  // namespace Tovu::Core::Events

#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/anim/AnimatorStateInfo.h"

namespace Tovu::Engine {

// One clip event as it fires: the method it names and its arguments, with where in the clip it stands.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
    float time = 0;  // seconds from the clip's start
    AnimatorStateInfo animatorStateInfo;
    int layerIndex = 0;
};

// The receiving side of clip events. C++ has no reflection, so a component that an animation calls into
// derives from this as well and names the methods clips may call, usually in its constructor:
//
//     class Door : public Behaviour, public AnimationEventReceiver {
//     public:
//         Door() {
//             OnAnimationEvent("Opened", [this] { opened = true; });
//             OnAnimationEvent("PlaySound", [this](const std::string& id) { Play(id); });
//             OnAnimationEvent("Shake", [this](const AnimationEvent& e) { Shake(e.floatParameter); });
//         }
//     };
//
// An Animator hands each event to every component of its object that handles the name, in component order.
class AnimationEventReceiver {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    virtual ~AnimationEventReceiver() = default;

    bool HandlesAnimationEvent(std::string_view functionName) const {
        return handlers_.find(functionName) != handlers_.end();
    }
    // Runs the handler of the event's function; false when there is none.
    bool ReceiveAnimationEvent(const AnimationEvent& event) const {
        auto it = handlers_.find(std::string_view(event.functionName));
        if (it == handlers_.end()) {
            return false;
        }
        Handler handler = it->second;  // a copy: the handler may replace itself
        handler(event);
        return true;
    }

protected:
    // Names a method clips may call; replaces an earlier handler of that name. `handler` takes the whole
    // event, the event's string argument, or nothing.
    template <class F>
    void OnAnimationEvent(std::string functionName, F&& handler) {
        if constexpr (std::is_invocable_v<F&, const AnimationEvent&>) {
            handlers_[std::move(functionName)] = Handler(std::forward<F>(handler));
        } else if constexpr (std::is_invocable_v<F&, const std::string&>) {
            handlers_[std::move(functionName)] =
                [h = std::forward<F>(handler)](const AnimationEvent& e) mutable { h(e.stringParameter); };
        } else {
            static_assert(std::is_invocable_v<F&>,
                          "an animation event handler takes an AnimationEvent, a string or nothing");
            handlers_[std::move(functionName)] =
                [h = std::forward<F>(handler)](const AnimationEvent&) mutable { h(); };
        }
    }
    void RemoveAnimationEvent(std::string_view functionName) {
        auto it = handlers_.find(functionName);
        if (it != handlers_.end()) {
            handlers_.erase(it);
        }
    }

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace Tovu::Engine

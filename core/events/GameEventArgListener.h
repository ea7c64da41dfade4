#pragma once

#include <any>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/events/GameEventArg.h"
#include "core/events/IGameEventArgListener.h"
#include "engine/base/Exception.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Events {

namespace Detail {

// "<object name> (<class>)", how warnings and errors name a listener component.
std::string ComponentText(const Engine::Component& component);
std::string TypeText(const std::type_info& type);
void ReportWrongArgType(const std::string& listener, const std::string& argType, const std::string& expected);

template <class T>
bool IsNullValue(const T& value) {
    if constexpr (std::is_same_v<T, std::exception_ptr> || std::is_pointer_v<T>) {
        return value == nullptr;
    } else if constexpr (requires(const T& v) {
                             typename T::element_type;
                             v == nullptr;
                         }) {
        return value == nullptr;
    } else {
        return false;
    }
}

}  // namespace Detail

// A scene component that hears a GameEventArg channel while enabled and active and hands arguments of type T
// to Invoke. An argument of any other type (an int is not an enum, a const char* is not a std::string), or a
// null one, is not handed on: it gives the error line "<listener> event raised with wrong arg type - <type of
// the argument, empty for null> instead of <T>", and the other listeners still run. Subclasses close it over
// their payload and forward it to a Response event bound in the scene.
template <class T>
class GameEventArgListener : public Engine::Behaviour, public IGameEventArgListener {
public:
    using Arg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

    std::shared_ptr<GameEventArg> Event;

    void OnEventRaised(const std::any& param) override {
        const T* typed = std::any_cast<T>(&param);
        if (typed != nullptr && !Detail::IsNullValue(*typed)) {
            Invoke(*typed);
            return;
        }
        const bool isNull = !param.has_value() || param.type() == typeid(std::nullptr_t) || typed != nullptr;
        Detail::ReportWrongArgType(ListenerText(), isNull ? std::string() : Detail::TypeText(param.type()),
                                   Detail::TypeText(typeid(T)));
    }

    virtual void Invoke(Arg value) = 0;

    // The argument as a T; InvalidCastException when it is not one.
    T Cast(const std::any& param) const {
        if (const T* typed = std::any_cast<T>(&param)) {
            return *typed;
        }
        throw Engine::InvalidCastException("Unable to cast an argument of type " +
                                           Detail::TypeText(param.type()) + " to " +
                                           Detail::TypeText(typeid(T)));
    }

    std::string ListenerText() const override { return Detail::ComponentText(*this); }

protected:
    void OnEnable() override {
        if (Event) {
            Event->RegisterListener(this);
        }
    }
    void OnDisable() override {
        if (Event) {
            Event->UnregisterListener(this);
        }
    }
};

}  // namespace Tovu::Core::Events

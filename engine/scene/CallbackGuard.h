#pragma once

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/device/Console.h"

namespace Tovu::Engine {

// The readable, namespace-free class name of a dynamic type ("SpinButton" for Tovu::Slot::SpinButton), used
// to name the callback in which a failure escaped.
std::string ShortTypeName(const std::type_info& type);

// Runs one engine callback. A failure that escapes it is reported on the console as "<where>: <failure>" and
// swallowed, so one faulty handler never stops the frame for everyone else. Returns false when it threw.
template <class F>
bool InvokeGuarded(const char* where, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        Console::ReportUnhandled(std::current_exception(), where);
        return false;
    }
}

// Same, naming the callback after the target's dynamic class: "<Class>.<callback>".
template <class T, class F>
bool InvokeGuarded(const T& target, const char* callback, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        Console::ReportUnhandled(std::current_exception(), ShortTypeName(typeid(target)) + "." + callback);
        return false;
    }
}

}  // namespace Tovu::Engine

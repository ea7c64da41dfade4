#pragma once

#include <memory>
#include <type_traits>

#include "engine/base/Exception.h"
#include "engine/base/Object.h"

namespace Tovu::Engine {

// A weak handle to an engine object. Anything that keeps a scene object across frames or in a callback holds
// one of these: it tests alive, and dereferencing a destroyed target throws NullReferenceError instead of
// touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? AsObject(target)->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.Raw()), life_(other.Token()) {}

    bool IsAlive() const { return life_ && life_->alive; }
    explicit operator bool() const { return IsAlive(); }

    // The target, or null when it is gone.
    T* Get() const { return IsAlive() ? target_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    void Reset() {
        target_ = nullptr;
        life_.reset();
    }

    // Identity, alive or not (for removal from lists).
    T* Raw() const { return target_; }
    const std::shared_ptr<LifeToken>& Token() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.target_ == b.target_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }

private:
    static const Object* AsObject(const T* t) { return static_cast<const Object*>(t); }
    T* Checked() const {
        if (!IsAlive()) {
            throw NullReferenceError(target_ ? "The object has been destroyed but it is still being accessed."
                                             : "Object reference not set to an instance of an object.");
        }
        return target_;
    }

    T* target_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

template <class T>
Ref<T> MakeRef(T* target) {
    return Ref<T>(target);
}

}  // namespace Tovu::Engine

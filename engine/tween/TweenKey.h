#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Object.h"

namespace Tovu::Engine {

// What tweens are found by: a string id ("In_Gold", a GUID text) or an object's address (an animator, a
// bubble, a transform). Used both as a tween's id and as its target, and as the argument of the by-id and
// by-target operations (Kill, Complete, Rewind, Restart, Play, Pause, IsTweening).
//
// An engine Object's address is taken at its Object base, so keys made from a base or a derived pointer
// match; building a key only takes the address (it never reads the object, so a key can be made from a
// pointer whose object has died, to kill what is left of its tweens). A key made with Guarded also carries
// the object's life token: the tween whose id or target it is is killed quietly once the object has died
// (Tween::SetId and Tween::SetTarget do this for Object pointers).
class TweenKey {
public:
    TweenKey() = default;
    TweenKey(std::nullptr_t) {}
    TweenKey(std::string id) : text_(std::move(id)), kind_(Kind::Text) {}
    TweenKey(const char* id) : TweenKey(std::string(id ? id : "")) {}
    TweenKey(std::string_view id) : TweenKey(std::string(id)) {}
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) TweenKey(const T* object) {
        if (!object) {
            return;
        }
        kind_ = Kind::Address;
        if constexpr (std::is_base_of_v<Object, T>) {
            address_ = static_cast<const Object*>(object);
        } else {
            address_ = object;
        }
    }

    // The object's address and its life token. `object` must be alive.
    static TweenKey Guarded(const Object* object) {
        TweenKey key(object);
        if (object) {
            key.life_ = object->lifeToken();
        }
        return key;
    }

    bool empty() const { return kind_ == Kind::None; }
    bool IsText() const { return kind_ == Kind::Text; }
    bool IsAddress() const { return kind_ == Kind::Address; }
    const std::string& text() const { return text_; }
    const void* address() const { return address_; }

    // False only for a key made from an engine Object that has died.
    bool IsAlive() const { return !life_ || life_->alive; }
    bool HasLife() const { return life_ != nullptr; }

    // Identity only: the same text, or the same address.
    bool operator==(const TweenKey& other) const {
        if (kind_ != other.kind_) {
            return false;
        }
        return kind_ == Kind::Text ? text_ == other.text_ : address_ == other.address_;
    }

    // For log lines and test messages.
    std::string ToString() const;

private:
    enum class Kind { None, Text, Address };
    std::string text_;
    const void* address_ = nullptr;
    std::shared_ptr<LifeToken> life_;
    Kind kind_ = Kind::None;
};

}  // namespace Tovu::Engine

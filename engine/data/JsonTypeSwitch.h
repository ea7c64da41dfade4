#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/data/Json.h"

namespace Tovu::Engine {

// Reads a polymorphic record into its concrete class, chosen by the object's "type" member: the text itself
// for a JSON string, the JSON text of a number or flag, the empty text when the member is null or missing.
// One switch per base class for the process (JsonTypeSwitch<RewardItem>::Shared()), filled in code at start:
//
//     auto& rewards = JsonTypeSwitch<RewardItem>::Shared();
//     rewards.Register<RewardItem>("gold");
//     rewards.Register<CardRewardItem>("card");
//
// Register explicitly from a function the app calls; a static initializer in a library object file may never
// run. A text with no registered class gives the fallback class when one is set, else nothing: the reader
// leaves the record out of its array or map (a single member stays null) and writes a warning to the Console,
// or calls the unknown-type handler instead when one is set. Matching is exact ("Gold" is not "gold").
// Main thread only.
template <class Base>
class JsonTypeSwitch {
public:
    using UnknownTypeHandler = std::function<void(const std::string& type, const std::string& path)>;
    using TypeObserver = std::function<void(const std::string& type)>;

    static JsonTypeSwitch& Shared() {
        static JsonTypeSwitch instance;
        return instance;
    }

    template <class Derived>
    void Register(const std::string& type) {
        static_assert(std::is_base_of_v<Base, Derived>, "a registered class must derive from the base");
        readers_[type] = &ReadAs<Derived>;
        writers_[std::type_index(typeid(Derived))] = &WriteAs<Derived>;
    }
    // The class for every type text that is not registered (for example the base record itself).
    template <class Derived>
    void SetFallback() {
        static_assert(std::is_base_of_v<Base, Derived>, "the fallback class must derive from the base");
        fallback_ = &ReadAs<Derived>;
        writers_[std::type_index(typeid(Derived))] = &WriteAs<Derived>;
    }
    void SetUnknownTypeHandler(UnknownTypeHandler handler) { onUnknown_ = std::move(handler); }
    // Told the type text of every object read, before its class is chosen (a debug trace of the types seen).
    void SetTypeObserver(TypeObserver observer) { onType_ = std::move(observer); }

    bool empty() const { return readers_.empty() && fallback_ == nullptr; }
    bool Has(const std::string& type) const { return readers_.count(type) > 0; }
    void Clear() {
        readers_.clear();
        writers_.clear();
        fallback_ = nullptr;
        onUnknown_ = nullptr;
        onType_ = nullptr;
    }

    // The concrete record, or null for a type without a class.
    std::shared_ptr<Base> Read(const JsonValue& j, JsonReadContext& ctx) const {
        if (!j.is_object()) {
            ctx.Fail("expected an object, got " + Detail::DescribeJsonType(j));
        }
        const std::string type = Detail::TypeTextOf(j);
        if (onType_) {
            onType_(type);
        }
        auto it = readers_.find(type);
        Reader reader = it != readers_.end() ? it->second : fallback_;
        if (reader == nullptr) {
            if (onUnknown_) {
                onUnknown_(type, ctx.Path());
            } else {
                ctx.Warn("the record type \"" + type + "\" is not known; the record is left out");
            }
            return nullptr;
        }
        return reader(j, ctx);
    }

    // The members of the object's own class when it is registered, else those of Base.
    JsonValue Write(const Base& value) const {
        auto it = writers_.find(std::type_index(typeid(value)));
        if (it != writers_.end()) {
            return it->second(value);
        }
        if constexpr (Detail::JsonRecordType<Base> || !std::is_class_v<Base>) {
            return Detail::WriteValue(value);
        } else {
            return JsonValue();
        }
    }

private:
    using Reader = std::shared_ptr<Base> (*)(const JsonValue&, JsonReadContext&);
    using Writer = JsonValue (*)(const Base&);

    template <class Derived>
    static std::shared_ptr<Base> ReadAs(const JsonValue& j, JsonReadContext& ctx) {
        auto item = std::make_shared<Derived>();
        Detail::ReadValue(j, static_cast<Derived&>(*item), ctx);
        return item;
    }
    template <class Derived>
    static JsonValue WriteAs(const Base& value) {
        return Detail::WriteValue(static_cast<const Derived&>(value));
    }

    std::unordered_map<std::string, Reader> readers_;
    std::unordered_map<std::type_index, Writer> writers_;
    Reader fallback_ = nullptr;
    UnknownTypeHandler onUnknown_;
    TypeObserver onType_;
};

}  // namespace Tovu::Engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Exception.h"
#include "engine/data/Json.h"

namespace Tovu::Core::Data {

// Reads a polymorphic record into the class its "type" member names. A concrete converter says which class
// stands for which type text in CreateInstanceByType, making the instance with Create<D>() so the converter
// knows how to fill the members of D:
//
//     class RewardItemConverter : public TypeJsonConverter<RewardItem> {
//     protected:
//         std::shared_ptr<RewardItem> CreateInstanceByType(const std::string& type) const override {
//             if (type == "card") return Create<CardRewardItem>();
//             ...
//             return nullptr;  // the record is dropped (or log, or fall back to Create<RewardItem>())
//         }
//     };
//
// Records are only read this way; writing them is left to the record mapping (CanWrite is false). Records
// nested in replies are read by the engine's JsonTypeSwitch; this converter serves code that reads one record
// or one array itself. Main thread only.
template <class T>
class TypeJsonConverter {
    static_assert(std::is_polymorphic_v<T>, "a polymorphic record base has a virtual member");

public:
    virtual ~TypeJsonConverter() = default;

    // True for T and the classes derived from it.
    template <class U>
    static constexpr bool CanConvert() {
        return std::is_base_of_v<T, U>;
    }
    bool CanRead() const { return true; }
    bool CanWrite() const { return false; }
    // Never used: CanWrite is false.
    [[noreturn]] void WriteJson(const T& /*value*/) const {
        throw Engine::NotSupportedException("TypeJsonConverter does not write records");
    }

    // The record of the class chosen by the object's "type" text (the string itself, the JSON text of a
    // number or flag, the empty text for null or a missing member), filled from the same object, "type"
    // included; null when CreateInstanceByType gives nothing. JsonParseError when `json` is not an object
    // or a member does not fit.
    std::shared_ptr<T> ReadJson(const Engine::JsonValue& json) const {
        if (!json.is_object()) {
            throw Engine::JsonParseError("",
                                         "expected an object, got " + Engine::Detail::DescribeJsonType(json));
        }
        std::shared_ptr<T> target = CreateInstanceByType(Engine::Detail::TypeTextOf(json));
        if (!target) {
            return nullptr;
        }
        const auto filler = Fillers().find(std::type_index(typeid(*target)));
        if (filler == Fillers().end()) {
            throw Engine::InvalidOperationException(
                "TypeJsonConverter: make instances with Create<D>() so that "
                "their members can be read");
        }
        filler->second(json, *target);
        return target;
    }
    std::shared_ptr<T> ReadJsonText(std::string_view text) const {
        return ReadJson(Engine::ParseJsonText(text));
    }

protected:
    // A new, empty object of the class that stands for `itemType`, or null.
    virtual std::shared_ptr<T> CreateInstanceByType(const std::string& itemType) const = 0;

    // A new D, which ReadJson then fills by D's record mapping.
    template <class D>
    static std::shared_ptr<T> Create() {
        static_assert(std::is_base_of_v<T, D>, "a created record derives from the converter's base");
        Fillers().try_emplace(std::type_index(typeid(D)), [](const Engine::JsonValue& json, T& target) {
            Engine::ReadJson(json, static_cast<D&>(target));
        });
        return std::make_shared<D>();
    }

private:
    using Filler = void (*)(const Engine::JsonValue&, T&);
    static std::unordered_map<std::type_index, Filler>& Fillers() {
        static std::unordered_map<std::type_index, Filler> fillers;
        return fillers;
    }
};

}  // namespace Tovu::Core::Data

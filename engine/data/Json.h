#pragma once

// JSON records: plain C++ types mapped to JSON objects by one macro that lists their members in declaration
// order with their JSON names.
//
//     struct RewardItem {
//         std::string type;
//         std::int64_t quantity = 0;
//         std::optional<std::string> source;
//         TOVU_JSON_RECORD(RewardItem, (type), (quantity), (source, "claimSource"))
//     };
//     struct CardRewardItem : RewardItem {
//         std::string id;
//         int rarity = 0;
//         TOVU_JSON_RECORD_DERIVED(CardRewardItem, RewardItem, (id), (rarity))
//     };
//
// An entry is (member) when the JSON name is the member's name, or (member, "jsonName"). The macro may stand
// anywhere in the class body (it declares friends, so private members can be listed) and takes any number of
// entries. A derived record lists only its own members; the base's come first when writing. A Base type with
// a comma in it needs an alias.
//
// Reading (FromJsonText, FromJsonOverwrite, ReadJson):
//  - a member's JSON name is matched exactly first, then without regard to letter case;
//  - members the record does not declare are ignored; members the JSON lacks keep their current value;
//  - a JSON null leaves the member as it is;
//  - a value of the wrong JSON type fails the whole read with JsonParseError naming the member's path;
//  - integers must be whole numbers within the member's range; float and double take any number;
//  - std::vector and std::map are replaced as a whole; nested records and std::optional records are filled
//    member by member;
//  - a null element of an array or map is left out, unless the element type is a std::optional.
// Writing (ToJsonText, ToJson) keeps declaration order and leaves null members out.
//
// Supported member types: bool, integers, float, double, std::string, enums (as their integer value),
// UtcTime (ISO 8601 text, see Iso8601), Vec2/Vec3 (x, y, z), Color (r, g, b, a), JsonValue (kept as it is),
// std::optional<T>, std::shared_ptr<T>, std::vector<T>, std::map<std::string, T> and records.
//
// "Null" is modelled by std::optional<T> and std::shared_ptr<T>: those are the members that can be absent
// when written. A std::string is always written (an empty text as ""); use std::optional<std::string> where a
// missing text has to stay missing on the wire.
//
// Polymorphic records: a std::shared_ptr<Base> (alone or in a container) whose Base has types registered with
// JsonTypeSwitch<Base> is read into the class registered for the object's "type" text. An unknown type leaves
// the pointer null and is dropped from its array or map, with a warning on the Console. Writing through the
// pointer writes the concrete class's members when that class is registered.

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"
#include "engine/data/Iso8601.h"
#include "engine/data/JsonParseError.h"
#include "engine/time/Clock.h"

namespace Tovu::Engine {

// JSON values keep their members in insertion order, so written records keep declaration order.
using JsonValue = nlohmann::ordered_json;

template <class Base>
class JsonTypeSwitch;

// Where a read is inside the document, for error and warning texts. Cheap to keep: segments point at the
// static JSON names of the fields and only become text when something goes wrong.
class JsonReadContext {
public:
    void PushName(const char* name) { segments_.push_back({name, nullptr, 0}); }
    void PushKey(const std::string& key) { segments_.push_back({nullptr, &key, 0}); }
    void PushIndex(std::size_t index) { segments_.push_back({nullptr, nullptr, index}); }
    void Pop() { segments_.pop_back(); }

    std::string Path() const;
    [[noreturn]] void Fail(const std::string& problem) const;
    void Warn(const std::string& problem) const;

private:
    struct Segment {
        const char* name;
        const std::string* key;
        std::size_t index;
    };
    std::vector<Segment> segments_;
};

// Parses JSON text; JsonParseError when the text is not JSON (the message gives the byte position, never a
// piece of the text) or nests deeper than 256 levels.
JsonValue ParseJsonText(std::string_view text);

// Compact JSON text of a value; invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpJsonText(const JsonValue& value, int indent = -1);

namespace Detail {

template <class Owner, class M>
struct JsonField {
    M Owner::*member;
    const char* memberName;
    const char* jsonName;
};

template <class Owner, class M>
constexpr JsonField<Owner, M> MakeJsonField(M Owner::*member, const char* memberName) {
    return {member, memberName, memberName};
}

template <class Owner, class M>
constexpr JsonField<Owner, M> MakeJsonField(M Owner::*member, const char* memberName, const char* jsonName) {
    return {member, memberName, jsonName};
}

// Found by argument-dependent lookup: the friends the record macros declare.
template <class T>
concept JsonRecordType = requires(const T* p) {
    TovuJsonFieldsOf(p);
    TovuJsonRecordOf(p);
};

template <class T>
const auto& FieldsOf() {
    static_assert(std::is_same_v<decltype(TovuJsonRecordOf(static_cast<const T*>(nullptr))), T*>,
                  "this class derives from a JSON record but has no TOVU_JSON_RECORD_DERIVED of its own");
    return TovuJsonFieldsOf(static_cast<const T*>(nullptr));
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

std::string DescribeJsonType(const JsonValue& j);
const JsonValue* FindMember(const JsonValue& object, const char* name);
double WidenFloat(float value);
std::string TypeTextOf(const JsonValue& object);

template <class T>
void ReadValue(const JsonValue& j, T& out, JsonReadContext& ctx);
template <class T>
JsonValue WriteValue(const T& value);
template <class T>
std::shared_ptr<T> ReadPointer(const JsonValue& j, JsonReadContext& ctx);

template <class I>
I ReadInteger(const JsonValue& j, JsonReadContext& ctx) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
            return static_cast<I>(v);
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                v <= static_cast<std::int64_t>(std::numeric_limits<I>::max())) {
                return static_cast<I>(v);
            }
        } else if (v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<I>::max()) {
            return static_cast<I>(v);
        }
    } else if (j.is_number_float()) {
        // A whole number written with a fraction part ("10.0") is accepted.
        const double d = j.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d &&
            d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d < static_cast<double>(std::numeric_limits<I>::max()) + 1.0) {
            return static_cast<I>(d);
        }
    } else {
        ctx.Fail("expected an integer, got " + DescribeJsonType(j));
    }
    ctx.Fail("the number " + j.dump() + " does not fit the member's integer type");
}

template <class Fields, class T>
void ReadFields(const JsonValue& j, T& out, const Fields& fields, JsonReadContext& ctx) {
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const JsonValue* v = FindMember(j, field.jsonName);
                    if (v == nullptr || v->is_null()) {
                        return;
                    }
                    ctx.PushName(field.jsonName);
                    ReadValue(*v, out.*(field.member), ctx);
                    ctx.Pop();
                }(),
                ...);
        },
        fields);
}

template <class T>
bool IsNullValue(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (IsSharedPtr<T>::value) {
        return value == nullptr;
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        return value.is_null();
    } else {
        return false;
    }
}

template <class T>
JsonValue WriteRecord(const T& value) {
    JsonValue out = JsonValue::object();
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const auto& member = value.*(field.member);
                    if (!IsNullValue(member)) {
                        out[field.jsonName] = WriteValue(member);
                    }
                }(),
                ...);
        },
        FieldsOf<T>());
    return out;
}

// Reads one element of an array or map into `out`; false when the element is left out (null, or a
// polymorphic record of an unknown type).
template <class E>
bool ReadElement(const JsonValue& j, E& out, JsonReadContext& ctx) {
    if constexpr (IsOptional<E>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        ReadValue(j, out, ctx);
        return true;
    } else {
        if (j.is_null()) {
            return false;
        }
        if constexpr (IsSharedPtr<E>::value) {
            out = ReadPointer<typename E::element_type>(j, ctx);
            return out != nullptr;
        } else {
            ReadValue(j, out, ctx);
            return true;
        }
    }
}

template <class T>
void ReadValue(const JsonValue& j, T& out, JsonReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            ctx.Fail("expected true or false, got " + DescribeJsonType(j));
        }
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j, ctx));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            ctx.Fail("expected a number, got " + DescribeJsonType(j));
        }
        const double value = j.get<double>();
        // A number that would round beyond the type's range does not read (converting it is undefined
        // behaviour, and an infinity written back is no number at all), as an integer out of range does not.
        // Whatever rounds to the largest value of the type still reads.
        if constexpr (std::numeric_limits<T>::max_exponent < std::numeric_limits<double>::max_exponent) {
            constexpr int top = std::numeric_limits<T>::max_exponent;
            const double overflow =
                std::ldexp(1.0, top) - std::ldexp(1.0, top - std::numeric_limits<T>::digits - 1);
            if (std::fabs(value) >= overflow) {
                ctx.Fail("number out of range: " + j.dump());
            }
        }
        out = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            ctx.Fail("expected a string, got " + DescribeJsonType(j));
        }
        out = j.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, UtcTime>) {
        if (!j.is_string()) {
            ctx.Fail("expected a date text, got " + DescribeJsonType(j));
        }
        auto parsed = Iso8601::Parse(j.get_ref<const std::string&>());
        if (!parsed) {
            ctx.Fail("the text is not an ISO 8601 date");
        }
        out = *parsed;
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        out = j;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!out) {
            out.emplace();
        }
        ReadValue(j, *out, ctx);
    } else if constexpr (IsSharedPtr<T>::value) {
        out = j.is_null() ? nullptr : ReadPointer<typename T::element_type>(j, ctx);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            ctx.Fail("expected an array, got " + DescribeJsonType(j));
        }
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            ctx.PushIndex(i);
            if (ReadElement(j[i], item, ctx)) {
                items.push_back(std::move(item));
            }
            ctx.Pop();
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) {
            ctx.Fail("expected an object, got " + DescribeJsonType(j));
        }
        T entries;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type item{};
            ctx.PushKey(it.key());
            if (ReadElement(it.value(), item, ctx)) {
                entries.insert_or_assign(it.key(), std::move(item));
            }
            ctx.Pop();
        }
        out = std::move(entries);
    } else if constexpr (JsonRecordType<T>) {
        if (!j.is_object()) {
            ctx.Fail("expected an object, got " + DescribeJsonType(j));
        }
        ReadFields(j, out, FieldsOf<T>(), ctx);
    } else {
        static_assert(kUnsupported<T>, "this member type has no JSON form");
    }
}

template <class T>
JsonValue WriteValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return JsonValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        return JsonValue(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return JsonValue(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonValue(WidenFloat(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return JsonValue(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JsonValue(value);
    } else if constexpr (std::is_same_v<T, UtcTime>) {
        return JsonValue(Iso8601::Format(value));
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value ? WriteValue(*value) : JsonValue();
    } else if constexpr (IsSharedPtr<T>::value) {
        if (!value) {
            return JsonValue();
        }
        return JsonTypeSwitch<std::remove_const_t<typename T::element_type>>::Shared().Write(*value);
    } else if constexpr (IsVector<T>::value) {
        JsonValue out = JsonValue::array();
        for (const auto& item : value) {
            out.push_back(WriteValue(item));
        }
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        JsonValue out = JsonValue::object();
        for (const auto& [key, item] : value) {
            out[key] = WriteValue(item);
        }
        return out;
    } else if constexpr (JsonRecordType<T>) {
        return WriteRecord(value);
    } else {
        static_assert(kUnsupported<T>, "this member type has no JSON form");
    }
}

template <class T>
std::shared_ptr<T> ReadPointer(const JsonValue& j, JsonReadContext& ctx) {
    const auto& types = JsonTypeSwitch<T>::Shared();
    if (!types.empty()) {
        return types.Read(j, ctx);
    }
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        ctx.Fail("no record types are registered for this polymorphic member");
    } else {
        auto item = std::make_shared<T>();
        ReadValue(j, *item, ctx);
        return item;
    }
}

}  // namespace Detail

// Reads `json` into `into` by the member rules above; members the JSON lacks keep their values.
template <class T>
void ReadJson(const JsonValue& json, T& into) {
    if (json.is_null()) {
        return;
    }
    JsonReadContext ctx;
    Detail::ReadValue(json, into, ctx);
}

template <class T>
T FromJson(const JsonValue& json) {
    T value{};
    ReadJson(json, value);
    return value;
}

template <class T>
JsonValue ToJson(const T& value) {
    return Detail::WriteValue(value);
}

// A new T read from JSON text ("null" gives a default T). Throws JsonParseError.
template <class T>
T FromJsonText(std::string_view text) {
    return FromJson<T>(ParseJsonText(text));
}

// Overwrites the members of `record` that the JSON text holds; the others keep their values. Throws
// JsonParseError; members read before the failing one keep their new values.
template <class T>
void FromJsonOverwrite(std::string_view text, T& record) {
    ReadJson(ParseJsonText(text), record);
}

// Compact JSON text (or indented by `indent` spaces when it is 0 or more).
template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    return DumpJsonText(ToJson(value), indent);
}

}  // namespace Tovu::Engine

#define TOVU_JSON_PP_PARENS ()
// Rescans the expansion 256 times, which lets a record list up to 256 members.
#define TOVU_JSON_PP_EXPAND(...) \
    TOVU_JSON_PP_EXPAND4(TOVU_JSON_PP_EXPAND4(TOVU_JSON_PP_EXPAND4(TOVU_JSON_PP_EXPAND4(__VA_ARGS__))))
#define TOVU_JSON_PP_EXPAND4(...) \
    TOVU_JSON_PP_EXPAND3(TOVU_JSON_PP_EXPAND3(TOVU_JSON_PP_EXPAND3(TOVU_JSON_PP_EXPAND3(__VA_ARGS__))))
#define TOVU_JSON_PP_EXPAND3(...) \
    TOVU_JSON_PP_EXPAND2(TOVU_JSON_PP_EXPAND2(TOVU_JSON_PP_EXPAND2(TOVU_JSON_PP_EXPAND2(__VA_ARGS__))))
#define TOVU_JSON_PP_EXPAND2(...) \
    TOVU_JSON_PP_EXPAND1(TOVU_JSON_PP_EXPAND1(TOVU_JSON_PP_EXPAND1(TOVU_JSON_PP_EXPAND1(__VA_ARGS__))))
#define TOVU_JSON_PP_EXPAND1(...) __VA_ARGS__
#define TOVU_JSON_FIELDS_(...) __VA_OPT__(TOVU_JSON_PP_EXPAND(TOVU_JSON_FIELDS_NEXT_(__VA_ARGS__)))
#define TOVU_JSON_FIELDS_NEXT_(entry, ...) \
    TOVU_JSON_FIELD_ entry __VA_OPT__(, TOVU_JSON_FIELDS_AGAIN_ TOVU_JSON_PP_PARENS(__VA_ARGS__))
#define TOVU_JSON_FIELDS_AGAIN_() TOVU_JSON_FIELDS_NEXT_
#define TOVU_JSON_FIELD_(member, ...) \
    ::Tovu::Engine::Detail::MakeJsonField(&TovuJsonSelf::member, #member __VA_OPT__(, ) __VA_ARGS__)

// Maps a record's members to JSON; see the top of this file.
#define TOVU_JSON_RECORD(Type, ...)                                                 \
    friend const auto& TovuJsonFieldsOf(const Type*) {                              \
        using TovuJsonSelf [[maybe_unused]] = Type;                                 \
        static const auto fields = std::make_tuple(TOVU_JSON_FIELDS_(__VA_ARGS__)); \
        return fields;                                                              \
    }                                                                               \
    friend Type* TovuJsonRecordOf(const Type*) {                                    \
        return nullptr;                                                             \
    }

// A record that adds members to a mapped base record.
#define TOVU_JSON_RECORD_DERIVED(Type, Base, ...)                                                   \
    friend const auto& TovuJsonFieldsOf(const Type*) {                                              \
        using TovuJsonSelf [[maybe_unused]] = Type;                                                 \
        static const auto fields = std::tuple_cat(::Tovu::Engine::Detail::FieldsOf<Base>(),         \
                                                  std::make_tuple(TOVU_JSON_FIELDS_(__VA_ARGS__))); \
        return fields;                                                                              \
    }                                                                                               \
    friend Type* TovuJsonRecordOf(const Type*) {                                                    \
        return nullptr;                                                                             \
    }

// The same mapping for a type whose definition cannot carry the macro (public members only); write it at
// namespace scope in the type's own namespace.
#define TOVU_JSON_EXTERNAL_RECORD(Type, ...)                                        \
    inline const auto& TovuJsonFieldsOf(const Type*) {                              \
        using TovuJsonSelf [[maybe_unused]] = Type;                                 \
        static const auto fields = std::make_tuple(TOVU_JSON_FIELDS_(__VA_ARGS__)); \
        return fields;                                                              \
    }                                                                               \
    inline Type* TovuJsonRecordOf(const Type*) {                                    \
        return nullptr;                                                             \
    }

namespace Tovu::Engine {
TOVU_JSON_EXTERNAL_RECORD(Vec2, (x), (y))
TOVU_JSON_EXTERNAL_RECORD(Vec3, (x), (y), (z))
TOVU_JSON_EXTERNAL_RECORD(Color, (r), (g), (b), (a))
}  // namespace Tovu::Engine

#include "engine/data/JsonTypeSwitch.h"

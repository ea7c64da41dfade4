#pragma once

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/extensions/GeneralExtensionsPrefs.h"
#include "core/types/EditorExtensions.h"
#include "core/variables/IValidatable.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Json.h"
#include "engine/device/Prefs.h"
#include "engine/time/Clock.h"

namespace Tovu::Core {

namespace Detail {

// Whether a type has a JSON form under the engine's record mapping, so an asset can keep it in the stored
// settings.
template <class T>
struct HasJsonForm
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, Engine::UtcTime> || std::is_same_v<T, Engine::JsonValue> ||
                         Engine::Detail::JsonRecordType<T>> {};
template <class T>
struct HasJsonForm<std::optional<T>> : HasJsonForm<T> {};
template <class T>
struct HasJsonForm<std::shared_ptr<T>> : HasJsonForm<std::remove_const_t<T>> {};
template <class T, class A>
struct HasJsonForm<std::vector<T, A>> : HasJsonForm<T> {};
template <class T, class C, class A>
struct HasJsonForm<std::map<std::string, T, C, A>> : HasJsonForm<T> {};

template <class T>
inline constexpr bool kHasJsonForm = HasJsonForm<T>::value;

std::string FloatText(double value, bool singlePrecision);
std::string VectorText(const Engine::Vec3& v);
std::string DateText(Engine::UtcTime time);
void ReportNotSerializable(const std::string& typeName);
void ReportLoadFailure(const std::string& prefsKey, const std::exception_ptr& failure);
std::string TypeFullName(const std::type_info& type);

// The value's text: "True"/"False" for a flag, numbers in their shortest exact form, a text as it is, a
// vector as "(x.xx, y.yy, z.zz)", a date in ISO 8601, a record by its own ToString() or else its JSON; a null
// value gives the empty text.
template <class T>
std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FloatText(static_cast<double>(value), std::is_same_v<T, float>);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Engine::Vec3>) {
        return VectorText(value);
    } else if constexpr (std::is_same_v<T, Engine::UtcTime>) {
        return DateText(value);
    } else if constexpr (Engine::Detail::IsOptional<T>::value || Engine::Detail::IsSharedPtr<T>::value) {
        return value ? ValueText(*value) : std::string();
    } else if constexpr (requires {
                             { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return value.ToString();
    } else if constexpr (kHasJsonForm<T>) {
        return Engine::ToJsonText(value);
    } else {
        return TypeFullName(typeid(T));
    }
}

// Value types whose stored form holds single-precision numbers, read from JSON doubles.
template <class T>
inline constexpr bool kHoldsFloats = std::is_same_v<T, float> || std::is_same_v<T, Engine::Vec3>;

// Throws JsonParseError when a number in the member `name` of `json` (as the record reader picks it) is too
// large for a float: it would read as infinity, which the stored form cannot hold, so the next start would
// read another value back.
void RequireFloatRange(const Engine::JsonValue& json, const char* name);

template <class T>
bool ValueIsValid(const T& value) {
    if constexpr (std::is_base_of_v<IValidatable, T>) {
        return value.IsValid();
    } else if constexpr (Engine::Detail::IsSharedPtr<T>::value || Engine::Detail::IsOptional<T>::value) {
        return value ? ValueIsValid(*value) : true;
    } else {
        return true;
    }
}

// The two value fields of the stored form, read by the engine's member rules.
template <class T>
struct StoredValueFields {
    T value{};
    T defaultValue{};
    TOVU_JSON_RECORD(StoredValueFields, (value), (defaultValue))
};

}  // namespace Detail

// An observable value asset: one value that scenes and services share by reference, an Updated event, and a
// stored form in the stored settings under `prefsKey`.
//
// SetValue changes the value silently; SetAndNotify changes it and raises Updated; Notify raises Updated with
// the current value. Handlers run in subscription order on a snapshot (subscribing or unsubscribing inside a
// handler counts from the next notification); a handler that throws ends the notification and the failure
// reaches the caller, the value already set. Handlers take the value as Arg: by value for numbers and flags,
// by const reference otherwise.
//
// Stored form: one text under `prefsKey`, the JSON object {"value": ..., "defaultValue": ..., "prefsKey":
// ...} followed by the fields a derived asset adds (WriteAddedFields). Load reads "value", "defaultValue" and
// the added fields back (members the text lacks keep their values) but never "prefsKey": the key is the
// asset's own, whatever a stored entry says. A stored text that does not read leaves the asset at its
// default, with an error line, and Load returns false.
//
// Data asset: one object per resource path, made by the AssetDatabase (see VariableAssetTypes.h). Main
// thread only.
template <class T>
class VarType : public Engine::Object {
public:
    using ValueType = T;
    using Arg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

    Engine::Event<Arg> Updated;
    T value{};
    T defaultValue{};
    std::string prefsKey;

    VarType() = default;
    explicit VarType(T initialValue) : value(std::move(initialValue)) {}
    ~VarType() override = default;

    virtual std::string ToString() const { return Detail::ValueText(value); }

    // The value's own rule when it is IValidatable; otherwise true.
    virtual bool IsValid() const { return Detail::ValueIsValid(value); }

    virtual void SetValue(T v) { value = std::move(v); }

    // Stores GetAsJson() under `prefsKey`, then flushes the stored settings to the device.
    virtual void Save() {
        if constexpr (Detail::kHasJsonForm<T>) {
            Engine::Prefs::SetString(prefsKey, GetAsJson());
            Engine::Prefs::Save();
        } else {
            Detail::ReportNotSerializable(Detail::TypeFullName(typeid(T)));
        }
    }

    // Removes the stored entry and sets the value to T's zero value (not the default). No notification.
    virtual void Delete() {
        Engine::Prefs::DeleteKey(prefsKey);
        value = T{};
    }

    // Nothing stored: value = defaultValue, false. A stored text: its fields applied, true. A stored text
    // that does not read: value = defaultValue, an error line, false. Never notifies.
    virtual bool Load() {
        const std::string text = Engine::Prefs::GetString(prefsKey);
        if (text.empty()) {
            value = defaultValue;
            return false;
        }
        try {
            return ::Tovu::Extensions::GeneralExtensions::LoadFromJson(*this, text);
        } catch (...) {
            value = defaultValue;
            Detail::ReportLoadFailure(prefsKey, std::current_exception());
            return false;
        }
    }

    // The stored form's JSON text.
    virtual std::string GetAsJson() const { return Engine::DumpJsonText(ToJsonValue()); }

    // Hands the asset to the authoring-time export, which does nothing in the game.
    virtual void ExportToJsonFile(bool useJsonConvert) {
        Extensions::EditorExtensions::ExportToJson(*this, useJsonConvert, name());
    }

    void SetAndNotify(T v) {
        value = std::move(v);
        Updated.Raise(value);
    }
    void Notify() { Updated.Raise(value); }

    operator const T&() const { return value; }

    // The stored form as a JSON object.
    Engine::JsonValue ToJsonValue() const {
        Engine::JsonValue json = Engine::JsonValue::object();
        if constexpr (Detail::kHasJsonForm<T>) {
            if (!Engine::Detail::IsNullValue(value)) {
                json["value"] = Engine::ToJson(value);
            }
            if (!Engine::Detail::IsNullValue(defaultValue)) {
                json["defaultValue"] = Engine::ToJson(defaultValue);
            }
        }
        json["prefsKey"] = prefsKey;
        WriteAddedFields(json);
        return json;
    }

    // Overwrites "value", "defaultValue" and the added fields from JSON text (members it lacks keep their
    // values; "prefsKey" is ignored). Throws JsonParseError and then changes nothing.
    void OverwriteFromJson(std::string_view text) { ReadFields(Engine::ParseJsonText(text), false); }

    // Fills the asset from its resource file, which sets "prefsKey" too. Throws JsonParseError.
    void ReadAssetJson(const Engine::JsonValue& json) { ReadFields(json, true); }

protected:
    // A derived asset's serialised fields, written after "prefsKey".
    virtual void WriteAddedFields(Engine::JsonValue& /*json*/) const {}
    // Reads them back; must read everything before it changes anything, so a failure leaves them as they
    // were.
    virtual void ReadAddedFields(const Engine::JsonValue& /*json*/) {}

private:
    void ReadFields(const Engine::JsonValue& json, bool withKey) {
        if (!json.is_object()) {
            throw Engine::JsonParseError("",
                                         "expected an object, got " + Engine::Detail::DescribeJsonType(json));
        }
        if constexpr (Detail::kHasJsonForm<T>) {
            if constexpr (Detail::kHoldsFloats<T>) {
                Detail::RequireFloatRange(json, "value");
                Detail::RequireFloatRange(json, "defaultValue");
            }
            Detail::StoredValueFields<T> fields{value, defaultValue};
            Engine::ReadJson(json, fields);
            std::string key = prefsKey;
            if (withKey) {
                if (const auto* member = Engine::Detail::FindMember(json, "prefsKey");
                    member != nullptr && !member->is_null()) {
                    Engine::ReadJson(*member, key);
                }
            }
            ReadAddedFields(json);
            value = std::move(fields.value);
            defaultValue = std::move(fields.defaultValue);
            prefsKey = std::move(key);
        } else {
            Detail::ReportNotSerializable(Detail::TypeFullName(typeid(T)));
        }
    }
};

}  // namespace Tovu::Core

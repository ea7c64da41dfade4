/*
 * Supplies the non-template work behind VarType<T>: value texts, the float range check and the
 * error lines. Keeping it here spares the template's header the logger and formatting includes.
 * The range check runs before the fields are read, so an oversized number throws while the asset
 * is still untouched.
 */
#include "core/variables/VarType.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/logger/TovuLogger.h"
#include "core/types/TypeUtils.h"
#include "engine/data/Iso8601.h"

namespace Tovu::Core::Detail {

using Logger::TovuLogger;

std::string FloatText(double value, bool singlePrecision) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    // Narrowing back to float gives the shortest text for that float: 0.1f prints as 0.1, not as
    // the longer digits of its double.
    const auto result = singlePrecision
                            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // NaN and infinity have already returned, so the only letter left is the exponent mark:
    // "1e+10" becomes "1E+10".
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

std::string VectorText(const Engine::Vec3& v) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buffer;
}

std::string DateText(Engine::UtcTime time) {
    return Engine::Iso8601::Format(time);
}

std::string TypeFullName(const std::type_info& type) {
    return TypeUtils::FullName(type);
}

namespace {

void RequireFloats(const Engine::JsonValue& json, const std::string& path) {
    if (json.is_number_float() || json.is_number_integer()) {
        const double number = json.get<double>();
        // Halfway between the largest float and the next power of two: anything from there on rounds to
        // infinity. The largest float's own shortest text ("3.4028235E+38") lies just above it and reads
        // back.
        static const double kRoundsToInfinity = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        if (std::isfinite(number) && std::fabs(number) >= kRoundsToInfinity) {
            throw Engine::JsonParseError(path, "the number does not fit a float");
        }
    } else if (json.is_object()) {
        // Descends into a vector's components, extending the path to a form such as "value.y" for
        // the error.
        for (auto it = json.begin(); it != json.end(); ++it) {
            RequireFloats(it.value(), path + "." + it.key());
        }
    }
}

}  // namespace

void RequireFloatRange(const Engine::JsonValue& json, const char* name) {
    // An absent member passes, since the asset then keeps the value it has.
    if (const Engine::JsonValue* member = Engine::Detail::FindMember(json, name)) {
        RequireFloats(*member, name);
    }
}

void ReportNotSerializable(const std::string& typeName) {
    TovuLogger::Error(typeName + " is not serializable and cannot be used in VarType<T>");
}

void ReportLoadFailure(const std::string& prefsKey, const std::exception_ptr& failure) {
    TovuLogger::Error(failure,
                      "The stored value under \"" + prefsKey + "\" could not be read; the default is used");
}

}  // namespace Tovu::Core::Detail

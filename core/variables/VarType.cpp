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
    const auto result = singlePrecision
                            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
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

void ReportNotSerializable(const std::string& typeName) {
    TovuLogger::Error(typeName + " is not serializable and cannot be used in VarType<T>");
}

void ReportLoadFailure(const std::string& prefsKey, const std::exception_ptr& failure) {
    TovuLogger::Error(failure,
                      "The stored value under \"" + prefsKey + "\" could not be read; the default is used");
}

}  // namespace Tovu::Core::Detail

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

namespace Tovu::Platform {

// A people-property value of an analytics service: text, a whole number or a boolean. The kind is kept so a
// written call shows a number as a JSON number and a boolean as a JSON boolean, as the service receives them.
class AnalyticsValue {
public:
    AnalyticsValue(std::string text) : value_(std::move(text)) {}
    AnalyticsValue(const char* text) : value_(std::string(text ? text : "")) {}
    AnalyticsValue(std::int64_t number) : value_(number) {}
    AnalyticsValue(int number) : value_(static_cast<std::int64_t>(number)) {}
    AnalyticsValue(bool flag) : value_(flag) {}

    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsNumber() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsBoolean() const { return std::holds_alternative<bool>(value_); }

    nlohmann::ordered_json ToJson() const {
        return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value_);
    }

    bool operator==(const AnalyticsValue&) const = default;

private:
    std::variant<std::string, std::int64_t, bool> value_;
};

}  // namespace Tovu::Platform

#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Tovu::Core::Logger {

// A trail line "className:methodName:message". A missing field counts as empty text.
struct Breadcrumb {
    std::optional<std::string> message;
    std::optional<std::string> className;
    std::optional<std::string> methodName;

    // All three fields missing.
    static Breadcrumb Create() { return {}; }
    static Breadcrumb Create(std::optional<std::string> message, std::optional<std::string> className,
                             std::optional<std::string> method) {
        return {std::move(message), std::move(className), std::move(method)};
    }

    // Each sets its field on this value and returns a copy of the result, so calls chain.
    Breadcrumb Message(std::optional<std::string> value) {
        message = std::move(value);
        return *this;
    }
    Breadcrumb ClassName(std::optional<std::string> value) {
        className = std::move(value);
        return *this;
    }
    Breadcrumb MethodName(std::optional<std::string> value) {
        methodName = std::move(value);
        return *this;
    }

    std::string ToString() const {
        return className.value_or("") + ":" + methodName.value_or("") + ":" + message.value_or("");
    }

    bool operator==(const Breadcrumb&) const = default;
};

}  // namespace Tovu::Core::Logger

#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "core/logger/TovuLogger.h"

namespace Tovu::Core::Logger {

// A type that states its full name as the game's logs print it ("Tovu.Core.Flow.FlowManager").
template <class T>
concept HasFullTypeName = requires {
    { T::kFullTypeName } -> std::convertible_to<std::string_view>;
};

class BreadCrumbExtensions {
public:
    BreadCrumbExtensions() = delete;

    // Writes the breadcrumb "<full type name>:Initialize:". The three texts are accepted for the callers'
    // convenience and do not enter the line.
    template <HasFullTypeName T>
    static void BreadCrumb(const T& /*object*/, const std::optional<std::string>& className = std::nullopt,
                           const std::optional<std::string>& methodName = std::nullopt,
                           const std::optional<std::string>& message = std::nullopt) {
        BreadCrumbOfType(T::kFullTypeName, className, methodName, message);
    }

    // The same for a type named explicitly.
    static void BreadCrumbOfType(std::string_view fullTypeName,
                                 const std::optional<std::string>& className = std::nullopt,
                                 const std::optional<std::string>& methodName = std::nullopt,
                                 const std::optional<std::string>& message = std::nullopt) {
        (void)className;
        (void)methodName;
        (void)message;
        TovuLogger::Breadcrumb(std::string(), std::string(fullTypeName), std::string("Initialize"));
    }
};

}  // namespace Tovu::Core::Logger

#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/logger/TovuLogger.h"

namespace Tovu::Core {

// Type questions that C++ cannot answer by reflection. A constants class (action names, reward types, screen
// names ...) makes its values known by listing them, in declaration order, in a static ConstFields():
//
//   struct UIActionType {
//       static constexpr const char* Back = "Back";
//       static constexpr const char* Spin = "Spin";
//       static constexpr std::array<std::string_view, 2> ConstFields() { return {Back, Spin}; }
//   };
//
// The loading texts collect their keys with GetConstFields and pick lists check authored values against it.
class TypeUtils {
public:
    TypeUtils() = delete;

    // The values of T's constants as texts, in declaration order. A type that lists no constants gives an
    // empty list; a failure while listing them is logged as an error and also gives an empty list.
    template <class T>
    static std::vector<std::string> GetConstFields() {
        if constexpr (requires { T::ConstFields(); }) {
            try {
                std::vector<std::string> out;
                for (const auto& value : T::ConstFields()) {
                    out.emplace_back(std::string_view(value));
                }
                return out;
            } catch (...) {
                Logger::TovuLogger::Error(std::current_exception(),
                                          "Cannot read the constants of " + FullName(typeid(T)));
                return {};
            }
        } else {
            return {};
        }
    }

    // The type's name with its namespaces ("Tovu::Core::Events::UIActionType").
    static std::string FullName(const std::type_info& type);
    template <class T>
    static std::string FullName() {
        return FullName(typeid(T));
    }
    // The name without its namespaces ("UIActionType"); template arguments are kept.
    static std::string ShortName(const std::type_info& type);
    template <class T>
    static std::string ShortName() {
        return ShortName(typeid(T));
    }
};

}  // namespace Tovu::Core

#pragma once

#include <concepts>
#include <string_view>

namespace Tovu::Services {

// Carries a type to the name function found by argument-dependent lookup; never holds a value.
template <class T>
struct ServiceTag {};

// The short name of a qualified name: "Tovu::Server::IApiService" -> "IApiService".
constexpr std::string_view ShortServiceName(std::string_view name) {
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    const auto colons = name.rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// A type the locator can file: TOVU_SERVICE_NAME(Type) was written for it.
template <class T>
concept NamedService = requires {
    { TovuServiceName(ServiceTag<T>{}) } -> std::convertible_to<std::string_view>;
};

// The key a service type is registered and looked up under: the type's own name without its namespace. The
// name of an interface stays with the interface: a class deriving from it has no name until it is given one.
template <class T>
constexpr std::string_view ServiceNameOf() {
    static_assert(
        NamedService<T>,
        "this type needs a service name: write TOVU_SERVICE_NAME(Type) after its declaration, in the "
        "same namespace");
    if constexpr (NamedService<T>) {
        return TovuServiceName(ServiceTag<T>{});
    } else {
        return {};
    }
}

}  // namespace Tovu::Services

// Names a service type for the locator. Write it at namespace scope right after the type, in the type's own
// namespace:
//     class IConfigService : public Tovu::Core::ServiceLocator::IGameService { ... };
//     TOVU_SERVICE_NAME(IConfigService)
#define TOVU_SERVICE_NAME(Type)                                                               \
    constexpr std::string_view TovuServiceName(::Tovu::Services::ServiceTag<Type>) noexcept { \
        return ::Tovu::Services::ShortServiceName(#Type);                                     \
    }

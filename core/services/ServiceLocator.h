#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/base/Exception.h"

namespace Tovu::Services {

// The process-wide registry of the game's services. A service is filed under the short name of the type it
// is registered as (as a rule its interface), given by TOVU_SERVICE_NAME; keys compare exactly. Main thread
// only.
class ServiceLocator {
public:
    using IGameService = Core::ServiceLocator::IGameService;

    static constexpr const char* kClassName = "ServiceLocator";

    ServiceLocator() = default;
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    // The locator of the process; null until Initialize.
    static std::shared_ptr<ServiceLocator> Current();
    static void set_Current(std::shared_ptr<ServiceLocator> locator);

    // A new, empty locator becomes Current; the earlier one and its registrations are dropped.
    static void Initialize();

    // Files `service` under the name of T. A name already taken keeps its first service and the refusal is
    // logged as an error; so is a null service, which would only fail later at the caller.
    template <class T>
    void Register(std::shared_ptr<T> service) {
        RequireService<T>();
        const std::string key(ServiceNameOf<T>());
        if (services_.contains(key)) {
            ReportDuplicate(key);
            return;
        }
        if (!service) {
            ReportNull(key);
            return;
        }
        services_.emplace(key, std::shared_ptr<IGameService>(std::move(service)));
    }

    // The service filed under the name of T. Missing: an error line, then InvalidOperationException. Filed
    // but not a T (another type of the same short name took the key): InvalidCastException.
    template <class T>
    std::shared_ptr<T> Get() const {
        RequireService<T>();
        const std::string key(ServiceNameOf<T>());
        const auto it = services_.find(key);
        if (it == services_.end()) {
            ReportMissing(key);
            throw Engine::InvalidOperationException();
        }
        auto typed = std::dynamic_pointer_cast<T>(it->second);
        if (!typed) {
            throw Engine::InvalidCastException("The service registered as " + key +
                                               " is not of the type requested under that name");
        }
        return typed;
    }

    // Null, silently, before Initialize; otherwise Current()->Get<T>().
    template <class T>
    static std::shared_ptr<T> GetS() {
        const auto locator = Current();
        if (!locator) {
            return nullptr;
        }
        return locator->Get<T>();
    }

    // Whether a service is filed under the name of T (for callers of services that a build may not have yet).
    template <class T>
    bool Has() const {
        RequireService<T>();
        return services_.contains(std::string(ServiceNameOf<T>()));
    }

    // Null, silently, before Initialize or when nothing is filed under the name of T; otherwise GetS<T>().
    template <class T>
    static std::shared_ptr<T> TryGetS() {
        const auto locator = Current();
        if (!locator || !locator->Has<T>()) {
            return nullptr;
        }
        return locator->Get<T>();
    }

    // For a service the caller cannot do without: the service filed under the name of T, never null. Missing,
    // or no locator yet: InvalidOperationException "No <what> is registered", `what` being the caller's name
    // for the service ("popup service"). Not logged here, unlike GetS: the exception carries the whole story,
    // and whoever catches it reports it once. Filed but not a T: InvalidCastException, as Get.
    template <class T>
    static std::shared_ptr<T> Require(std::string_view what) {
        const auto locator = Current();
        if (!locator || !locator->Has<T>()) {
            ThrowNotRegistered(what);
        }
        return locator->Get<T>();
    }

    // Removes the service filed under the name of T, if any.
    template <class T>
    void Unregister() {
        RequireService<T>();
        services_.erase(std::string(ServiceNameOf<T>()));
    }

    // The failure Require gives, for a caller that holds its services in fields and finds one unset.
    [[noreturn]] static void ThrowNotRegistered(std::string_view what);

private:
    template <class T>
    static constexpr void RequireService() {
        static_assert(std::is_base_of_v<IGameService, T>, "a service type must derive from IGameService");
    }

    static void ReportDuplicate(const std::string& key);
    static void ReportNull(const std::string& key);
    static void ReportMissing(const std::string& key);

    std::unordered_map<std::string, std::shared_ptr<IGameService>> services_;
};

}  // namespace Tovu::Services

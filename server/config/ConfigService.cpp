/*
 * Puts an asset's default values and an attached remote-configuration service behind one set of
 * reads. Load finds or builds the asset, Init turns its defaults into texts and hands them to the
 * service, and FetchRemoteConfig asks for newer values, which AfterFetch activates when the
 * service reports success. The reads go straight to the service, so an entry of defaultValues
 * reaches a reader only after Init has handed it over. Failures become log lines and technical
 * steps instead of rejected promises.
 */
#include "server/config/ConfigService.h"

#include <string>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Iso8601.h"
#include "server/analytics/TechSteps.h"
#include "server/config/RemoteConfigKeys.h"

namespace Tovu::Services {

using Core::Logger::TovuLogger;
using Engine::Promise;
using Platform::FetchFailureReason;
using Platform::IRemoteConfig;
using Platform::LastFetchStatus;

namespace {

constexpr const char* kFetchStep = "FetchRemoteConfig";

void TechStep(const std::string& step) {
    Analytics::TechSteps::Send(ConfigService::kFullTypeName, step);
}

// The name of how the fetch task ended, as the step reports it.
const char* FetchTaskStatusName(const std::exception_ptr& failure) {
    if (!failure) {
        return "RanToCompletion";
    }
    // A cancellation counts whether it is the failure itself or the inner exception of a wrapper;
    // looking only at the outer one would report a wrapped cancellation as "Faulted".
    if (Engine::IsException<Engine::OperationCanceledException>(failure) ||
        Engine::IsException<Engine::OperationCanceledException>(Engine::InnerOf(failure))) {
        return "Canceled";
    }
    return "Faulted";
}

std::string FailureReasonText(const Platform::RemoteConfigInfo& info) {
    switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Invalid:
            return "Fetch was Invalid";
        case FetchFailureReason::Throttled:
            return "Fetch throttled until " + Engine::Iso8601::Format(info.throttledEndTime);
        case FetchFailureReason::Error:
            return "Fetch failed for unknown reason";
        // FetchFailureReason::None also ends here, when a fetch is marked failed without a reason.
        default:
            return "Unknown error";
    }
}

// Steps 3 to 5 of a fetch: report how the task ended, then act on the service's last fetch status.
Promise<> AfterFetch(const std::weak_ptr<IRemoteConfig>& weak, const std::exception_ptr& failure) {
    const char* status = FetchTaskStatusName(failure);
    TechStep(std::string(kFetchStep) + " fetchTask - " + status);
    // A failed task does not end the function: the service's own status is still reported below. A
    // throttled fetch that rejects thus sends "fetchTask - Faulted", "Failed, reverting to default
    // values" and then "Failure".
    if (failure) {
        TovuLogger::Error(std::string(status) == "Canceled" ? "Fetch canceled."
                                                            : "Fetch encountered an error.");
        TechStep(std::string(kFetchStep) + " Failed, reverting to default values");
    }
    // The service may have been released while the fetch was pending; then there is no status to
    // read and nothing to activate, so the chain simply resolves.
    const auto remote = weak.lock();
    if (!remote) {
        return Promise<>::Resolved();
    }
    const Platform::RemoteConfigInfo& info = remote->info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            TechStep(std::string(kFetchStep) + " Success");
            TovuLogger::Log("Remote data loaded and ready (last fetch time " +
                            Engine::Iso8601::Format(info.fetchTime) + ").");
            // Fetched values take effect only through Activate. Its failure is handled here, so it
            // gets its own warning and does not reach the Catch in FetchRemoteConfig, which would
            // log it as a failed fetch.
            return remote->Activate().Then([](bool) {},
                                           [](const std::exception_ptr& e) {
                                               TovuLogger::Warn(
                                                   "Activating the fetched remote configuration failed", e);
                                           });
        }
        case LastFetchStatus::Failure:
            TechStep(std::string(kFetchStep) + " Failure");
            TovuLogger::Error("Failed fetching, error reason " + FailureReasonText(info));
            return Promise<>::Resolved();
        case LastFetchStatus::Pending:
            TechStep(std::string(kFetchStep) + " Pending");
            TovuLogger::Warn("Latest Fetch call still pending.");
            return Promise<>::Resolved();
        default:
            TechStep(std::string(kFetchStep) + " Unknown");
            TovuLogger::Warn("Unknown fetch status");
            return Promise<>::Resolved();
    }
}

}  // namespace

void RegisterConfigAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has(ConfigService::kTypeName)) {
        registry.Register<ConfigService>(ConfigService::kTypeName);
    }
}

std::shared_ptr<ConfigService> ConfigService::CreateWithBuiltInDefaults() {
    auto service = std::make_shared<ConfigService>();
    service->set_name(kTypeName);
    for (const auto& entry : RemoteConfigKeys::All) {
        // Built-in defaults are stored as JSON strings even when they spell a number, so
        // DefaultsAsText passes them on unchanged.
        service->defaultValues[std::string(entry.key)] = std::string(entry.builtInDefault);
    }
    return service;
}

std::shared_ptr<ConfigService> ConfigService::Load() {
    RegisterConfigAssetTypes();
    auto& assets = Engine::AssetDatabase::Shared();
    // Without a resource of its own the service takes the built-in defaults of the key table, quietly: that
    // is the normal case, not a missing file.
    if (assets.Has(Path)) {
        if (auto service = assets.Load<ConfigService>(Path)) {
            return service;
        }
    }
    // This is the one path on which Load returns null. A resource that exists but leaves nothing
    // loaded at the path falls through to the built-in defaults instead.
    if (assets.IsLoaded(Path)) {
        return nullptr;  // something else sits at the path; the database has said so
    }
    auto service = CreateWithBuiltInDefaults();
    assets.Register(Path, service);
    return service;
}

std::map<std::string, std::string> ConfigService::DefaultsAsText() const {
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : defaultValues) {
        // Dumping a string as JSON would add quotes around it, so strings are taken out as they
        // are; the number 1200 becomes "1200" and an object its JSON text.
        texts[key] = value.is_string() ? value.get<std::string>() : Engine::DumpJsonText(value);
    }
    return texts;
}

Promise<> ConfigService::Init() {
    TechStep("Init");
    TovuLogger::Breadcrumb(std::string(), std::string(kFullTypeName), std::string("Init"));
    // Tested before "updateUrl" is added, because that entry would make the table non-empty and
    // this branch unreachable.
    if (defaultValues.empty()) {
        TovuLogger::Warn(kNoDefaultsWarning);
        return Promise<>::Resolved();
    }
    // Replaces an "updateUrl" the asset itself carries, and happens before the service check, so
    // the table holds the address even with no service attached.
    defaultValues[UpdateUrlKey] = DefaultUpdateUrl();
    if (!remoteConfig_) {
        TovuLogger::Warn(kNoServiceWarning);
        return Promise<>::Resolved();
    }
    Promise<> set;
    // A throw from the call itself is turned into a rejection, so the single Catch below covers
    // both ways of failing.
    try {
        set = remoteConfig_->SetDefaults(DefaultsAsText());
    } catch (...) {
        set = Promise<>::Rejected(std::current_exception());
    }
    return set.Catch([](const std::exception_ptr& e) {
        TovuLogger::Error(e, "Setting the remote configuration defaults failed");
    });
}

Promise<> ConfigService::FetchRemoteConfig() {
    TechStep(kFetchStep);
    TovuLogger::Log("ConfigManager: Fetch Remote Configs");
    if (!remoteConfig_) {
        TovuLogger::Warn(kNoServiceWarning);
        return Promise<>::Resolved();
    }
    Promise<> fetch;
    // A service that throws is treated like one whose promise rejects, and so is reported as
    // "Faulted" too.
    try {
        fetch = remoteConfig_->Fetch();
    } catch (...) {
        fetch = Promise<>::Rejected(std::current_exception());
    }
    // The service is held weakly: a pending fetch must not keep it alive through its own promise.
    std::weak_ptr<IRemoteConfig> weak = remoteConfig_;
    // Both outcomes go to AfterFetch, with a null exception standing for success. The last Catch
    // is left with what AfterFetch itself throws or rejects with.
    return fetch
        .Then([weak] { return AfterFetch(weak, nullptr); },
              [weak](const std::exception_ptr& e) { return AfterFetch(weak, e); })
        .Catch([](const std::exception_ptr& e) {
            TovuLogger::Error(e, "Fetching the remote configuration failed");
        });
}

std::string ConfigService::GetStringValue(const std::string& key) const {
    return remoteConfig_ ? remoteConfig_->GetValue(key).stringValue : std::string();
}

bool ConfigService::GetBooleanValue(const std::string& key) const {
    return remoteConfig_ ? remoteConfig_->GetValue(key).asBool() : false;
}

std::string ConfigService::GetStringValue(const std::string& key, const std::string& defaultValue) const {
    // The given default is used only when no service is attached; for a key the service does not
    // know, the service's own answer is returned.
    return remoteConfig_ ? remoteConfig_->GetValue(key).stringValue : defaultValue;
}

long long ConfigService::GetLongValue(const std::string& key) const {
    return remoteConfig_ ? remoteConfig_->GetValue(key).asLong() : 0;
}

void ConfigService::RefreshConfigValues() {
    // Cleared before the service check, so without a service the snapshot ends up empty and does
    // not keep old values.
    configValues.clear();
    if (!remoteConfig_) {
        return;
    }
    for (const auto& [key, value] : remoteConfig_->GetAll()) {
        configValues[key] = TovuConfigValue{key, value.stringValue, value.source};
    }
}

}  // namespace Tovu::Services

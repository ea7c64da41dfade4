#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"
#include "platform/remoteconfig/IRemoteConfig.h"
#include "server/config/IConfigService.h"
#include "server/config/TovuConfigValue.h"

namespace Tovu::Services {

// Remote configuration over the hosted remote-configuration service (Platform::IRemoteConfig, attached by the
// application with SetRemoteConfig): it hands the service the asset's defaults, fetches and activates the
// remote values once per start-up, and reads values as texts, booleans, longs or JSON records. A data asset
// loaded from the built-in resource "ConfigService" and registered first, as IConfigService.
//
//   resources/ConfigService.json:
//   {"$type": "ConfigService", "defaultValues": {"restart_session_time_sec": 1200, "bundles_url": ""},
//    "mustUpdateAndroidUrl": "https://store.example/details?id=", "applicationIdentifier": "com.example"}
//
// Neither Init nor FetchRemoteConfig rejects: every failure is logged (and reported as a technical analytics
// step) and the values in force stay. Without an attached service every read gives the empty value and the
// two operations resolve at once with a warning. Main thread only.
class ConfigService : public Engine::Object, public IConfigService {
public:
    static constexpr const char* Path = "ConfigService";
    static constexpr const char* kTypeName = "ConfigService";
    static constexpr const char* kFullTypeName = "Tovu.Services.ConfigService";
    static constexpr const char* UpdateUrlKey = "updateUrl";

    // ---- Set on the asset.
    // The defaults handed to the service: texts, or plain values given as their JSON text.
    std::map<std::string, Engine::JsonValue> defaultValues;
    std::string mustUpdateAppleUrl;
    // Store page address prefix for Android updates; the application identifier is appended.
    std::string mustUpdateAndroidUrl;
    std::string applicationIdentifier;

    // A snapshot of every current value, rebuilt by RefreshConfigValues (for inspection).
    std::map<std::string, TovuConfigValue> configValues;

    TOVU_JSON_RECORD(ConfigService, (defaultValues), (mustUpdateAppleUrl), (mustUpdateAndroidUrl),
                     (applicationIdentifier))

    // The asset at Path; when the resource is missing, one with the built-in defaults of RemoteConfigKeys,
    // registered at Path so every later Load gives the same object. Registers the asset kind first.
    static std::shared_ptr<ConfigService> Load();
    // A service whose defaultValues are the built-in defaults of RemoteConfigKeys.
    static std::shared_ptr<ConfigService> CreateWithBuiltInDefaults();

    void SetRemoteConfig(std::shared_ptr<Platform::IRemoteConfig> remoteConfig) {
        remoteConfig_ = std::move(remoteConfig);
    }
    const std::shared_ptr<Platform::IRemoteConfig>& remoteConfig() const { return remoteConfig_; }

    // ---- IConfigService.
    // Tech step and breadcrumb "Init"; with no defaults a warning and done; otherwise "updateUrl" is set to
    // DefaultUpdateUrl and the whole table handed to the service.
    Engine::Promise<> Init() override;
    Engine::Promise<> FetchRemoteConfig() override;
    std::string GetStringValue(const std::string& key) const override;
    bool GetBooleanValue(const std::string& key) const override;
    std::string GetStringValue(const std::string& key, const std::string& defaultValue) const override;
    long long GetLongValue(const std::string& key) const override;

    // One TovuConfigValue per key the service knows.
    void RefreshConfigValues();
    // mustUpdateAndroidUrl followed by the application identifier.
    std::string DefaultUpdateUrl() const { return mustUpdateAndroidUrl + applicationIdentifier; }

    // The defaults as the service takes them: texts as they are, other values as their JSON text.
    std::map<std::string, std::string> DefaultsAsText() const;

    // Texts of the steps and lines, as the analytics services and crash logs receive them.
    static constexpr const char* kNoDefaultsWarning =
        "Not setting default values, will download from remote. should be called in build time";
    static constexpr const char* kNoServiceWarning =
        "ConfigService: no remote configuration service attached, the current values stay";

private:
    std::shared_ptr<Platform::IRemoteConfig> remoteConfig_;
};

// Makes the "ConfigService" asset kind known to the AssetDatabase. Calling again changes nothing.
void RegisterConfigAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Services

/*
 * Hands out the objects that services share, looked up by asset path so that callers need not pass
 * them around. Most getters first make sure the asset types are registered and then ask the engine
 * for the object at a path. The API service is different: it is built here on first request, wired
 * to the shared variables and event, and kept in a static slot until dropped.
 */
#include "server/shared/SharedAssets.h"

#include <string>

#include "core/events/EventAssetTypes.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/data/AssetReference.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"

namespace Tovu::Services {

namespace {

template <class T, class Make>
std::shared_ptr<T> Shared(const std::string& path, Make make) {
    return Engine::AssetReference::Shared<T>(path, make);
}

template <class T>
std::shared_ptr<T> Shared(const std::string& path) {
    return Engine::AssetReference::Shared<T>(path);
}

// Returns a reference to the slot itself, so that ApiService() can fill it and DropApiService()
// can empty the same one.
std::shared_ptr<API::ApiService>& MadeApiService() {
    static std::shared_ptr<API::ApiService> made;
    return made;
}

}  // namespace

std::shared_ptr<API::ApiService> SharedAssets::ApiService() {
    std::shared_ptr<API::ApiService>& made = MadeApiService();
    if (!made) {
        auto api = std::make_shared<API::ApiService>();
        api->set_name("ApiService");
        api->apiSettings = std::make_shared<API::ApiSettings>();
        api->serverTime = DateTime(ServerTime);
        api->connectionLostEvent = Event(ConnectionLostEvent);
        api->versionStatus = Int(VersionStatus);
        // Stored last, so the slot stays empty if a wiring step throws and the next call starts
        // afresh.
        made = api;
    }
    return made;
}

// Releases only this slot's reference: a holder of the old service keeps it alive, while the next
// ApiService() call builds a new one.
void SharedAssets::DropApiService() {
    MadeApiService().reset();
}

// Can be called repeatedly, as the getters do: one type name stands for its whole group, and a
// group whose name is present is skipped.
void SharedAssets::RegisterAssetTypes() {
    auto& registry = Engine::AssetTypeRegistry::Shared();
    if (!registry.Has("GameEvent")) {
        Core::Events::RegisterEventAssetTypes(registry);
    }
    if (!registry.Has("IntVar")) {
        Core::RegisterVariableAssetTypes(registry);
    }
    if (!registry.Has("DictionaryConfig")) {
        Dictionary::DictionaryConfig::RegisterAssetType(registry);
    }
}

std::shared_ptr<Core::Events::GameEvent> SharedAssets::Event(const char* path) {
    RegisterAssetTypes();
    return Shared<Core::Events::GameEvent>(path);
}

std::shared_ptr<Core::Events::GameEventArg> SharedAssets::EventArg(const char* path) {
    RegisterAssetTypes();
    return Shared<Core::Events::GameEventArg>(path);
}

std::shared_ptr<Core::IntVar> SharedAssets::Int(const char* path) {
    RegisterAssetTypes();
    // Compared as a string because two char pointers can differ while their texts match. This path
    // leads to the variable held by the preferences, so both routes reach the same one.
    if (std::string(path) == GuestAvatarIndex) {
        return UserPrefs()->guestIconsIndex;
    }
    return Shared<Core::IntVar>(path);
}

std::shared_ptr<Core::StringVar> SharedAssets::String(const char* path) {
    RegisterAssetTypes();
    // The guest name also lives in the preferences and is taken from there, not looked up by its
    // own path.
    if (std::string(path) == GuestName) {
        return UserPrefs()->guestName;
    }
    return Shared<Core::StringVar>(path);
}

std::shared_ptr<Core::DateTimeVar> SharedAssets::DateTime(const char* path) {
    RegisterAssetTypes();
    return Shared<Core::DateTimeVar>(path);
}

std::shared_ptr<User::UserPrefsConfig> SharedAssets::UserPrefs() {
    return Shared<User::UserPrefsConfig>(UserPrefsConfigPath);
}

std::shared_ptr<User::UserModel> SharedAssets::User() {
    // The maker passes in the preferences' guest name, the same variable that String(GuestName)
    // returns.
    return Shared<User::UserModel>(UserModelPath,
                                   [] { return std::make_shared<User::UserModel>(UserPrefs()->guestName); });
}

std::shared_ptr<User::ScreenStateData> SharedAssets::ScreenState() {
    return Shared<User::ScreenStateData>(ScreenStateDataPath);
}

std::shared_ptr<Dictionary::DictionaryConfig> SharedAssets::Texts() {
    RegisterAssetTypes();
    auto texts = Shared<Dictionary::DictionaryConfig>(TextsDictionary);
    // Set on every call; the two dictionaries use different keys, which keeps their stored
    // settings apart.
    texts->storedSettingsKey = Dictionary::DictionaryConfig::StoredSettingsKey;
    return texts;
}

std::shared_ptr<Dictionary::DictionaryConfig> SharedAssets::CardsTexts() {
    RegisterAssetTypes();
    auto texts = Shared<Dictionary::DictionaryConfig>(CardsDictionary);
    texts->storedSettingsKey = Dictionary::DictionaryConfig::CardsStoredSettingsKey;
    return texts;
}

}  // namespace Tovu::Services

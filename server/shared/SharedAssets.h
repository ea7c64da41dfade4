#pragma once

#include <memory>
#include <string>

#include "engine/data/AssetReference.h"

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/variables/DateTimeVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/StringVar.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/ScreenStateData.h"
#include "server/models/UserModel.h"
#include "server/models/UserPrefsConfig.h"

namespace Tovu::Services {

namespace API {
class ApiService;
}

// The process-wide channels, values and models that services and scene objects share by reference: one
// object per resource path (AssetDatabase::Shared), so the version status written from a server reply is the
// value the user manager and the error handling hear. Each accessor makes its object on first use: from the
// built-in resource when there is one, otherwise a fresh object filed under the path.
class SharedAssets {
public:
    // Channels.
    static constexpr const char* RestartEvent = "Events/RestartEvent";
    static constexpr const char* ConnectionLostEvent = "Events/ConnectionLostEvent";
    static constexpr const char* ConnectionReestablishedEvent = "Events/ConnectionReestablishedEvent";
    static constexpr const char* StopSoundsEvent = "Events/StopSoundsEvent";
    static constexpr const char* ApplicationPausedEvent = "Events/ApplicationPausedEvent";
    static constexpr const char* ApplicationResumedEvent = "Events/ApplicationResumedEvent";
    static constexpr const char* ApplicationQuitEvent = "Events/ApplicationQuitEvent";
    static constexpr const char* LinkWithFbCompleteEvent = "Events/LinkWithFbCompleteEvent";
    static constexpr const char* PopupOpenEvent = "Events/PopupOpenEvent";
    static constexpr const char* ErrorEvent = "Events/ErrorEvent";
    static constexpr const char* StartLoadingEvent = "Events/StartLoadingEvent";
    static constexpr const char* StopLoadingEvent = "Events/StopLoadingEvent";
    static constexpr const char* LoginEvent = "Events/LoginEvent";
    static constexpr const char* AnalyticEvent = "Events/AnalyticEvent";
    // The spin button asks for a spin; the slot hands attack and loot results on; the counters were updated.
    static constexpr const char* RequestSpinEvent = "Events/RequestSpinEvent";
    static constexpr const char* AttackEvent = "Events/AttackEvent";
    static constexpr const char* LootEvent = "Events/LootEvent";
    static constexpr const char* UserDataUpdatedEvent = "Events/UserDataUpdatedEvent";
    // A spins win took the balance above its maximum (with the win's text).
    static constexpr const char* ExtraSpinsEvent = "Events/ExtraSpinsEvent";
    // Shake the screen: the shake type as text ("minor", "attack"), heard by the screen shake.
    static constexpr const char* ScreenShakeEvent = "Events/ScreenShakeEvent";
    // A move between two full screens starts (a SwitchScreenEventData), heard by the top bar; the top bar is
    // hidden (false) or shown (true).
    static constexpr const char* StartSwitchScreenEvent = "Events/StartSwitchScreenEvent";
    static constexpr const char* ToggleTopBarEvent = "Events/ToggleTopBarEvent";
    // A user-interface action by its name (a UIActionType: "Spin", "Build", "Map"...), raised by the buttons
    // and swipe areas of the screens and dispatched by the flow manager.
    static constexpr const char* UIActionEvent = "Events/UIActionEvent";
    // Values.
    static constexpr const char* VersionStatus = "Variables/VersionStatus";
    static constexpr const char* LoadingProgress = "Variables/LoadingProgress";
    static constexpr const char* GuestAvatarIndex = "Variables/GuestAvatarIndex";
    static constexpr const char* DebugProgressMessage = "Variables/DebugProgressMessage";
    static constexpr const char* LoadingProgressMessage = "Variables/LoadingProgressMessage";
    static constexpr const char* GuestName = "Variables/GuestName";
    static constexpr const char* ServerTime = "Variables/ServerTime";
    // The slot machine's shared state: actions under way (a CounterVar, through Model), the bet multiplier,
    // auto-spin, a spin running, and the shield icons the top bar shows.
    static constexpr const char* PendingActionsCount = "Variables/PendingActionsCount";
    static constexpr const char* BetMultiplier = "Variables/BetMultiplier";
    static constexpr const char* AutoSpin = "Variables/AutoSpin";
    static constexpr const char* IsSpinning = "Variables/IsSpinning";
    static constexpr const char* VisibleShields = "Variables/VisibleShields";
    // Models.
    static constexpr const char* UserModelPath = "Models/UserModel";
    static constexpr const char* UserPrefsConfigPath = "Models/UserPrefsConfig";
    static constexpr const char* ScreenStateDataPath = "Models/ScreenStateData";
    static constexpr const char* TextsDictionary = "DictionaryConfig";
    static constexpr const char* CardsDictionary = "CardsDictionaryConfig";

    // Any other shared model, by its path ("Models/StoreModel"): made with its default constructor on first
    // use and filed under the path.
    template <class T>
    static std::shared_ptr<T> Model(const std::string& path) {
        return Engine::AssetReference::Shared<T>(path);
    }

    // Makes the asset kinds of the shared objects known (channels, values, text tables).
    static void RegisterAssetTypes();

    static std::shared_ptr<Core::Events::GameEvent> Event(const char* path);
    static std::shared_ptr<Core::Events::GameEventArg> EventArg(const char* path);
    static std::shared_ptr<Core::IntVar> Int(const char* path);
    static std::shared_ptr<Core::StringVar> String(const char* path);
    static std::shared_ptr<Core::DateTimeVar> DateTime(const char* path);

    // The preferences own the guest name and avatar index; the player model and the "Variables/GuestName"
    // and "Variables/GuestAvatarIndex" paths hold those same objects.
    static std::shared_ptr<User::UserPrefsConfig> UserPrefs();
    static std::shared_ptr<User::UserModel> User();
    static std::shared_ptr<User::ScreenStateData> ScreenState();
    // The main texts, saved under "dictionary_config"; the album texts, saved under their own key.
    static std::shared_ptr<Dictionary::DictionaryConfig> Texts();
    static std::shared_ptr<Dictionary::DictionaryConfig> CardsTexts();

    // The game server client every service and scene object holds, made on first use with the shared server
    // time, connection-lost channel and version status. Scene objects built before the services exist (the
    // state manager of the first scene) refer to it; whoever configures the run sets its address, time-out
    // and HTTP client in place, so they all see the configured client.
    static std::shared_ptr<API::ApiService> ApiService();
    // Drops the client (the way out of the process, or a test starting over); the next call makes a new one.
    static void DropApiService();
};

}  // namespace Tovu::Services

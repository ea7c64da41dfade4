#pragma once

#include <array>
#include <string_view>

namespace Tovu::Services {

// How a remote-configuration key's value is read.
enum class RemoteConfigReadForm {
    JsonObject,  // IConfigService::GetValue<T> into a record
    JsonArray,   // IConfigService::GetValue<std::vector<T>>
    JsonText,    // text holding JSON, parsed by its reader
    Text,        // IConfigService::GetStringValue
    Boolean,     // IConfigService::GetBooleanValue
    Seconds,     // IConfigService::GetLongValue
};

// One key of the game's remote configuration and the default the configuration asset starts from when the
// game ships without one. An empty default leaves the key to its reader's fallback (the reader gets "").
struct RemoteConfigKey {
    std::string_view key;
    RemoteConfigReadForm form;
    std::string_view builtInDefault;
};

// The keys the game reads from remote configuration.
struct RemoteConfigKeys {
    static constexpr std::string_view BetSteps = "bet_steps";
    static constexpr std::string_view AnticipationMap = "anticipation_map";
    static constexpr std::string_view AutoSpinConfig = "auto_spin_config";
    static constexpr std::string_view GuestAvatars = "guest_avatars";
    static constexpr std::string_view TextsDictionary = "texts_dictionary";
    static constexpr std::string_view CardsDictionary = "cards_dictionary";
    static constexpr std::string_view CollectiblesConfig = "collectibles_config";
    static constexpr std::string_view FtueTargetsData = "ftue_targets_data";
    static constexpr std::string_view FtueStepsConfig = "ftue_steps_config";
    static constexpr std::string_view NotificationsConfigs = "notifications_configs";
    static constexpr std::string_view RateUs = "rate_us";
    static constexpr std::string_view CovelStory = "covel_story";
    static constexpr std::string_view AppleSignIn = "apple_sign_in";
    static constexpr std::string_view AppTrackingTransparencyConfig = "app_tracking_transparency_config";
    static constexpr std::string_view InviteFriendsAfTemplate = "invite_friends_af_template";
    static constexpr std::string_view BragAttackLink = "brag_attack_link";
    static constexpr std::string_view BragLootLink = "brag_loot_link";
    static constexpr std::string_view BragCovelCompleteLink = "brag_covel_complete_link";
    static constexpr std::string_view BragAfterPartyLink = "brag_after_party_link";
    static constexpr std::string_view CardSellingEnabled = "card_selling_enabled";
    static constexpr std::string_view UpdateUrl = "updateUrl";
    static constexpr std::string_view BundlesUrl = "bundles_url";
    static constexpr std::string_view RestartSessionTimeSec = "restart_session_time_sec";

    // Every key, in the order above. "updateUrl" gets its default from ConfigService::Init.
    static constexpr std::array<RemoteConfigKey, 23> All = {{
        {BetSteps, RemoteConfigReadForm::JsonObject, ""},
        {AnticipationMap, RemoteConfigReadForm::JsonText, ""},
        {AutoSpinConfig, RemoteConfigReadForm::JsonObject, ""},
        {GuestAvatars, RemoteConfigReadForm::JsonObject, ""},
        {TextsDictionary, RemoteConfigReadForm::JsonText, ""},
        {CardsDictionary, RemoteConfigReadForm::JsonText, ""},
        {CollectiblesConfig, RemoteConfigReadForm::JsonObject, ""},
        {FtueTargetsData, RemoteConfigReadForm::JsonArray, ""},
        {FtueStepsConfig, RemoteConfigReadForm::JsonText, ""},
        {NotificationsConfigs, RemoteConfigReadForm::JsonObject, ""},
        {RateUs, RemoteConfigReadForm::JsonObject, ""},
        {CovelStory, RemoteConfigReadForm::JsonObject, ""},
        {AppleSignIn, RemoteConfigReadForm::JsonObject, ""},
        {AppTrackingTransparencyConfig, RemoteConfigReadForm::JsonObject, ""},
        {InviteFriendsAfTemplate, RemoteConfigReadForm::Text, ""},
        {BragAttackLink, RemoteConfigReadForm::Text, ""},
        {BragLootLink, RemoteConfigReadForm::Text, ""},
        {BragCovelCompleteLink, RemoteConfigReadForm::Text, ""},
        {BragAfterPartyLink, RemoteConfigReadForm::Text, ""},
        {CardSellingEnabled, RemoteConfigReadForm::Boolean, "false"},
        {UpdateUrl, RemoteConfigReadForm::Text, ""},
        {BundlesUrl, RemoteConfigReadForm::Text, ""},
        {RestartSessionTimeSec, RemoteConfigReadForm::Seconds, "1200"},
    }};
};

}  // namespace Tovu::Services

/*
 * Defines the texts that a UIAction carries in its type field, and gathers them in one array for
 * code that must go through them all. C++ offers no way to list a struct's constants, so the array
 * repeats them by hand. UIAction takes its permitted values from this type, and the texts are
 * compared and stored as they stand, including their spelling.
 */
#pragma once

#include <array>
#include <string_view>

namespace Tovu::Core::Events {

// The names of the user-interface actions the flow manager dispatches; each equals its own name.
struct UIActionType {
    static constexpr const char* Back = "Back";
    static constexpr const char* Spin = "Spin";
    static constexpr const char* Build = "Build";
    static constexpr const char* Map = "Map";
    static constexpr const char* Settings = "Settings";
    static constexpr const char* Store = "Store";
    static constexpr const char* CovelReport = "CovelReport";
    static constexpr const char* CovelStory = "CovelStory";
    static constexpr const char* Leaderboard = "Leaderboard";
    static constexpr const char* Gifts = "Gifts";
    static constexpr const char* InviteFriends = "InviteFriends";
    static constexpr const char* SideMenu = "SideMenu";
    static constexpr const char* DebugMenu = "DebugMenu";
    static constexpr const char* Close = "Close";
    static constexpr const char* EditProfile = "EditProfile";
    static constexpr const char* ConnectWithFB = "ConnectWithFB";
    static constexpr const char* Collectibles = "Collectibles";
    static constexpr const char* ShowSpecialOffer = "ShowSpecialOffer";
    static constexpr const char* ShowChallengePopup = "ShowChallengePopup";

    // In declaration order.
    static constexpr std::array<std::string_view, 19> ConstFields() {
        // A new constant must be added here and the array size raised with it. With too small a
        // size the code does not compile; with too large a one the remaining elements are empty
        // names.
        return {Back,
                Spin,
                Build,
                Map,
                Settings,
                Store,
                CovelReport,
                CovelStory,
                Leaderboard,
                Gifts,
                InviteFriends,
                SideMenu,
                DebugMenu,
                Close,
                EditProfile,
                ConnectWithFB,
                Collectibles,
                ShowSpecialOffer,
                ShowChallengePopup};
    }
};

}  // namespace Tovu::Core::Events

#pragma once

#include "server/state/StateManager.h"

namespace Tovu::Services {

// The shared models the state manager writes and the services and views read, each under its own path
// ("Models/StoreModel", ...; see GameModels.cpp), made on first use.
class GameModels {
public:
    static constexpr const char* StoreModel = "Models/StoreModel";
    static constexpr const char* SpecialOffersModel = "Models/SpecialOffersModel";
    static constexpr const char* CovelReportModel = "Models/CovelReportModel";
    static constexpr const char* CovelStoryModel = "Models/CovelStoryModel";
    static constexpr const char* ViewedStoriesModel = "Models/ViewedStoriesModel";
    static constexpr const char* UserGiftsModel = "Models/UserGiftsModel";
    static constexpr const char* LeaderboardsModel = "Models/LeaderboardsModel";
    static constexpr const char* FriendRewardsModel = "Models/FriendRewardsModel";
    static constexpr const char* ClaimedRewardsModel = "Models/ClaimedRewardsModel";
    static constexpr const char* RewardsModel = "Models/RewardsModel";
    static constexpr const char* ClaimableRewardsListModel = "Models/ClaimableRewardsListModel";
    static constexpr const char* FbConnectRewardsModel = "Models/FbConnectRewardsModel";
    static constexpr const char* NextAttackModel = "Models/NextAttackModel";
    static constexpr const char* NextLootModel = "Models/NextLootModel";
    static constexpr const char* DailyGiftsModel = "Models/DailyGiftsModel";
    static constexpr const char* AlbumModel = "Models/AlbumModel";
    static constexpr const char* PacksModel = "Models/PacksModel";
    static constexpr const char* TokensModel = "Models/TokensModel";
    static constexpr const char* ChallengesConfigModel = "Models/ChallengesConfigModel";
    static constexpr const char* ChallengesStateModel = "Models/ChallengesStateModel";
    static constexpr const char* PackagesMapModel = "Models/PackagesMapModel";

    // Sets every reference of the state manager to the shared objects (the server client included).
    static void Wire(StateManager& state);

private:
    // The rewards, the attack and loot targets, daily gifts, the album, the challenges and the packages, in
    // a file of their own (GameModelsRewards.cpp): every model made here compiles its stored form, and all of
    // them in one file took over a gigabyte to compile.
    static void WireRewardsAlbumAndChallenges(StateManager& state);
};

}  // namespace Tovu::Services

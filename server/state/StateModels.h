#pragma once

// The value assets of the models the state manager writes, made once for the whole program
// (StateModels.cpp, StateModelsFeatures.cpp) rather than in every file that makes, reads or writes one:
// each brings the stored form of its record, and made in every such file they took a test of the state
// manager over 1.5 GB to compile.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/variables/VarType.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/data/LeaderboardsData.h"
#include "server/data/NextLootTargetData.h"
#include "server/data/RewardItem.h"
#include "server/data/TargetData.h"
#include "server/records/collectibles/AlbumData.h"
#include "server/records/collectibles/PackData.h"
#include "server/records/collectibles/TokensData.h"
#include "server/records/covel/CovelReportData.h"
#include "server/records/covel/UserStoryData.h"
#include "server/records/social/ChallengesConfigData.h"
#include "server/records/social/ChallengesStateData.h"
#include "server/records/social/DailyGiftsData.h"
#include "server/records/social/FriendRewardsData.h"
#include "server/records/social/UserGiftsData.h"
#include "server/records/store/SpecialOfferData.h"
#include "server/records/store/StoreData.h"

#define TOVU_STATE_MODELS_PLAYER(X)                   \
    X(std::vector<::Tovu::Rewards::ClaimedReward>)    \
    X(std::vector<::Tovu::Rewards::ClaimableRewards>) \
    X(::Tovu::Rewards::RewardItemList)                \
    X(::Tovu::User::TargetData)                       \
    X(::Tovu::User::NextLootTargetData)               \
    X(std::optional<::Tovu::LeaderboardsData>)        \
    X(std::map<std::string, std::string>)             \
    X(::Tovu::Store::StoreData)                       \
    X(std::vector<::Tovu::Store::SpecialOfferData>)

#define TOVU_STATE_MODELS_FEATURES(X)                          \
    X(std::vector<::Tovu::Covel::CovelReportData>)             \
    X(std::vector<::Tovu::Covel::UserStoryData>)               \
    X(std::optional<::Tovu::Social::UserGiftsData>)            \
    X(::Tovu::Social::FriendRewardsData)                       \
    X(std::optional<::Tovu::Social::DailyGiftsData>)           \
    X(::Tovu::Collectibles::AlbumData)                         \
    X(::Tovu::Collectibles::PacksData)                         \
    X(::Tovu::Collectibles::TokensData)                        \
    X(std::optional<::Tovu::Challenges::ChallengesConfigData>) \
    X(std::optional<::Tovu::Challenges::ChallengesStateData>)

#define TOVU_STATE_MODEL_EXTERN(...) extern template class ::Tovu::Core::VarType<__VA_ARGS__>;
TOVU_STATE_MODELS_PLAYER(TOVU_STATE_MODEL_EXTERN)
TOVU_STATE_MODELS_FEATURES(TOVU_STATE_MODEL_EXTERN)
#undef TOVU_STATE_MODEL_EXTERN

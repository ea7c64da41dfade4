#pragma once

// The blocks that many replies share (the player block, rewards, covel reports and stories, store, album,
// challenges, gifts), read and written once for the whole program (ReplyBlocks.cpp, ReplyBlocksFeatures.cpp).
// Every file that reads or writes a reply includes this (through ApiOperationRecords.h) and so does not
// compile their reading again: compiled into every reply that holds them, they made a file of the sign-in
// reply alone take over 1 GB.

#include "engine/data/Json.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/data/ExternalUserData.h"
#include "server/data/LeaderboardsData.h"
#include "server/data/NextLootTargetData.h"
#include "server/data/TargetData.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/collectibles/AlbumData.h"
#include "server/records/collectibles/PackData.h"
#include "server/records/collectibles/TokensData.h"
#include "server/records/covel/CovelMapData.h"
#include "server/records/covel/CovelReportData.h"
#include "server/records/covel/DailyIncome.h"
#include "server/records/covel/UserStoryData.h"
#include "server/records/social/ChallengesConfigData.h"
#include "server/records/social/ChallengesStateData.h"
#include "server/records/social/DailyGiftsData.h"
#include "server/records/social/FriendRewardsData.h"
#include "server/records/social/UserGiftsData.h"
#include "server/records/store/SpecialOfferData.h"
#include "server/records/store/StoreData.h"

// Calls X(type) for each shared block: the player's (ReplyBlocks.cpp) and the features'
// (ReplyBlocksFeatures.cpp).
#define TOVU_REPLY_BLOCKS_PLAYER(X)                      \
    X(::Tovu::Services::API::Response::UserDataResponse) \
    X(::Tovu::Rewards::ClaimedReward)                    \
    X(::Tovu::Rewards::ClaimableRewards)                 \
    X(::Tovu::User::ExternalUserData)                    \
    X(::Tovu::LeaderboardsData)                          \
    X(::Tovu::User::NextLootTargetData)                  \
    X(::Tovu::User::TargetData)

#define TOVU_REPLY_BLOCKS_FEATURES(X)           \
    X(::Tovu::Collectibles::AlbumData)          \
    X(::Tovu::Collectibles::PackData)           \
    X(::Tovu::Collectibles::TokensData)         \
    X(::Tovu::Covel::CovelMapData)              \
    X(::Tovu::Covel::CovelReportData)           \
    X(::Tovu::Covel::DailyIncome)               \
    X(::Tovu::Covel::UserStoryData)             \
    X(::Tovu::Challenges::ChallengesConfigData) \
    X(::Tovu::Challenges::ChallengesStateData)  \
    X(::Tovu::Social::DailyGiftsData)           \
    X(::Tovu::Social::FriendRewardsData)        \
    X(::Tovu::Social::UserGiftsData)            \
    X(::Tovu::Store::SpecialOfferData)          \
    X(::Tovu::Store::StoreData)

#define TOVU_REPLY_BLOCKS(X)    \
    TOVU_REPLY_BLOCKS_PLAYER(X) \
    TOVU_REPLY_BLOCKS_FEATURES(X)

#define TOVU_REPLY_BLOCK_EXTERN(T)                                                       \
    extern template void ReadValue<T>(const JsonValue& j, T& out, JsonReadContext& ctx); \
    extern template JsonValue WriteValue<T>(const T& value);

namespace Tovu::Engine::Detail {

TOVU_REPLY_BLOCKS(TOVU_REPLY_BLOCK_EXTERN)

}  // namespace Tovu::Engine::Detail

#undef TOVU_REPLY_BLOCK_EXTERN

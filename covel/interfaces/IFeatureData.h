#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "server/data/Target.h"

namespace Tovu::Covel {

// What the screen transition into an attack or a loot raid needs of the feature's data: the asset-pack id of
// the target's covel (empty when it is not known: the transition then loads the player's own covel instead)
// and the other player, whose name and picture the transition shows (none: both shown empty).
//
// A compile-time interface, so that plain records of any floor can meet it without a common base class.
template <class T>
concept IFeatureData = requires(const T& data) {
    { data.CovelBundleId() } -> std::convertible_to<std::string>;
    { data.Target() } -> std::convertible_to<const std::optional<Services::API::Response::Target>&>;
};

}  // namespace Tovu::Covel

#pragma once

// What the API client's tests share: a spin reply the game can play, with its rewards and player block.

namespace Tovu::Services::API::Testing {

inline const char* const kSpinReply =
    R"({"spinResult":{"type":"gold","reels":["gold","gold","gold"]},
        "claimedRewards":[{"reward":{"type":"gold","baseQuantity":10,"quantity":30,"multiplier":3},"source":"spin"}],
        "userData":{"uid":"u1","currencies":{"gold":{"balance":130},"spin":{"balance":7,"maxBalance":50}},
                    "experience":{"amount":4}}})";

}  // namespace Tovu::Services::API::Testing

#pragma once

namespace Tovu::Collectibles {

// The kinds of card packs.
struct PackType {
    static constexpr const char* Small = "small";
    static constexpr const char* Medium = "medium";
    static constexpr const char* Large = "large";
};

}  // namespace Tovu::Collectibles

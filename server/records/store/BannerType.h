#pragma once

namespace Tovu::Store {

// The server's banner kinds of store items.
struct BannerType {
    static constexpr const char* BestValue = "bestValue";
    static constexpr const char* MostPopular = "mostPopular";
};

}  // namespace Tovu::Store

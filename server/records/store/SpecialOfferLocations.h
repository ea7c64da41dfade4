#pragma once

#include <optional>
#include <string_view>

namespace Tovu::Store {

// Where a special offer may be shown. On the wire it is a text; offers keep the texts as they came.
enum class SpecialOfferLocations {
    OutOfCoins = 0,       // "out_of_coins": the build screen
    OutOfCoinsStore = 1,  // "store_out_of_coins": the store
    OutOfSpins = 2,       // "out_of_spins": the slot machine
    Entry = 3,            // "entry_sale": the post-login chain, the offer action and icons
};

struct SpecialOfferLocationTexts {
    static constexpr const char* OutOfCoins = "out_of_coins";
    static constexpr const char* OutOfCoinsStore = "store_out_of_coins";
    static constexpr const char* OutOfSpins = "out_of_spins";
    static constexpr const char* Entry = "entry_sale";

    static std::string_view AsString(SpecialOfferLocations location);
    // None for a text that names no location (exact match).
    static std::optional<SpecialOfferLocations> FromString(std::string_view text);
};

}  // namespace Tovu::Store

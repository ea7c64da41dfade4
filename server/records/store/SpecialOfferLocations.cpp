/*
 * Maps offer places to their wire texts and back, with the switch as the single source for both
 * directions.
 */
#include "server/records/store/SpecialOfferLocations.h"

namespace Tovu::Store {

std::string_view SpecialOfferLocationTexts::AsString(SpecialOfferLocations location) {
    switch (location) {
        case SpecialOfferLocations::OutOfCoins:
            return OutOfCoins;
        case SpecialOfferLocations::OutOfCoinsStore:
            return OutOfCoinsStore;
        case SpecialOfferLocations::OutOfSpins:
            return OutOfSpins;
        case SpecialOfferLocations::Entry:
            return Entry;
    }
    // A value outside the enumerators gets an empty view.
    return {};
}

std::optional<SpecialOfferLocations> SpecialOfferLocationTexts::FromString(std::string_view text) {
    // A new location must be added to this list as well as to the switch, or its text will not be
    // recognised.
    for (const auto location : {SpecialOfferLocations::OutOfCoins, SpecialOfferLocations::OutOfCoinsStore,
                                SpecialOfferLocations::OutOfSpins, SpecialOfferLocations::Entry}) {
        if (text == AsString(location)) {
            return location;
        }
    }
    return std::nullopt;
}

}  // namespace Tovu::Store

/*
 * Checks each offer place against its wire text in both directions, so a change to either side of
 * the mapping shows up here.
 */
#include "server/records/store/SpecialOfferLocations.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace Tovu::Store {
namespace {

TEST(SpecialOfferLocationsTest, TheLocationsAsTheirWireTexts) {
    using Store::SpecialOfferLocations;
    using Store::SpecialOfferLocationTexts;
    const std::pair<SpecialOfferLocations, const char*> locations[] = {
        {SpecialOfferLocations::OutOfCoins, "out_of_coins"},
        {SpecialOfferLocations::OutOfCoinsStore, "store_out_of_coins"},
        {SpecialOfferLocations::OutOfSpins, "out_of_spins"},
        {SpecialOfferLocations::Entry, "entry_sale"},
    };
    for (const auto& [location, text] : locations) {
        EXPECT_EQ(SpecialOfferLocationTexts::AsString(location), text);
        EXPECT_EQ(SpecialOfferLocationTexts::FromString(text), location);
    }
    // Pins the numeric value too, so inserting an enumerator before the last one fails the test.
    EXPECT_EQ(static_cast<int>(SpecialOfferLocations::Entry), 3);
    // Differs from "entry_sale" only in case, which is enough to be refused.
    EXPECT_EQ(SpecialOfferLocationTexts::FromString("Entry_Sale"), std::nullopt);
}

}  // namespace
}  // namespace Tovu::Store

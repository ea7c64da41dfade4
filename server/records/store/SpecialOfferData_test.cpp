/*
 * Reads special offers from JSON and checks what is derived from them: whether they are active,
 * their pack path, places, payment kind and default price. The current time is passed in as a
 * fixed value, so the results do not change with the clock.
 */
#include "server/records/store/SpecialOfferData.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/data/Iso8601.h"
#include "engine/data/Json.h"
#include "server/records/store/PurchaseType.h"

namespace Tovu::Store {
namespace {

// The parse result is dereferenced unchecked, so pass only valid timestamps.
Engine::UtcTime At(const char* text) {
    return *Engine::Iso8601::Parse(text);
}

TEST(SpecialOfferDataTest, ActiveNeedsAPackAndNoPastEnd) {
    const auto now = At("2026-01-02T00:00:00Z");
    struct Case {
        const char* json;
        bool active;
    };
    // The end date must be strictly later than now, so an offer ending at this very moment is
    // already inactive. A missing or empty pack makes it inactive whatever the date.
    const Case cases[] = {
        {R"({"bundleId": "spring"})", true},
        {R"({"bundleId": "spring", "endDate": "2026-01-03T00:00:00Z"})", true},
        {R"({"bundleId": "spring", "endDate": "2026-01-02T00:00:00Z"})", false},  // ends now
        {R"({"bundleId": "spring", "endDate": "2026-01-01T00:00:00Z"})", false},
        {R"({"bundleId": ""})", false},
        {R"({"endDate": "2026-01-03T00:00:00Z"})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::FromJsonText<SpecialOfferData>(c.json).IsActive(now), c.active) << c.json;
    }
    EXPECT_EQ(Engine::FromJsonText<SpecialOfferData>(R"({"bundleId": "spring"})").FullBundleId(),
              "sales/spring");
    EXPECT_EQ(SpecialOfferData{}.FullBundleId(), std::nullopt);
}

TEST(SpecialOfferDataTest, LocationsAndPaymentKindAreReadAsTheirTexts) {
    const auto offer = Engine::FromJsonText<SpecialOfferData>(
        R"({"id": "o1", "purchaseType": "IGC", "price": [{"quantity": 2500, "type": "gold"}],
            "locations": ["store_out_of_coins", "somewhere_new"]})");
    EXPECT_TRUE(offer.HasLocation(SpecialOfferLocations::OutOfCoinsStore));
    // The place texts are compared whole, so "store_out_of_coins" does not also count as
    // "out_of_coins".
    EXPECT_FALSE(offer.HasLocation(SpecialOfferLocations::OutOfCoins));
    EXPECT_EQ(offer.GetPurchaseType(), PurchaseType::IGC);
    EXPECT_EQ(offer.GetDefaultPriceString(), "2500");

    const auto unknown = Engine::FromJsonText<PackageData>(R"({"purchaseType": "BARTER", "price": []})");
    EXPECT_EQ(unknown.GetPurchaseType(), std::nullopt);
    // An empty price list and, below, an absent one both give no price text.
    EXPECT_EQ(unknown.GetDefaultPriceString(), std::nullopt);
    EXPECT_EQ(PackageData{}.GetDefaultPriceString(), std::nullopt);
}

}  // namespace
}  // namespace Tovu::Store

/*
 * Checks the payment kinds against their wire texts, and the logged error for a value that has
 * none.
 */
#include "server/records/store/PurchaseType.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"

namespace Tovu::Store {
namespace {

TEST(PurchaseTypeTest, TheTypesAsTheirWireTexts) {
    EXPECT_EQ(Store::PurchaseTypeExtenstion::AsString(Store::PurchaseType::IAP), "IAP");
    EXPECT_EQ(Store::PurchaseTypeExtenstion::AsString(Store::PurchaseType::IGC), "IGC");
    EXPECT_EQ(Store::PurchaseTypeExtenstion::FromString("IGC"), Store::PurchaseType::IGC);
    // Matching is case-sensitive, so lower case names no kind.
    EXPECT_EQ(Store::PurchaseTypeExtenstion::FromString("iap"), std::nullopt);
}

TEST(PurchaseTypeTest, AnUnknownValueLogsAnError) {
    Testing::TestLogCapture capture;
    // The enum's underlying type is int, so casting 7 is well defined although no enumerator has
    // that value.
    EXPECT_EQ(PurchaseTypeExtenstion::AsString(static_cast<PurchaseType>(7)), "");
    EXPECT_EQ(capture.CrashLines(), std::vector<std::string>{"Missing purchase type string"});
}

}  // namespace
}  // namespace Tovu::Store

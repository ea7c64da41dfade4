/*
 * Checks the manager both without a platform store and against a fake game server. Promises are
 * inspected directly after the call or after the fake's reply, with no waiting. The coin tests
 * differ in where the server client comes from: one sets it on the manager, the other leaves it
 * unset to reach the rejection.
 */
#include "store/services/BillingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/testing/EngineHarness.h"
#include "server/api/ApiTestSupport.h"
#include "store/services/ServicesTestSupport.h"

namespace Tovu::Store {
namespace {

namespace API = Services::API;

using Testing::AnyContains;

TEST(BillingManagerTest, InitReportsItsStepsAndThatNoPlatformStoreIsThere) {
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    BillingManager billing;
    // Three packages name two products, since coins_1 and coins_2 share one. The map keeps all
    // three entries while the product list below shrinks to two.
    auto p = billing.Init(
        {{"coins_1", "com.tovu.coins1"}, {"coins_2", "com.tovu.coins1"}, {"pack", "com.tovu.p"}});
    EXPECT_TRUE(p.IsResolved());
    EXPECT_FALSE(billing.IsInitialized());
    EXPECT_EQ(billing.packages().size(), 3u);
    // Two packages on one store product register it once.
    EXPECT_EQ(billing.ProductIds(), (std::vector<std::string>{"com.tovu.coins1", "com.tovu.p"}));
    // The failure is expected between the two Init steps: the store's refusal is reported during
    // Init and does not stop it from succeeding.
    const auto steps = capture.analytics().TechStepNames(BillingManager::kTypeName);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], "Init");
    EXPECT_EQ(steps[1], "OnInitializeFailed InitializationFailureReason:PurchasingUnavailable");
    EXPECT_EQ(steps[2], "Init success");
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Info), "Adding product: com.tovu.p"));
}

TEST(BillingManagerTest, RealMoneyPurchasesAreNotSupportedHere) {
    // Init is not called, because the refusal does not depend on it.
    BillingManager billing;
    auto p = billing.BuyItem("coins_1");
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(p.error()));
}

TEST(BillingManagerTest, CoinPurchasePostsTheProductAndGivesTheRewards) {
    API::Testing::FakeApi f;
    BillingManager billing;
    // A client set here is used before the locator is consulted, so nothing has to be registered.
    billing.apiService = f.api;
    auto p = billing.BuyIGCItem("pack_medium");
    // The purchase is made first and answered here. The goldData in the reply must not turn into a
    // reward, so the list below holds the card pack alone.
    f.Reply(
        "/product/buy", 200,
        R"({"rewards": [{"type": "cardPack", "packType": "medium", "quantity": 1}], "goldData": {"amount": 5}})");
    ASSERT_TRUE(p.IsResolved()) << Engine::DescribeException(p.error());
    ASSERT_EQ(p.value().size(), 1u);
    EXPECT_EQ(p.value()[0]->type, "cardPack");
    // Stops the test before back() is called on an empty list, which would be undefined behaviour.
    ASSERT_FALSE(f.transport->requests().empty());
    const auto& request = f.transport->requests().back();
    EXPECT_EQ(request.url, std::string(API::Testing::FakeApi::kBase) + "/product/buy");
    EXPECT_NE(request.body.find(R"("productId":"pack_medium")"), std::string::npos);

    // A reply without rewards gives none; a failed request rejects.
    auto empty = billing.BuyIGCItem("pack_small");
    // An empty object with status 200 is still a successful purchase. The 500 further down is what
    // makes one fail.
    f.Reply("/product/buy", 200, "{}");
    ASSERT_TRUE(empty.IsResolved());
    EXPECT_TRUE(empty.value().empty());
    auto failed = billing.BuyIGCItem("pack_small");
    f.Reply("/product/buy", 500, "");
    EXPECT_TRUE(failed.IsRejected());
}

TEST(BillingManagerTest, CoinPurchaseWithoutAServerClientRejects) {
    Engine::EngineHarness h;
    BillingManager billing;
    // No client is set or registered by this test, so Api() finds none and the purchase rejects
    // without a request.
    auto p = billing.BuyIGCItem("pack_small");
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::InvalidOperationException>(p.error()));
}

TEST(BillingManagerAssetTest, LoadGivesTheOneSharedManager) {
    Engine::EngineHarness h;
    h.resources->Add("BillingManager.json", R"({"$type": "BillingManager"})");
    auto billing = BillingManager::Load();
    ASSERT_NE(billing, nullptr);
    // The pointers are compared, so a second manager built from the same file would fail.
    EXPECT_EQ(BillingManager::Load(), billing);
}

}  // namespace
}  // namespace Tovu::Store

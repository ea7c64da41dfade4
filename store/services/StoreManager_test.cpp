/*
 * Tests StoreManager with a recording billing manager: loading fills in the shared package map,
 * and Init hands that map over or rejects when it finds no billing manager.
 */
#include "store/services/StoreManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/testing/EngineHarness.h"
#include "store/services/ServicesTestSupport.h"

namespace Tovu::Store {
namespace {

using Services::IBillingManager;
using Services::ServiceLocator;
using Testing::AnyContains;
using Testing::RecordingBilling;

TEST(StoreManagerTest, InitLogsAndHandsThePackageMapToTheBillingManager) {
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    auto billing = std::make_shared<RecordingBilling>();
    ServiceLocator::Current()->Register<IBillingManager>(billing);
    // Leaves out packagesMapModel on purpose, so that Load has to supply the shared one.
    h.resources->Add("StoreManager.json", R"({"$type": "StoreManager"})");

    auto manager = Store::StoreManager::Load();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->packagesMapModel, nullptr);
    EXPECT_EQ(manager->packagesMapModel, Engine::AssetDatabase::Shared().Load<Store::PackagesMapModel>(
                                             Store::StoreManager::kPackagesMapPath));
    // Two keys share one value; finding coins_2 afterwards shows that entries are passed on by key
    // and not merged.
    manager->packagesMapModel->SetValue({{"coins_1", "com.tovu.coins1"}, {"coins_2", "com.tovu.coins1"}});

    auto p = manager->Init();
    EXPECT_TRUE(p.IsResolved());
    ASSERT_EQ(billing->inits.size(), 1u);
    EXPECT_EQ(billing->inits[0].at("coins_2"), "com.tovu.coins1");
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Info), "Initialising Store Manager"));
}

// Covers two failures: a locator without a billing manager, then no locator at all. Both must
// arrive through the promise, since a caller that only handles rejections would miss an exception.
TEST(StoreManagerTest, WithoutABillingManagerInitRejectsInsteadOfThrowing) {
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    Store::StoreManager manager;
    Engine::Promise<> p;
    ASSERT_NO_THROW(p = manager.Init());
    EXPECT_TRUE(p.IsRejected());

    ServiceLocator::set_Current(nullptr);
    ASSERT_NO_THROW(p = manager.Init());
    EXPECT_TRUE(p.IsRejected());
}

}  // namespace
}  // namespace Tovu::Store

/*
 * Checks the wiring around the store services without the real ones: a stub registered under the
 * ISalesService interface is found again through the locator, and the model classes behave as
 * plain values with change notification.
 */
#include <gtest/gtest.h>

#include "core/services/ServiceLocator.h"
#include "core/testing/ScopedGlobal.h"
#include "store/interfaces/IBillingManager.h"
#include "store/interfaces/ISalesService.h"
#include "store/services/PackagesMapModel.h"
#include "store/services/SpecialOffersModel.h"
#include "store/services/StoreModel.h"

namespace Tovu::Services {
namespace {

// Answers with empty or resolved results; only ShowOfferPopups leaves a trace, in shown.
class StubSales final : public ISalesService {
public:
    int shown = 0;
    void Init() override {}
    std::vector<Store::SpecialOfferData> GetSpecialOfferForLocation(Store::SpecialOfferLocations,
                                                                    bool) override {
        return {};
    }
    Engine::Promise<> ShowOutOfCoinsOffer(Store::SpecialOfferLocations, bool, long long, bool,
                                          bool) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> CacheSaleBundles() override { return Engine::Promise<>::Resolved(); }
    void RegisterToModelUpdates() override {}
    void UnregisterFromModelUpdates() override {}
    Engine::Promise<> ShowOfferPopups(Store::SpecialOfferLocations) override {
        ++shown;
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> ShowOfferPopupWithName(const std::string&) override {
        return Engine::Promise<>::Resolved();
    }
};

TEST(StoreServicesTest, SalesServiceIsFiledUnderItsInterfaceName) {
    // A fresh locator is installed first, because registration below goes through Current().
    Tovu::Testing::ScopedGlobal locator(&ServiceLocator::set_Current, std::make_shared<ServiceLocator>(),
                                        nullptr);
    auto sales = std::make_shared<StubSales>();
    ServiceLocator::Current()->Register<ISalesService>(sales);
    EXPECT_TRUE(ServiceLocator::GetS<ISalesService>()
                    ->ShowOfferPopups(Store::SpecialOfferLocations::Entry)
                    .IsResolved());
    // The count is read from the test's own pointer, so 1 proves the lookup returned the same
    // object.
    EXPECT_EQ(sales->shown, 1);
    // The name comes from the type alone; no billing manager is registered here.
    EXPECT_EQ(ServiceNameOf<IBillingManager>(), "IBillingManager");
}

TEST(StoreServicesTest, ModelsAreValueAssetsOfTheirRecords) {
    auto store = std::make_shared<Store::StoreModel>();
    // A second pointer to the same object, typed as the base: setting through it must reach
    // handlers added through StoreModel.
    std::shared_ptr<Core::VarType<Store::StoreData>> asValue = store;
    int notified = 0;
    // Adds 1 only when the Id matches, so a final count of 1 means one notification carried the
    // new data.
    store->Updated.Add([&](const Store::StoreData& s) { notified += s.Id == "s1"; });
    Store::StoreData data;
    data.Id = "s1";
    asValue->SetAndNotify(data);
    EXPECT_EQ(notified, 1);
    Store::PackagesMapModel packages;
    packages.SetValue({{"p", "q"}});
    EXPECT_EQ(packages.value.at("p"), "q");
}

}  // namespace
}  // namespace Tovu::Services

/*
 * Checks that the collectibles services are found by interface through the ServiceLocator, and
 * that the packs model passes its value to listeners on request.
 */
#include <gtest/gtest.h>

#include "collectibles/interfaces/ICollectiblesFtueService.h"
#include "collectibles/interfaces/ICollectiblesService.h"
#include "collectibles/services/AlbumModel.h"
#include "collectibles/services/PacksModel.h"
#include "collectibles/services/TokensModel.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/ScopedGlobal.h"

namespace Tovu::Services {
namespace {

// Returns Locked so that the test can recognise this stub when it comes back through the locator.
class StubCollectibles final : public ICollectiblesService {
public:
    void LoadConfigs() override {}
    Collectibles::CollectiblesServiceState GetState() const override {
        return Collectibles::CollectiblesServiceState::Locked;
    }
    bool ShouldShowWelcomeScreen() const override { return false; }
    Engine::Promise<> CacheBundles() override { return Engine::Promise<>::Resolved(); }
};

TEST(CollectiblesServicesTest, AlbumServiceIsFiledUnderItsInterfaceName) {
    // Gives the test a locator of its own, so the stub does not end up in a shared one.
    Tovu::Testing::ScopedGlobal locator(&ServiceLocator::set_Current, std::make_shared<ServiceLocator>(),
                                        nullptr);
    ServiceLocator::Current()->Register<ICollectiblesService>(std::make_shared<StubCollectibles>());
    EXPECT_EQ(ServiceLocator::GetS<ICollectiblesService>()->GetState(),
              Collectibles::CollectiblesServiceState::Locked);
    EXPECT_EQ(ServiceNameOf<ICollectiblesFtueService>(), "ICollectiblesFtueService");
    // Pins the number, because completed locations are stored as numbers and renumbering would
    // change what saved lists mean.
    EXPECT_EQ(static_cast<int>(Collectibles::CollectiblesFtueLocation::Extra5), 9);
}

TEST(CollectiblesServicesTest, PacksNotifyCarriesTheCurrentValue) {
    Collectibles::PacksModel packs;
    Collectibles::PackData small;
    small.amount = 2;
    packs.SetValue({{"small", small}});
    int seen = 0;
    // Added after SetValue, so only the Notify call can change seen from 0 to 2.
    packs.Updated.Add([&](const Collectibles::PacksData& v) { seen = v.at("small").amount; });
    packs.Notify();
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace Tovu::Services

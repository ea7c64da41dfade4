/*
 * Checks that a service registered for an interface can be fetched through that interface and that
 * its filed name is the bare interface name, without the namespace. The stub gives fixed values
 * and already resolved promises, so the test waits for nothing.
 */
#include <gtest/gtest.h>

#include "core/services/ServiceLocator.h"
#include "covel/services/ICovelService.h"

namespace Tovu::Services {
namespace {

class StubCovelService final : public ICovelService {
public:
    int ActiveCovelIndex() const override { return 2; }
    std::string CurrentCovelBundleId() const override { return "covel_3"; }
    void CacheNextCovel() override {}
    void PreloadCovels() override {}
    Engine::Promise<> SwitchToCurrentCovelBuildings(bool) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> SwitchToCurrentCovel(bool) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> ShowNewCovelRewardsIfNeeded() override { return Engine::Promise<>::Resolved(); }
    void Dispose() override {}
};

TEST(ICovelServiceTest, IsFiledUnderItsInterfaceName) {
    ServiceLocator::Initialize();
    ServiceLocator::Current()->Register<ICovelService>(std::make_shared<StubCovelService>());
    EXPECT_EQ(ServiceLocator::GetS<ICovelService>()->ActiveCovelIndex(), 2);
    EXPECT_EQ(ServiceNameOf<ICovelService>(), "ICovelService");
    // The current locator is static state, so it is cleared here to keep the stub from reaching
    // later tests.
    ServiceLocator::set_Current(nullptr);
}

}  // namespace
}  // namespace Tovu::Services

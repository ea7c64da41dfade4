// Code inside Tovu::Core that uses both the namespace Tovu::Core::ServiceLocator and the class
// Tovu::Services::ServiceLocator: unqualified, ServiceLocator names the namespace here, so the class is
// spelled with its namespace.
#include <gtest/gtest.h>

#include <memory>

#include "core/services/IGameService.h"
#include "core/services/IInitializable.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Core::Feature {
namespace {

class IFeatureService : public ServiceLocator::IGameService, public ServiceLocator::IInitializable {
public:
    void Init() override {}
};
TOVU_SERVICE_NAME(IFeatureService)

using Locator = Tovu::Services::ServiceLocator;

TEST(ServiceLocatorNamespacesTest, CoreCodeReachesBothNames) {
    Locator::Initialize();
    auto service = std::make_shared<IFeatureService>();
    Locator::Current()->Register<IFeatureService>(service);
    EXPECT_EQ(Tovu::Services::ServiceLocator::GetS<IFeatureService>(), service);
    Locator::set_Current(nullptr);
}

}  // namespace
}  // namespace Tovu::Core::Feature
